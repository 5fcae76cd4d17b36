#include "story/DistantBeacon.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

BW_COMPONENT(DistantBeacon, "DistantBeacon") {
    t.Setting("showBeyond", &DistantBeacon::showBeyond);
    t.Property("shown", &DistantBeacon::shown);
}

void DistantBeacon::OnLateUpdate() {
    transform().SetRotation(engine::Quaternion::identity());
    if (!m_camera || !m_camera->isActiveAndEnabled()) m_camera = engine::Camera::main();
    const engine::Camera* camera = m_camera.get();
    // Measured level with the camera: the light is tall, what counts is how far off its foot stands.
    engine::Vector3 away = camera ? transform().position() - camera->transform().position() : engine::Vector3{};
    away.y = 0;
    m_shown = !camera || away.sqrMagnitude() >= showBeyond * showBeyond;
    if (auto* renderer = GetComponent<engine::MeshRenderer>(); renderer && renderer->enabled() != m_shown)
        renderer->SetEnabled(m_shown);
}
