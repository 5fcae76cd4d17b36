/*
 * Holds a look point on the floor and a zoom distance, and derives the camera's position from the
 * two. Pans, zooms and glides change one of them, clamp it and end in Apply(), which sets the
 * camera back from the look point along its own forward direction. Recentre() goes the other way
 * and reads both values from where the camera stands.
 */
#include "towerdefense/input/CameraRig.h"

#include <cmath>

#include "platform/render/Camera.h"

namespace TowerDefense::Input {

using engine::Vector3;

namespace {
constexpr float k_StopSpeed = 0.05f;  // world units per second below which a glide ends
}

engine::Camera* CameraRig::rigCamera() const {
    if (auto* own = GetComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}

engine::Transform* CameraRig::cameraTransform() const {
    engine::Camera* camera = rigCamera();
    return camera ? &camera->transform() : nullptr;
}

void CameraRig::OnStart() { Recentre(); }

void CameraRig::Recentre() {
    engine::Transform* camera = cameraTransform();
    if (!camera) return;
    const Vector3 origin = camera->position();
    const Vector3 forward = camera->forward();
    float distance = 20;
    // Each unit along the ray changes the height by forward.y: from y = 10 with forward.y = -0.5
    // and the floor at 0, the distance is -10 / -0.5 = 20. A level or rising ray keeps the
    // fallback.
    if (forward.y < -1e-4f) distance = (floorY - origin.y) / forward.y;
    m_LookPosition = origin + forward * distance;
    m_LookPosition.y = floorY;
    m_Zoom = engine::Mathf::Clamp(distance, nearestZoom, furthestZoom);
    // A start outside the bounds or the zoom range moves the camera here.
    SetLookPosition(m_LookPosition);
}

void CameraRig::OnUpdate() {
    if (m_FlickVelocity.sqrMagnitude() == 0) return;
    const float dt = engine::Time::unscaledDeltaTime();
    PanCamera(m_FlickVelocity * dt);
    // Exponential decay makes the slowdown independent of the frame rate, but never reaches zero;
    // the stop speed ends the glide.
    m_FlickVelocity = m_FlickVelocity * std::exp(-flickDecay * dt);
    if (m_FlickVelocity.magnitude() < k_StopSpeed) StopFlick();
}

void CameraRig::PanCamera(Vector3 worldDelta) { SetLookPosition(m_LookPosition + Vector3{worldDelta.x, 0, worldDelta.z}); }

void CameraRig::SetLookPosition(Vector3 position) {
    // The bounds are two-dimensional, so their y limits the world z.
    m_LookPosition = Vector3{engine::Mathf::Clamp(position.x, mapMin.x, mapMax.x), floorY,
                             engine::Mathf::Clamp(position.z, mapMin.y, mapMax.y)};
    Apply();
}

void CameraRig::ZoomCameraRelative(float amount) { SetZoom(m_Zoom - amount); }

void CameraRig::SetZoom(float distance) {
    m_Zoom = engine::Mathf::Clamp(distance, nearestZoom, furthestZoom);
    Apply();
}

void CameraRig::StartFlick(Vector3 worldVelocity) { m_FlickVelocity = Vector3{worldVelocity.x, 0, worldVelocity.z}; }

bool CameraRig::ScreenToFloor(engine::Vector2 screen, Vector3& floorPoint) const {
    engine::Camera* camera = rigCamera();
    if (!camera) return false;
    engine::Ray ray = camera->ScreenPointToRay(screen);
    // A ray almost parallel to the floor would give a huge or infinite t. On false, floorPoint is
    // left unwritten.
    if (std::fabs(ray.direction.y) < 1e-5f) return false;
    float t = (floorY - ray.origin.y) / ray.direction.y;
    if (t < 0) return false;
    floorPoint = ray.origin + ray.direction * t;
    return true;
}

void CameraRig::Apply() {
    if (engine::Transform* camera = cameraTransform()) camera->SetPosition(m_LookPosition - camera->forward() * m_Zoom);
}

BW_COMPONENT(CameraRig, "CameraRig") {
    t.Setting("mapMin", &CameraRig::mapMin);
    t.Setting("mapMax", &CameraRig::mapMax);
    t.Setting("floorY", &CameraRig::floorY);
    t.Setting("nearestZoom", &CameraRig::nearestZoom);
    t.Setting("furthestZoom", &CameraRig::furthestZoom);
    t.Setting("flickDecay", &CameraRig::flickDecay);
    t.Method("Recentre", &CameraRig::Recentre);
    t.Property("lookPosition", &CameraRig::lookPosition);
    t.Property("zoomDistance", &CameraRig::zoomDistance);
}

}  // namespace TowerDefense::Input
