#pragma once
// The player's controls for the dragon on the same object: keys of the engine input, the touch controls (read
// by name from touchcontrols::TouchInput) and bindable methods. Disabled, it ignores all of them and the dragon
// gets no commands.
//
// Keys: arrows or WASD the joystick, "Space" jump, "f" fly, "LeftShift" or "x" sprint (held), "e" melee,
// "q" fire, "r" fire mode, "z" / "c" dodge left / right.
// Touch controls: the axes "Horizontal" and "Vertical" (the on-screen joystick) and the buttons "Jump", "Fly",
// "Sprint" (held), "Melee", "Fire", "FireMode", "DodgeLeft" and "DodgeRight" (the joystick's double taps).
// Each control raises its scene event when used (the joystick when it leaves its rest position), so a tutorial
// can watch the player's hands.
#include "platform/engine/Engine.h"

namespace creature {

class Dragon;

class PlayerInput : public engine::Component {
public:
    // The dragon driven; the one on this object when empty.
    engine::Ref<Dragon> dragon;
    // Off: only the on-screen buttons drive the dragon (bots, tests).
    bool readKeys = true;
    bool readTouch = true;

    engine::SceneEvent OnJoystickMoved;
    engine::SceneEvent OnDodgeRight;
    engine::SceneEvent OnDodgeLeft;
    engine::SceneEvent OnJump;
    engine::SceneEvent OnFly;
    engine::SceneEvent OnSprint;
    engine::SceneEvent OnMelee;
    engine::SceneEvent OnFire;
    engine::SceneEvent OnFireMode;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    // On-screen controls.
    void SetJoystickX(float x);
    void SetJoystickY(float y);
    void Joystick(engine::Vector2 stick);
    void Jump();
    void ToggleFly();
    void Sprint();
    void Melee();
    void Fire();
    void ToggleFireMode();
    void DodgeLeft();
    void DodgeRight();

    // The stick the dragon gets this frame: the keys when any is held, else the touch joystick when it is off
    // centre, else the one set through the methods.
    engine::Vector2 joystick() const { return m_applied; }

private:
    Dragon* Target();
    bool Active() const { return isActiveAndEnabled(); }
    void ReadKeys(engine::Vector2& keyStick);
    void ReadTouch(engine::Vector2& touchStick);
    void Apply(engine::Vector2 stick);

    engine::Vector2 m_buttonStick;
    engine::Vector2 m_applied;
    bool m_atRest = true;
};

}  // namespace creature
