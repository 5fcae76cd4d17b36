#pragma once
// Scene-wide settings of the navigation mesh build: which layers are walkable and the agent's size and reach.
#include "platform/engine/Component.h"

namespace engine {

class NavMeshSettings : public Component {
public:
    int walkableLayers = -1;  // layer bit mask of the colliders the mesh is built from
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;    // degrees
    float stepHeight = 0.4f;
    float cellSize = 0.2f;     // horizontal resolution; the vertical one is half of it
    int tileSize = 32;         // cells per tile side; obstacles re-carve whole tiles
};

}  // namespace engine
