#pragma once
// A point of the enemies' path network with a trigger volume: an agent entering it is sent to the next node.
#include "platform/engine/Engine.h"
#include "towerdefense/agents/AreaMeshCreator.h"

namespace TowerDefense::Agents {

class NodeSelector;

class Node : public engine::Component {
public:
    engine::Ref<AreaMeshCreator> areaMesh;
    int weight = 1;

    // The next node chosen by this node's selector (a fixed selector advances); null without one.
    Node* GetNextNode();
    // Whether the selector offers a next node, without choosing one.
    bool HasNextNode() const;
    // A random point of the area, or the node's position without an area.
    engine::Vector3 GetRandomPointInNodeArea() const;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    NodeSelector* Selector() const;
};

}  // namespace TowerDefense::Agents
