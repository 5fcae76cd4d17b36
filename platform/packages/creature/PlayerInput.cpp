/*
 * Turns keys, touch controls and bound method calls into commands for one dragon. Each update
 * reads the keys, then the touch controls, fires their button actions on the way, and ends in
 * Apply with a single stick chosen from the three sources. Button actions share the public
 * methods, so a key, a touch and a scene binding have the same effect and raise the same event; a
 * held sprint is the exception and calls the dragon directly.
 */
#include "platform/packages/creature/PlayerInput.h"

#include "platform/input/Input.h"
#include "platform/packages/creature/Dragon.h"
#include "platform/packages/touch/TouchInput.h"

namespace creature {

using engine::Vector2;

namespace {
// Stick length below which it counts as at rest. It only gates OnJoystickMoved: the dragon still
// receives smaller deflections.
constexpr float k_RestThreshold = 0.1f;
}

void PlayerInput::OnCreate() {
    if (!dragon) dragon = GetComponent<Dragon>();
}

// Searches again while the reference is empty, so a dragon added after OnCreate is still found.
// Callers check for null, as there may be none.
Dragon* PlayerInput::Target() {
    if (!dragon) dragon = GetComponent<Dragon>();
    return dragon.get();
}

void PlayerInput::OnUpdate() {
    Vector2 keyStick, touchStick;
    if (readKeys) ReadKeys(keyStick);
    if (readTouch) ReadTouch(touchStick);
    // One source wins whole and they are not mixed: keys at (1, 0) with touch at (0, 0.5) give (1,
    // 0). Left and right held together cancel to zero, which lets the touch stick through.
    Apply(keyStick.sqrMagnitude() > 0 ? keyStick : touchStick.sqrMagnitude() > 0 ? touchStick : m_buttonStick);
}

void PlayerInput::ReadTouch(Vector2& touchStick) {
    using touchcontrols::TouchInput;
    auto* touch = engine::World::Current().System<TouchInput>();
    if (!touch) return;
    touchStick = {touch->Axis("Horizontal"), touch->Axis("Vertical")};
    if (touch->Down("Jump")) Jump();
    if (touch->Down("Fly")) ToggleFly();
    if (touch->Held("Sprint")) {
        // Not through Sprint(), which would raise OnSprint on every frame of the hold.
        if (Dragon* d = Target()) d->Sprint();
        if (touch->Down("Sprint")) OnSprint.Invoke();
    }
    if (touch->Down("Melee")) Melee();
    if (touch->Down("Fire")) Fire();
    if (touch->Down("FireMode")) ToggleFireMode();
    if (touch->Down("DodgeLeft")) DodgeLeft();
    if (touch->Down("DodgeRight")) DodgeRight();
}

// Forgets the stick, so that enabling again starts centred and the next push counts as a fresh
// move. The dragon is stopped here because no further update will send it a stick.
void PlayerInput::OnDisable() {
    m_buttonStick = {};
    m_applied = {};
    m_atRest = true;
    if (Dragon* d = dragon.get()) d->Stop();
}

void PlayerInput::Apply(Vector2 stick) {
    m_applied = stick;
    bool atRest = stick.magnitude() < k_RestThreshold;
    // Raised only on the step from rest to moved: lengths 0, 0.05, 0.5 and 0.8 on successive
    // updates raise it once, at 0.5.
    if (m_atRest && !atRest) OnJoystickMoved.Invoke();
    m_atRest = atRest;
    // Sent on each update even when centred, so letting go reaches the dragon as a zero stick.
    if (Dragon* d = Target()) d->SetJoystick(stick);
}

void PlayerInput::ReadKeys(Vector2& keyStick) {
    using engine::Input;
    auto held = [](const char* a, const char* b) { return Input::GetKey(a) || Input::GetKey(b); };
    // Each axis is a difference of two 0-or-1 values. Right with up gives (1, 1), longer than 1
    // and not normalised here.
    keyStick = {static_cast<float>(held("RightArrow", "d")) - static_cast<float>(held("LeftArrow", "a")),
                static_cast<float>(held("UpArrow", "w")) - static_cast<float>(held("DownArrow", "s"))};
    if (Input::GetKeyDown("Space")) Jump();
    if (Input::GetKeyDown("f")) ToggleFly();
    // Sprint lasts while held: renew it every frame, but report the control once per press.
    if (held("LeftShift", "x")) {
        if (Dragon* d = Target()) d->Sprint();
        if (Input::GetKeyDown("LeftShift") || Input::GetKeyDown("x")) OnSprint.Invoke();
    }
    if (Input::GetKeyDown("e")) Melee();
    if (Input::GetKeyDown("q")) Fire();
    if (Input::GetKeyDown("r")) ToggleFireMode();
    if (Input::GetKeyDown("z")) DodgeLeft();
    if (Input::GetKeyDown("c")) DodgeRight();
}

// The button stick keeps its value until it is set again or the component is disabled, so a
// control must send 0 on release. The Active check keeps a call made while disabled from leaving a
// stick behind for later.
void PlayerInput::SetJoystickX(float x) {
    if (Active()) m_buttonStick.x = x;
}
void PlayerInput::SetJoystickY(float y) {
    if (Active()) m_buttonStick.y = y;
}
void PlayerInput::Joystick(Vector2 stick) {
    if (Active()) m_buttonStick = stick;
}

// The action methods share one order: ignored while inactive, then the command if there is a
// dragon, then the scene event, which is raised even without one.
void PlayerInput::Jump() {
    if (!Active()) return;
    if (Dragon* d = Target()) d->Jump();
    OnJump.Invoke();
}
void PlayerInput::ToggleFly() {
    if (!Active()) return;
    if (Dragon* d = Target()) d->ToggleFly();
    OnFly.Invoke();
}
// Each call raises OnSprint, so one call stands for one press.
void PlayerInput::Sprint() {
    if (!Active()) return;
    if (Dragon* d = Target()) d->Sprint();
    OnSprint.Invoke();
}
void PlayerInput::Melee() {
    if (!Active()) return;
    if (Dragon* d = Target()) d->Melee();
    OnMelee.Invoke();
}
void PlayerInput::Fire() {
    if (!Active()) return;
    if (Dragon* d = Target()) d->Fire();
    OnFire.Invoke();
}
void PlayerInput::ToggleFireMode() {
    if (!Active()) return;
    if (Dragon* d = Target()) d->ToggleFireMode();
    OnFireMode.Invoke();
}
void PlayerInput::DodgeLeft() {
    if (!Active()) return;
    if (Dragon* d = Target()) d->Dodge(-1);
    OnDodgeLeft.Invoke();
}
void PlayerInput::DodgeRight() {
    if (!Active()) return;
    if (Dragon* d = Target()) d->Dodge(1);
    OnDodgeRight.Invoke();
}

BW_COMPONENT(PlayerInput, "PlayerInput") {
    t.Setting("dragon", &PlayerInput::dragon);
    t.Setting("readKeys", &PlayerInput::readKeys);
    t.Setting("readTouch", &PlayerInput::readTouch);
    t.Setting("OnJoystickMoved", &PlayerInput::OnJoystickMoved);
    t.Setting("OnDodgeRight", &PlayerInput::OnDodgeRight);
    t.Setting("OnDodgeLeft", &PlayerInput::OnDodgeLeft);
    t.Setting("OnJump", &PlayerInput::OnJump);
    t.Setting("OnFly", &PlayerInput::OnFly);
    t.Setting("OnSprint", &PlayerInput::OnSprint);
    t.Setting("OnMelee", &PlayerInput::OnMelee);
    t.Setting("OnFire", &PlayerInput::OnFire);
    t.Setting("OnFireMode", &PlayerInput::OnFireMode);
    t.Property("joystick", &PlayerInput::joystick);
    t.Method("SetJoystickX", &PlayerInput::SetJoystickX);
    t.Method("SetJoystickY", &PlayerInput::SetJoystickY);
    t.Method("Joystick", &PlayerInput::Joystick);
    t.Method("Jump", &PlayerInput::Jump);
    t.Method("ToggleFly", &PlayerInput::ToggleFly);
    t.Method("Sprint", &PlayerInput::Sprint);
    t.Method("Melee", &PlayerInput::Melee);
    t.Method("Fire", &PlayerInput::Fire);
    t.Method("ToggleFireMode", &PlayerInput::ToggleFireMode);
    t.Method("DodgeLeft", &PlayerInput::DodgeLeft);
    t.Method("DodgeRight", &PlayerInput::DodgeRight);
}

}  // namespace creature
