/*
 * Hands each listed pair to the physics as two layer numbers with one on/off value; earlier
 * settings are not remembered, so destruction turns collisions on for every listed pair.
 */
#include "towerdefense/level/LayerCollisionSettings.h"

#include "platform/physics/Physics.h"

namespace TowerDefense::Level {

void LayerCollisionSettings::Apply(bool ignore) {
    for (const engine::Vector2Int& pair : ignoredPairs) engine::Physics::IgnoreLayerCollision(pair.x, pair.y, ignore);
}

BW_COMPONENT(LayerCollisionSettings, "LayerCollisionSettings") {
    t.Setting("ignoredPairs", &LayerCollisionSettings::ignoredPairs);
}

}  // namespace TowerDefense::Level
