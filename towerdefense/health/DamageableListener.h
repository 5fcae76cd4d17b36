#pragma once
// Forwards a damageable's health events to events bound in the scene (sounds, animations, counters).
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
    void OnDisable() override;

private:
    void OnDied(HealthChangeInfo) { died.Invoke(); }
    void OnReachedMaxHealth() { reachedMaxHealth.Invoke(); }
    void OnHealed(HealthChangeInfo) { healed.Invoke(); }
    void OnDamaged(HealthChangeInfo) { damaged.Invoke(); }
    void OnHealthChanged(HealthChangeInfo) { healthChanged.Invoke(); }
    void OnHit(HitInfo) { hit.Invoke(); }
};

}  // namespace Core::Health
