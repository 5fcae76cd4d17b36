/*
 * Listens to the health record's death and spawns a particle effect at the damageable's position
 * plus an offset.
 */
#include "towerdefense/health/DeathEffect.h"

#include "towerdefense/health/Damager.h"

namespace Core::Health {

void DeathEffect::OnCreate() {
    if (!damageableBehaviour) damageableBehaviour = engine::Ref<DamageableBehaviour>(GetComponent<DamageableBehaviour>());
    // The record's own died is used, which TakeDamage and Kill finish raising before they remove
    // the object, so its position is still that of the death.
    if (damageableBehaviour) damageableBehaviour->configuration.died.Subscribe(this, &DeathEffect::OnDied);
}

void DeathEffect::OnDestroy() {
    if (damageableBehaviour) damageableBehaviour->configuration.died.Unsubscribe(this, &DeathEffect::OnDied);
}

void DeathEffect::OnDied(HealthChangeInfo) {
    if (!deathParticleSystemPrefab || !damageableBehaviour) return;
    // position() is virtual: for a Targetable the effect starts from its aim point. The offset is
    // added unrotated, in world axes.
    Damager::SpawnParticles(deathParticleSystemPrefab, damageableBehaviour->position() + deathEffectOffset);
}

BW_COMPONENT(DeathEffect, "DeathEffect") {
    t.Setting("damageableBehaviour", &DeathEffect::damageableBehaviour);
    t.Setting("deathParticleSystemPrefab", &DeathEffect::deathParticleSystemPrefab);
    t.Setting("deathEffectOffset", &DeathEffect::deathEffectOffset);
}

}  // namespace Core::Health
