/*
 * Chooses the next node among linkedNodes, either in turn or by weighted chance; an empty list
 * gives null in both cases.
 */
#include "towerdefense/agents/NodeSelector.h"

#include "core/collections/IListExtensions.h"
#include "towerdefense/agents/Node.h"

namespace TowerDefense::Agents {

Node* FixedNodeSelector::GetNextNode() {
    if (linkedNodes.empty()) return nullptr;
    // The index moves before it is read, so from its initial 0 the first call gives the second
    // link.
    Core::Utilities::IListExtensions::Next(linkedNodes, m_NodeIndex, true);
    return linkedNodes[static_cast<std::size_t>(m_NodeIndex)].get();
}

void RandomNodeSelector::OnCreate() {
    // The sum is taken once, at creation, and a null link adds 0, just as in the weighting of
    // GetNextNode. Weights 1 and 3 make 4, so the second link is drawn three times in four.
    m_WeightSum = 0;
    for (const engine::Ref<Node>& node : linkedNodes)
        if (node) m_WeightSum += node->weight;
}

Node* RandomNodeSelector::GetNextNode() {
    if (linkedNodes.empty()) return nullptr;
    const int index = Core::Utilities::IListExtensions::WeightedSelectionIndex(
        linkedNodes, m_WeightSum, [](const engine::Ref<Node>& node) { return node ? node->weight : 0; });
    return linkedNodes[static_cast<std::size_t>(index)].get();
}

BW_COMPONENT(NodeSelector, "NodeSelector") { t.Setting("linkedNodes", &NodeSelector::linkedNodes); }
BW_COMPONENT(FixedNodeSelector, "FixedNodeSelector") { t.Base<NodeSelector>(); }
BW_COMPONENT(RandomNodeSelector, "RandomNodeSelector") { t.Base<NodeSelector>(); }

}  // namespace TowerDefense::Agents
