/*
 * Publishes the fields of NavMeshSettings as component settings. No limits are applied here;
 * ReadSettings clamps the sizes and slope when a mesh is built.
 */
#include "platform/navigation/NavMeshSettings.h"

#include "platform/engine/GameObject.h"

namespace engine {

BW_COMPONENT(NavMeshSettings, "NavMeshSettings") {
    t.Setting("walkableLayers", &NavMeshSettings::walkableLayers);
    t.Setting("agentRadius", &NavMeshSettings::agentRadius);
    t.Setting("agentHeight", &NavMeshSettings::agentHeight);
    t.Setting("maxSlope", &NavMeshSettings::maxSlope);
    t.Setting("stepHeight", &NavMeshSettings::stepHeight);
    t.Setting("cellSize", &NavMeshSettings::cellSize);
    t.Setting("tileSize", &NavMeshSettings::tileSize);
}

}  // namespace engine
