/*
 * Publishes the obstacle's box and carving switch to the component system, and enters or leaves
 * the current world's NavMeshSystem as the component is enabled or disabled; carving happens
 * there.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/engine/World.h"
#include "platform/navigation/NavMeshSystem.h"

namespace engine {

BW_COMPONENT(NavMeshObstacle, "NavMeshObstacle") {
    t.Setting("center", &NavMeshObstacle::center);
    t.Setting("size", &NavMeshObstacle::size);
    t.Setting("carving", &NavMeshObstacle::carving);
    t.Property("isCarved", &NavMeshObstacle::isCarved);
}

void NavMeshObstacle::OnEnable() { NavMeshSystem::Current().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() { NavMeshSystem::Current().RemoveObstacle(*this); }

}  // namespace engine
