#pragma once
// A camera: the view and projection a front-end draws the scene with, and the screen <-> world conversions
// that pointer input and world-anchored widgets need.
//
// Conventions: screen points are pixels with the origin at the lower-left corner and y up (as touch positions
// are); viewport points are 0..1 over the camera's pixel rectangle; the z of a screen or viewport point is the
// distance in world units in front of the camera, along its forward axis (+z, left-handed).
#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class Camera : public Component {
public:
    // Settings.
    float fieldOfView = 60.0f;  // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
    Rect rect{0, 0, 1, 1};          // viewport rectangle as fractions of the screen
    float depth = 0.0f;             // draw order among cameras: lower first
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    // The camera the game views through: the first enabled camera tagged "MainCamera", else the first enabled
    // camera; nullptr when there is none.
    static Camera* main();

    // The screen area this camera draws to, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;  // left-handed view space, +z forward
    Matrix4x4 projectionMatrix() const;     // OpenGL clip space
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // A screen point with its z (distance in front of the camera) back to the world.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The ray from the near plane through a screen point (perspective: from the eye's side of the near plane;
    // orthographic: parallel to the forward axis).
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }
    Ray ViewportPointToRay(Vector2 viewport) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
};

}  // namespace engine
