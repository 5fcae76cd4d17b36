#pragma once
// The level camera: looks at a point on the floor from the angle the scene gives it, pans that point within the
// level's bounds, zooms along its line of sight between a nearest and a furthest distance, and glides on after a
// flick, slowing down until it stops. Works in unscaled time, so the camera moves while the game is paused.
//
// The rig moves the camera on its own object, or else the scene's main camera. When the scene starts, the look
// point is where the camera's forward ray meets the floor (y = floorY) and the zoom is the distance to it
// (clamped into range); from then on the rig owns the camera's position, never its rotation.
#include "platform/engine/Engine.h"

namespace engine {
class Camera;
}

namespace TowerDefense::Input {

class CameraRig : public engine::Component {
public:
    // Settings.
    engine::Vector2 mapMin{-50, -50};  // bounds of the look point on the floor (x, z)
    engine::Vector2 mapMax{50, 50};
    float floorY = 0;
    float nearestZoom = 6;
    float furthestZoom = 60;
    float flickDecay = 4;  // the glide's speed falls by e every 1/flickDecay seconds

    engine::Vector3 lookPosition() const { return m_LookPosition; }
    float zoomDistance() const { return m_Zoom; }
    engine::Vector3 flickVelocity() const { return m_FlickVelocity; }

    // Moves the look point by a world offset on the floor (y ignored), kept within the bounds.
    void PanCamera(engine::Vector3 worldDelta);
    void SetLookPosition(engine::Vector3 position);
    // Positive amounts come closer.
    void ZoomCameraRelative(float amount);
    void SetZoom(float distance);
    void StartFlick(engine::Vector3 worldVelocity);
    void StopFlick() { m_FlickVelocity = engine::Vector3{}; }

    // Where the camera ray through a screen point meets the floor; false when it does not (looking away).
    bool ScreenToFloor(engine::Vector2 screen, engine::Vector3& floorPoint) const;
    engine::Camera* rigCamera() const;

    // Takes the camera's current placement as the starting look point and zoom.
    void Recentre();

    void OnStart() override;
    void OnUpdate() override;

private:
    void Apply();
    engine::Transform* cameraTransform() const;

    engine::Vector3 m_LookPosition;
    float m_Zoom = 20;
    engine::Vector3 m_FlickVelocity;
};

}  // namespace TowerDefense::Input
