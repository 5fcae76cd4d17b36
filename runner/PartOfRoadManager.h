#pragma once
// One tunnel segment: places its four walls when it starts, and recycles itself: each physics step while the
// game is Playing and the dragon exists, a segment more than 20 units behind the dragon moves to the front of
// the tunnel (RoadManager::posBegin, which then grows by 9.97) with a new coin or enemy on its floor plane.
#include "platform/engine/Engine.h"

namespace Skylane {

class PartOfRoadManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> left, right, top, bot;

    // Distance behind the dragon beyond which a segment moves to the front.
    static constexpr float k_RecycleDistance = 20.0f;
    // Spacing of recycled segments (building uses 10, so a long flight packs them slightly closer).
    static constexpr float k_RecycleSpacing = 9.97f;

    void OnStart() override;
    void OnFixedUpdate() override;
};

}  // namespace Skylane
