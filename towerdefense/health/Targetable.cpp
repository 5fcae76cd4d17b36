#include "towerdefense/health/Targetable.h"

namespace Core::Health {

void Targetable::OnCreate() {
    DamageableBehaviour::OnCreate();
    ResetPositionData();
    // Nothing to do in a fixed step for a type whose velocity comes from elsewhere: off the fixed walk.
    if (!m_TracksVelocity) SetHookActive(engine::k_HookFixedUpdate, false);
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
