#include "story/CameraFollow.h"

#include <cmath>

#include "platform/packages/creature/PlayerInput.h"

void CameraFollow::OnLateUpdate() {
    if (!target || !target->gameObject().activeInHierarchy()) {
        target.Reset();
        if (auto* input = engine::World::Current().FindFirstObjectOfType<creature::PlayerInput>())
            target = &input->transform();
        m_placed = false;
    }
    if (!target) return;
    engine::Vector3 forward = target->forward();
    forward.y = 0;
    if (forward.sqrMagnitude() < 1e-6f) forward = engine::Vector3::forward();
    engine::Quaternion heading = engine::Quaternion::LookRotation(forward.normalized());
    engine::Vector3 wanted = target->position() + heading * offset;
    engine::Vector3 position = m_placed ? engine::Vector3::SmoothDamp(transform().position(), wanted, m_velocity,
                                                                      smoothTime, engine::Time::deltaTime())
                                        : wanted;
    m_placed = true;
    transform().SetPosition(position);
    transform().LookAt(target->position() + engine::Vector3{0, 1.5f, 0});
}

BW_COMPONENT(CameraFollow, "CameraFollow") {
    t.Setting("target", &CameraFollow::target);
    t.Setting("offset", &CameraFollow::offset);
    t.Setting("smoothTime", &CameraFollow::smoothTime);
}
