#pragma once
// The keyboard-and-mouse scheme of the input layer: active when no finger is on the screen and the mouse or a
// key is used. The wheel zooms, a drag with any button pans, and the arrow keys (or W, A, S, D)
// pan the camera. Derived schemes add what the buttons and keys do in the game.
#include "towerdefense/input/CameraInputScheme.h"

namespace TowerDefense::Input {

class KeyboardMouseInputScheme : public CameraInputScheme {
public:
    bool ShouldActivate() const override;
    bool ShouldDeactivate() const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    virtual void OnWheel(WheelInfo& wheel);
    virtual void OnDrag(PointerActionInfo& pointer);
};

}  // namespace TowerDefense::Input
