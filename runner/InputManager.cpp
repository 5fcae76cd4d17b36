/*
 * Turns pointer drags or held keys into steering values once per frame. A press off the widgets
 * starts a drag, which owns touchX and touchY until release; otherwise the keys are read. Both
 * sources write the same two fields, so a flag records whether the keys set them last.
 */
#include "runner/InputManager.h"

#include <string>

#include "platform/input/Input.h"
#include "runner/PrimaryPointer.h"

namespace Skylane {

namespace {
const std::string k_InputLeftKeys[] = {"LeftArrow", "a"};
const std::string k_InputRightKeys[] = {"RightArrow", "d"};
const std::string k_InputUpKeys[] = {"UpArrow", "w"};
const std::string k_InputDownKeys[] = {"DownArrow", "s"};

template <std::size_t N>
bool AnyHeld(const std::string (&keys)[N]) {
    for (const std::string& k : keys)
        if (engine::Input::GetKey(k)) return true;
    return false;
}
}  // namespace

void InputManager::OnCreate() {
    TakeInstance();
    // Written as a negated comparison so that NaN is reported too, not just zero and negative
    // values.
    if (!(sensitivityX > 0) || !(sensitivityY > 0))
        engine::Log::Error(engine::Str("[RUNNER] InputManager on ", gameObject().name(),
                                       ": sensitivityX and sensitivityY must be positive; dragging will not steer"));
}

void InputManager::OnUpdate() {
    const PrimaryPointer p = PrimaryPointer::Read();
    if (p.down && !p.OverWidget()) {
        // Starting from the press position makes the first difference zero, so the dragon does not
        // jump towards the finger.
        prePos = engine::Vector3{p.position.x, p.position.y, 0};
        isPressed = true;
        m_KeysSteering = false;
    }
    if (p.up && isPressed) {
        isPressed = false;
        touchX = touchY = 0;
        // Keys are left for the next frame, so a release gives one frame of zero even with a key
        // held.
        return;
    }
    if (!isPressed) {
        ReadKeys();
        return;
    }
    const engine::Vector2 d{p.position.x - prePos.x, p.position.y - prePos.y};
    if (d.x == 0 && d.y == 0) {
        touchX = touchY = 0;
        return;
    }
    // With sensitivityX 20, a move of 5 pixels gives 0.25 and a move of 30 is held to 1.
    touchX = sensitivityX > 0 ? engine::Mathf::Clamp(d.x / sensitivityX, -1.0f, 1.0f) : 0.0f;
    touchY = sensitivityY > 0 ? engine::Mathf::Clamp(d.y / sensitivityY, -1.0f, 1.0f) : 0.0f;
    prePos = engine::Vector3{p.position.x, p.position.y, 0};
}

void InputManager::ReadKeys() {
    const float x = (AnyHeld(k_InputRightKeys) ? 1.0f : 0.0f) - (AnyHeld(k_InputLeftKeys) ? 1.0f : 0.0f);
    const float y = (AnyHeld(k_InputUpKeys) ? 1.0f : 0.0f) - (AnyHeld(k_InputDownKeys) ? 1.0f : 0.0f);
    if (x != 0 || y != 0) {
        touchX = x * keyboardSteer;
        touchY = y * keyboardSteer;
        m_KeysSteering = true;
    } else if (m_KeysSteering) {
        // Zeroed once, when the last steering key is let go or opposite keys cancel out; without
        // this the dragon would keep drifting.
        touchX = touchY = 0;
        m_KeysSteering = false;
    }
}

BW_COMPONENT(InputManager, "InputManager") {
    t.Setting("sensitivityX", &InputManager::sensitivityX);
    t.Setting("sensitivityY", &InputManager::sensitivityY);
    t.Setting("keyboardSteer", &InputManager::keyboardSteer);
    t.Setting("touchX", &InputManager::touchX);
    t.Setting("touchY", &InputManager::touchY);
    t.Setting("isPressed", &InputManager::isPressed);
    t.Setting("prePos", &InputManager::prePos);
}

}  // namespace Skylane
