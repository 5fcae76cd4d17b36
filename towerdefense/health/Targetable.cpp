#include "towerdefense/health/Targetable.h"

namespace Core::Health {

void Targetable::OnCreate() {
    DamageableBehaviour::OnCreate();
    ResetPositionData();
}

void Targetable::ResetPositionData() {
    m_CurrentPosition = position();
    m_PreviousPosition = m_CurrentPosition;
}

void Targetable::OnFixedUpdate() {
    if (!m_TracksVelocity) return;
    m_CurrentPosition = position();
    SetVelocity((m_CurrentPosition - m_PreviousPosition) / engine::Time::fixedDeltaTime());
    m_PreviousPosition = m_CurrentPosition;
}

BW_COMPONENT(Targetable, "Targetable") {
    t.Base<DamageableBehaviour>();
    t.Setting("targetTransform", &Targetable::targetTransform);
}

}  // namespace Core::Health
