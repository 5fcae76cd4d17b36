/*
 * Turns pointer, wheel and edge input into pan, flick and zoom calls on a camera rig. Drags and
 * flicks are projected from the screen onto the floor, so they follow the ground at any zoom,
 * while edge panning is reduced to two axes and handed to PanByAxes. Each move does nothing when
 * no rig is found.
 */
#include "towerdefense/input/CameraInputScheme.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "towerdefense/input/CameraRig.h"

namespace TowerDefense::Input {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float k_FlickSample = 0.1f;  // seconds of pointer travel used to turn a flick into a world velocity
}

CameraRig* CameraInputScheme::rig() const {
    if (cameraRig) return cameraRig.get();
    // The result isn't stored, so without a set rig every call searches the scene again.
    return engine::World::Current().FindFirstObjectOfType<CameraRig>();
}

void CameraInputScheme::DragPan(const PointerInfo& pointer) {
    CameraRig* r = rig();
    Vector3 before, now;
    if (!r || !r->ScreenToFloor(pointer.previousPosition, before) || !r->ScreenToFloor(pointer.currentPosition, now))
        return;
    // Old minus new: if the pointer's floor point goes from x 10 to 12, the camera pans by -2 and
    // brings 10 back under the pointer.
    r->PanCamera(before - now);
}

void CameraInputScheme::FlickCatch() {
    if (CameraRig* r = rig()) r->StopFlick();
}

void CameraInputScheme::ReleaseFlick(const PointerActionInfo& pointer) {
    CameraRig* r = rig();
    if (!r || pointer.flickVelocity.sqrMagnitude() == 0) return;
    Vector3 here, back;
    if (!r->ScreenToFloor(pointer.currentPosition, here) ||
        !r->ScreenToFloor(pointer.currentPosition - pointer.flickVelocity * k_FlickSample, back))
        return;
    // A flick of 500 pixels per second is sampled 50 pixels back; if that spans 2 floor units, the
    // glide starts at 20 units per second.
    r->StartFlick((back - here) * (1.0f / k_FlickSample));
}

void CameraInputScheme::PinchZoom(const PinchInfo& pinch) {
    // Dividing by the screen height makes the zoom independent of resolution: 108 pixels of spread
    // on a 1080-pixel screen at speed 30 gives 3 units.
    if (CameraRig* r = rig())
        r->ZoomCameraRelative(pinch.DistanceDelta() / static_cast<float>(engine::Screen::height()) * pinchZoomSpeed);
}

void CameraInputScheme::WheelZoom(const WheelInfo& wheel) {
    if (CameraRig* r = rig()) r->ZoomCameraRelative(wheel.zoomAmount * wheelZoomStep);
}

void CameraInputScheme::EdgePan(Vector2 position, float band) {
    // Also keeps the divisions below from dividing by zero.
    if (band <= 0) return;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // With a band of 20, position 5 gives -0.75, and a position beyond the edge is held at -1 or
    // 1.
    auto axis = [band](float p, float size) {
        if (p < band) return -engine::Mathf::Clamp01((band - p) / band);
        if (p > size - band) return engine::Mathf::Clamp01((p - (size - band)) / band);
        return 0.0f;
    };
    Vector2 axes{axis(position.x, w), axis(position.y, h)};
    if (axes.sqrMagnitude() > 0) PanByAxes(axes);
}

void CameraInputScheme::PanByAxes(Vector2 axes) {
    CameraRig* r = rig();
    if (!r) return;
    engine::Camera* camera = r->rigCamera();
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    Vector3 right = view.right();
    Vector3 forward = view.forward();
    // Flattened before normalizing, so the camera's tilt neither lifts it off its height nor slows
    // the forward pan.
    right.y = forward.y = 0;
    // Looking straight down, "away" is the camera's up.
    if (forward.sqrMagnitude() < 1e-6f) forward = Vector3{view.up().x, 0, view.up().z};
    Vector3 direction = right.normalized() * axes.x + forward.normalized() * axes.y;
    // Unscaled time keeps panning at the same speed when the game is slowed or paused.
    r->PanCamera(direction * (panSpeed * engine::Time::unscaledDeltaTime()));
}

BW_COMPONENT(CameraInputScheme, "CameraInputScheme") {
    t.Setting("cameraRig", &CameraInputScheme::cameraRig);
    t.Setting("panSpeed", &CameraInputScheme::panSpeed);
    t.Setting("pinchZoomSpeed", &CameraInputScheme::pinchZoomSpeed);
    t.Setting("wheelZoomStep", &CameraInputScheme::wheelZoomStep);
}

}  // namespace TowerDefense::Input
