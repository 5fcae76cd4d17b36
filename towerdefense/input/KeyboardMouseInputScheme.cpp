/*
 * Moves the camera from keys, wheel and mouse drags. Wheel and drag arrive as controller events,
 * subscribed while the component is enabled; keys are polled every frame. Each of the three paths
 * checks for itself that the scheme is active before it acts.
 */
#include "towerdefense/input/KeyboardMouseInputScheme.h"

#include "platform/input/Input.h"
#include "towerdefense/input/InputController.h"

namespace TowerDefense::Input {

// A finger on the screen rules this scheme out, even if the mouse moves in the same frame.
bool KeyboardMouseInputScheme::ShouldActivate() const {
    if (engine::Input::touchCount() > 0 || !InputController::instanceExists()) return false;
    return InputController::instance()->mouseOrKeyActivity();
}

// Idle mouse and keys do not end the scheme; only a touch does.
bool KeyboardMouseInputScheme::ShouldDeactivate() const { return engine::Input::touchCount() > 0; }

void KeyboardMouseInputScheme::OnEnable() {
    if (!InputController::instanceExists()) return;
    InputController::instance()->spunWheel.Subscribe(this, &KeyboardMouseInputScheme::OnWheel);
    InputController::instance()->dragged.Subscribe(this, &KeyboardMouseInputScheme::OnDrag);
}

void KeyboardMouseInputScheme::OnDisable() {
    if (!InputController::instanceExists()) return;
    InputController::instance()->spunWheel.Unsubscribe(this, &KeyboardMouseInputScheme::OnWheel);
    InputController::instance()->dragged.Unsubscribe(this, &KeyboardMouseInputScheme::OnDrag);
}

void KeyboardMouseInputScheme::OnUpdate() {
    if (!isActiveScheme()) return;
    using engine::Input;
    engine::Vector2 axes;
    // Opposite keys cancel to 0, and two keys for one direction count once. Up and right together
    // pass on (1, 1), not scaled to unit length.
    if (Input::GetKey("LeftArrow") || Input::GetKey("a")) axes.x -= 1;
    if (Input::GetKey("RightArrow") || Input::GetKey("d")) axes.x += 1;
    if (Input::GetKey("DownArrow") || Input::GetKey("s")) axes.y -= 1;
    if (Input::GetKey("UpArrow") || Input::GetKey("w")) axes.y += 1;
    if (axes.sqrMagnitude() > 0) PanByAxes(axes);
}

void KeyboardMouseInputScheme::OnWheel(WheelInfo& wheel) {
    if (isActiveScheme() && !wheel.startedOverUI) WheelZoom(wheel);
}

void KeyboardMouseInputScheme::OnDrag(PointerActionInfo& pointer) {
    // The controller raises the same event for fingers, for which this cast gives null.
    auto* button = dynamic_cast<MouseButtonInfo*>(&pointer);
    if (!button || pointer.startedOverUI || !isActiveScheme()) return;
    DragPan(pointer);
}

BW_COMPONENT(KeyboardMouseInputScheme, "KeyboardMouseInputScheme") { t.Base<CameraInputScheme>(); }

}  // namespace TowerDefense::Input
