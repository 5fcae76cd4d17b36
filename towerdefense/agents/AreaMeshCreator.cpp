/*
 * Gives world-space points of an area whose mesh is kept in local space: a random mesh point is
 * carried over by this object's transform, while the outline points are read as the positions of
 * the parent's children.
 */
#include "towerdefense/agents/AreaMeshCreator.h"

namespace TowerDefense::Agents {

engine::Vector3 AreaMeshCreator::GetRandomPointInside() const {
    return transform().TransformPoint(meshObject.RandomPointInMesh());
}

std::vector<engine::Vector3> AreaMeshCreator::GetPoints() const {
    std::vector<engine::Vector3> points;
    if (!outSidePointsParent) return points;
    for (engine::Transform* child : outSidePointsParent->children()) points.push_back(child->position());
    return points;
}

BW_COMPONENT(AreaMeshCreator, "AreaMeshCreator") {
    t.Setting("meshObject", &AreaMeshCreator::meshObject);
    t.Setting("outSidePointsParent", &AreaMeshCreator::outSidePointsParent);
}

}  // namespace TowerDefense::Agents
