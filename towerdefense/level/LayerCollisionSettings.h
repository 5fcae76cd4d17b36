#pragma once
// The physics layer pairs a level keeps apart (projectiles among themselves, triggers among themselves...),
// applied while the component exists and restored when it goes.
#include <vector>

#include "platform/engine/Engine.h"

namespace TowerDefense::Level {

class LayerCollisionSettings : public engine::Component {
public:
    std::vector<engine::Vector2Int> ignoredPairs;

    void OnCreate() override { Apply(true); }
    void OnDestroy() override { Apply(false); }

private:
    void Apply(bool ignore);
};

}  // namespace TowerDefense::Level
