#pragma once
// Base of the input schemes that move the level camera: the camera moves the game makes with pointers and keys
// (drag pan, catching and releasing a flick, pinch and wheel zoom, screen-edge pan, pan by axes), for the
// schemes to call from their handlers.
#include "platform/engine/Engine.h"
#include "towerdefense/input/InputScheme.h"
#include "towerdefense/input/PointerInfo.h"

namespace TowerDefense::Input {

class CameraRig;

class CameraInputScheme : public InputScheme {
public:
    // Settings.
    engine::Ref<CameraRig> cameraRig;  // empty: the first rig of the scene
    float panSpeed = 15;               // world units per second at the screen edge or with the pan keys
    float pinchZoomSpeed = 30;         // world units of zoom per screen height of finger spread
    float wheelZoomStep = 2;           // world units of zoom per wheel notch

    CameraRig* rig() const;

    // Keeps the floor point under the pointer under it as the pointer moves.
    void DragPan(const PointerInfo& pointer);
    void FlickCatch();
    // Lets the camera glide on after a fast release.
    void ReleaseFlick(const PointerActionInfo& pointer);
    void PinchZoom(const PinchInfo& pinch);
    void WheelZoom(const WheelInfo& wheel);
    // Pans towards the screen edge the position is within `band` pixels of, faster the closer it is.
    void EdgePan(engine::Vector2 position, float band);
    // Pans along the floor: x to the camera's right, y away from the camera, each -1..1, for one frame.
    void PanByAxes(engine::Vector2 axes);
};

}  // namespace TowerDefense::Input
