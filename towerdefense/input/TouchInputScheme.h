#pragma once
// The touch scheme of the input layer: active whenever a finger is on the screen. While enabled it listens to
// the controller's press, release, drag and pinch; its default handlers catch a gliding camera on a press, pan
// with a single finger that did not start on a widget, let the camera glide after a flick and zoom on a pinch.
// Derived schemes override the handlers and call these to keep the camera behaviour.
#include "towerdefense/input/CameraInputScheme.h"

namespace TowerDefense::Input {

class TouchInputScheme : public CameraInputScheme {
public:
    bool ShouldActivate() const override;
    bool ShouldDeactivate() const override;

    void OnEnable() override;
    void OnDisable() override;

    virtual void OnPress(PointerActionInfo& pointer);
    virtual void OnRelease(PointerActionInfo& pointer);
    virtual void OnDrag(PointerActionInfo& pointer);
    virtual void OnPinch(PinchInfo& pinch);

protected:
    // The camera's own reaction to a drag and a release (the derived schemes choose when they apply).
    void DragPanWithFinger(PointerActionInfo& pointer);
    void ReleaseFlickOf(PointerActionInfo& pointer);
};

}  // namespace TowerDefense::Input
