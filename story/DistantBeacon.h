#pragma once
// A tall light over a moving creature (the enemy dragon, the race's rival) that shows the player where it is from
// far away: its object stands upright whatever its parent's bank and pitch, and its renderer is drawn only while
// the main camera is at least `showBeyond` metres off, so the light does not stand as a bar across the picture
// when the creature is close by and in plain sight.
#include "platform/engine/Engine.h"

namespace engine {
class Camera;
}

class DistantBeacon : public engine::Component {
public:
    float showBeyond = 45.0f;  // metres from the main camera

    void OnLateUpdate() override;

    // Whether the light is drawn this frame (for tests and --print).
    bool shown() const { return m_shown; }

private:
    bool m_shown = true;
    engine::Ref<engine::Camera> m_camera;  // the main camera, looked up again only when it is gone
};
