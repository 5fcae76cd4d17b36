/*
 * Converts points between the world, the camera's viewport and the screen, and builds the matrices
 * for drawing. The viewport is the middle step: screen conversions go through pixelRect to reach
 * it, and world conversions go on from there with the camera's position and rotation. Results are
 * computed anew on each call from the settings, the transform and the screen size, so a resize or
 * a move needs no refresh. The two world conversions must stay inverse to each other when either
 * is changed.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"

namespace engine {

BW_COMPONENT(Camera, "Camera") {
    t.Setting("fieldOfView", &Camera::fieldOfView);
    t.Setting("nearClipPlane", &Camera::nearClipPlane);
    t.Setting("farClipPlane", &Camera::farClipPlane);
    t.Setting("orthographic", &Camera::orthographic);
    t.Setting("orthographicSize", &Camera::orthographicSize);
    t.Setting("rect", &Camera::rect);
    t.Setting("depth", &Camera::depth);
    t.Setting("backgroundColor", &Camera::backgroundColor);
    t.Property("pixelRect", &Camera::pixelRect);
    t.Property("aspect", &Camera::aspect);
}

// Returning false ends the walk at the first enabled tagged camera; true carries on. An untagged
// one is only remembered, since a tagged one may still follow.
Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    // Walked in place: asked for many times a frame, it must not build a list.
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    world->ForEachObjectOfType<Camera>([&](Camera& c) {
        if (!c.isActiveAndEnabled()) return true;
        if (c.gameObject().CompareTag("MainCamera")) {
            tagged = &c;
            return false;
        }
        if (!first) first = &c;
        return true;
    });
    return tagged ? tagged : first;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// Rounded to the nearest pixel, whereas pixelRect keeps fractions: half of a 1125 pixel wide
// screen is 562.5 there and 563 here.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// A rectangle without height, such as that of a zero-sized screen, counts as square to avoid
// dividing by zero.
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Inverse of a rotation and translation: transpose the rotation, rotate the negated position back.
    Quaternion inv = Quaternion::Inverse(transform().rotation());
    return Matrix4x4::TRS(inv * -transform().position(), inv, Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const {
    return orthographic ? Matrix4x4::Orthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane)
                        : Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    float w = orthographic ? 1.0f : clip.w;
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    // z is the distance along the forward axis, not clip depth, so that ViewportToWorldPoint can
    // take the result back. It is negative behind the camera, where x and y alone do not tell that
    // the point is out of view.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // From 0..1 to -1..1 with 0 in the middle. For an orthographic size of 5 and an aspect of 2,
    // viewport (1, 0.5, 10) gives nx 1 and ny 0, so the view point is (10, 0, 10).
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, viewport.z};
    } else {
        // Half the view height grows with distance: at 60 degrees and z 10 it is tan(30°) * 10,
        // about 5.77. At z 0 every viewport point falls on the camera's own position.
        const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * viewport.z;
        view = {nx * halfHeight * aspect(), ny * halfHeight, viewport.z};
    }
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform().forward());
    // The direction runs from the eye through the near-plane point, so a perspective camera needs
    // a nearClipPlane other than 0 to have a direction at all.
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // The z passed here is dropped; ViewportPointToRay puts in the near plane's distance.
    Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    // For a camera on the right half of an 800 pixel wide screen, r.x and r.width are 400, so
    // viewport x 0.5 lands on pixel 600.
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    // An axis without extent gives 0 instead of a division by zero.
    return {r.width != 0 ? (screen.x - r.x) / r.width : 0.0f, r.height != 0 ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

}  // namespace engine
