/*
 * Connects an agent's entry into a node with its onward route: the trigger hands this node to the
 * agent, the following node comes from the NodeSelector on the same object, and the spot within a
 * node from its area mesh.
 */
#include "towerdefense/agents/Node.h"

#include "platform/physics/Collider.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/NodeSelector.h"

namespace TowerDefense::Agents {

NodeSelector* Node::Selector() const { return GetComponent<NodeSelector>(); }

Node* Node::GetNextNode() {
    NodeSelector* selector = Selector();
    return selector ? selector->GetNextNode() : nullptr;
}

bool Node::HasNextNode() const {
    NodeSelector* selector = Selector();
    return selector && selector->HasNextNode();
}

engine::Vector3 Node::GetRandomPointInNodeArea() const {
    // RandomPointInMesh throws for a mesh without area, so a zero sum falls back to the node's
    // position.
    if (areaMesh && areaMesh->meshObject.completeArea > 0) return areaMesh->GetRandomPointInside();
    return transform().position();
}

void Node::OnTriggerEnter(engine::Collider& other) {
    if (auto* agent = other.GetComponent<Agent>()) agent->GetNextNode(this);
}

BW_COMPONENT(Node, "Node") {
    t.Setting("areaMesh", &Node::areaMesh);
    t.Setting("weight", &Node::weight);
}

}  // namespace TowerDefense::Agents
