/*
 * Passes finger gestures from the controller's events to the camera actions of the base scheme.
 * The handlers filter first: mouse buttons share the press, release and drag events and are told
 * apart by a cast to TouchInfo. The number of fingers still down then decides between panning,
 * gliding and neither.
 */
#include "towerdefense/input/TouchInputScheme.h"

#include "platform/input/Input.h"
#include "towerdefense/input/InputController.h"

namespace TowerDefense::Input {

bool TouchInputScheme::ShouldActivate() const { return engine::Input::touchCount() > 0; }

// Lifting the last finger is not enough to leave; the scheme stays until the mouse or a key is
// used.
bool TouchInputScheme::ShouldDeactivate() const {
    if (engine::Input::touchCount() > 0 || !InputController::instanceExists()) return false;
    return InputController::instance()->mouseOrKeyActivity();
}

void TouchInputScheme::OnEnable() {
    // With no controller at this moment nothing is subscribed, and this class tries again only at
    // the next enable.
    if (!InputController::instanceExists()) return;
    InputController* c = InputController::instance();
    c->pressed.Subscribe(this, &TouchInputScheme::OnPress);
    c->released.Subscribe(this, &TouchInputScheme::OnRelease);
    c->dragged.Subscribe(this, &TouchInputScheme::OnDrag);
    c->pinched.Subscribe(this, &TouchInputScheme::OnPinch);
}

void TouchInputScheme::OnDisable() {
    if (!InputController::instanceExists()) return;
    InputController* c = InputController::instance();
    c->pressed.Unsubscribe(this, &TouchInputScheme::OnPress);
    c->released.Unsubscribe(this, &TouchInputScheme::OnRelease);
    c->dragged.Unsubscribe(this, &TouchInputScheme::OnDrag);
    c->pinched.Unsubscribe(this, &TouchInputScheme::OnPinch);
}

void TouchInputScheme::OnPress(PointerActionInfo& pointer) {
    // There is no widget test, so a press on a widget also stops a glide.
    if (dynamic_cast<TouchInfo*>(&pointer) && isActiveScheme()) FlickCatch();
}

void TouchInputScheme::OnRelease(PointerActionInfo& pointer) { ReleaseFlickOf(pointer); }

void TouchInputScheme::OnDrag(PointerActionInfo& pointer) { DragPanWithFinger(pointer); }

void TouchInputScheme::OnPinch(PinchInfo& pinch) {
    if (isActiveScheme()) PinchZoom(pinch);
}

void TouchInputScheme::DragPanWithFinger(PointerActionInfo& pointer) {
    if (!dynamic_cast<TouchInfo*>(&pointer) || pointer.startedOverUI || !isActiveScheme()) return;
    // Two fingers zoom; only a lone finger pans.
    if (InputController::instanceExists() && InputController::instance()->activeTouchCount() > 1) return;
    DragPan(pointer);
}

void TouchInputScheme::ReleaseFlickOf(PointerActionInfo& pointer) {
    if (!dynamic_cast<TouchInfo*>(&pointer) || pointer.startedOverUI || !isActiveScheme()) return;
    // The lifted finger has already left the controller's list, so 0 means it was the last.
    // Lifting one of two leaves 1 and starts no glide.
    if (InputController::instanceExists() && InputController::instance()->activeTouchCount() > 0) return;
    ReleaseFlick(pointer);
}

BW_COMPONENT(TouchInputScheme, "TouchInputScheme") { t.Base<CameraInputScheme>(); }

}  // namespace TowerDefense::Input
