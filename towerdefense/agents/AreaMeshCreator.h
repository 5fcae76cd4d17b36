#pragma once
// The area of a node that agents pick their destinations in: a triangle mesh in the object's local space.
#include "platform/engine/Engine.h"
#include "towerdefense/agents/MeshObject.h"

namespace TowerDefense::Agents {

class AreaMeshCreator : public engine::Component {
public:
    MeshObject meshObject;
    engine::Ref<engine::Transform> outSidePointsParent;  // the outline points the mesh was made from (editor side)

    // A uniform random point of the area, in world space.
    engine::Vector3 GetRandomPointInside() const;
    // The world positions of the outline points.
    std::vector<engine::Vector3> GetPoints() const;
};

}  // namespace TowerDefense::Agents
