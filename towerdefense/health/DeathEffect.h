#pragma once
// Plays a pooled particle effect where its damageable dies.
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "towerdefense/health/DamageableBehaviour.h"

namespace Core::Health {

class DeathEffect : public engine::Component {
public:
    engine::Ref<DamageableBehaviour> damageableBehaviour;  // found on the object when created, unless set
    engine::Ref<engine::ParticleSystem> deathParticleSystemPrefab;
    engine::Vector3 deathEffectOffset;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnDied(HealthChangeInfo info);
};

}  // namespace Core::Health
