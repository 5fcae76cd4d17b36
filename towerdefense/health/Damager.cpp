/*
 * Holds an attack's damage amount and, on collision, may play a pooled particle effect at its own
 * position. The static spawning helper needs no Damager instance, so DeathEffect uses it too.
 */
#include "towerdefense/health/Damager.h"

#include "core/pools/Poolable.h"

namespace Core::Health {

void Damager::SetDamage(float amount) {
    // Zero is accepted; a rejected amount leaves the former damage in place.
    if (amount >= 0) damage = amount;
}

void Damager::HasDamaged(engine::Vector3 point, const IAlignmentProvider*) { hasDamaged.Raise(point); }

void Damager::OnCollisionEnter(engine::Collision&) {
    if (!collisionParticles) return;
    // With a chance of 0.25, a draw of 0.6 stops here and a draw of 0.1 spawns the effect.
    if (engine::Random::value() > chanceToSpawnCollisionPrefab) return;
    SpawnParticles(collisionParticles, transform().position());
}

void Damager::SpawnParticles(const engine::Ref<engine::ParticleSystem>& particles, engine::Vector3 position) {
    if (!particles) return;
    auto* copy = Core::Utilities::Poolable::TryGetPoolable<engine::ParticleSystem>(particles->gameObject());
    if (!copy) return;
    copy->transform().SetPosition(position);
    copy->Play();
}

BW_COMPONENT(Damager, "Damager") {
    t.Setting("damage", &Damager::damage);
    t.Setting("chanceToSpawnCollisionPrefab", &Damager::chanceToSpawnCollisionPrefab);
    t.Setting("collisionParticles", &Damager::collisionParticles);
    t.Setting("alignment", &Damager::alignment);
}

}  // namespace Core::Health
