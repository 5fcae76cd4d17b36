#pragma once
// Keeps the level camera behind and above the player's dragon, whichever roster dragon is the active one.
#include "platform/engine/Engine.h"

class CameraFollow : public engine::Component {
public:
    // Followed object; the active player's dragon (first active PlayerInput) when empty.
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset{0, 6, -14};  // in the target's heading frame
    float smoothTime = 0.25f;

    void OnLateUpdate() override;

private:
    engine::Vector3 m_velocity;
    bool m_placed = false;
};
