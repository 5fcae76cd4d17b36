#pragma once
// Forwards a damageable's health events to events bound in the scene (sounds, animations, counters), only while
// enabled. It subscribes when first enabled and stays subscribed (a pooled enemy enabled on every spawn would
// otherwise subscribe afresh, and allocate, each time); disabled, it passes nothing on.
#include "platform/engine/Engine.h"
#include "towerdefense/health/DamageableBehaviour.h"

namespace Core::Health {

class DamageableListener : public engine::Component {
public:
    engine::Ref<DamageableBehaviour> damageableBehaviour;  // found on the object when created, unless set
    engine::SceneEvent damaged;
    engine::SceneEvent healed;
    engine::SceneEvent died;
    engine::SceneEvent reachedMaxHealth;
    engine::SceneEvent healthChanged;
    engine::SceneEvent hit;

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void StopListening();
    void Forward(const engine::SceneEvent& event) const {
        if (isActiveAndEnabled()) event.Invoke();
    }
    void OnDied(HealthChangeInfo) { Forward(died); }
    void OnReachedMaxHealth() { Forward(reachedMaxHealth); }
    void OnHealed(HealthChangeInfo) { Forward(healed); }
    void OnDamaged(HealthChangeInfo) { Forward(damaged); }
    void OnHealthChanged(HealthChangeInfo) { Forward(healthChanged); }
    void OnHit(HitInfo) { Forward(hit); }

    engine::Ref<DamageableBehaviour> m_SubscribedTo;  // the damageable whose events it listens to
};

}  // namespace Core::Health
