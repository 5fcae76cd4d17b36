#pragma once
// The runner's drag input: how far the primary pointer moved this frame, as touchX / touchY in [-1, 1]
// (sensitivityX / sensitivityY pixels give a full 1). A finger held still gives 0 at once; a release gives 0.
// A press that starts on an interface widget (a button) is not a drag. While no pointer is pressed, the arrow
// keys (and A / D) steer with keyboardSteer.
#include "platform/engine/Engine.h"
#include "runner/FirstInstance.h"

namespace Skylane {

class InputManager : public FirstInstance<InputManager> {
public:
    // Settings: pixels of movement in one frame that give a full value; both must be positive.
    float sensitivityX = 0;
    float sensitivityY = 0;
    // The value a held steering key gives (desktop play).
    float keyboardSteer = 0.7f;

    // This frame's values.
    float touchX = 0;
    float touchY = 0;
    bool isPressed = false;
    engine::Vector3 prePos;  // pointer position at the previous frame

    void OnCreate() override;
    void OnUpdate() override;

private:
    void ReadKeys();
    bool m_KeysSteering = false;
};

}  // namespace Skylane
