#pragma once
// A damageable that towers and attackers aim at: an aim point and a velocity tracked every fixed step.
#include "towerdefense/health/DamageableBehaviour.h"

namespace Core::Health {

class Targetable : public DamageableBehaviour {
public:
    // The point to aim at; the component's own transform when unset.
    engine::Ref<engine::Transform> targetTransform;

    engine::Transform& targetableTransform() const { return targetTransform ? *targetTransform : transform(); }
    engine::Vector3 position() const override { return targetableTransform().position(); }
    virtual engine::Vector3 velocity() const { return m_Velocity; }
    virtual void SetVelocity(engine::Vector3 v) { m_Velocity = v; }

    void OnCreate() override;
    void OnFixedUpdate() override;
    // Forgets the tracked positions (a pooled object reused elsewhere).
    void ResetPositionData();

protected:
    // Off for a type whose velocity() comes from elsewhere (an agent's navigation): the fixed step then skips
    // the tracking nothing would read (set in the constructor: OnCreate takes the component off the fixed walk).
    bool m_TracksVelocity = true;
    engine::Vector3 m_CurrentPosition;
    engine::Vector3 m_PreviousPosition;
    engine::Vector3 m_Velocity;
};

}  // namespace Core::Health
