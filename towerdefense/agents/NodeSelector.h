#pragma once
// How a node picks the next one: FixedNodeSelector takes its links in turn (starting with the second),
// RandomNodeSelector draws one weighted by the linked nodes' weights.
#include <vector>

#include "platform/engine/Engine.h"

namespace TowerDefense::Agents {

class Node;

class NodeSelector : public engine::Component {
public:
    std::vector<engine::Ref<Node>> linkedNodes;

    virtual Node* GetNextNode() = 0;
    // Whether GetNextNode would give a node; asks without choosing (a fixed selector does not advance).
    virtual bool HasNextNode() const { return !linkedNodes.empty(); }
};

class FixedNodeSelector : public NodeSelector {
public:
    Node* GetNextNode() override;

protected:
    int m_NodeIndex = 0;
};

class RandomNodeSelector : public NodeSelector {
public:
    void OnCreate() override;
    Node* GetNextNode() override;

protected:
    int m_WeightSum = 0;
};

}  // namespace TowerDefense::Agents
