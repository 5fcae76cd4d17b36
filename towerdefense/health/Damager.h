#pragma once
// The damage an attack object carries: amount, alignment, and the impact particles it leaves on contact.
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "towerdefense/health/SerializableIAlignmentProvider.h"

namespace Core::Health {

class Damager : public engine::Component {
public:
    float damage = 1;
    float chanceToSpawnCollisionPrefab = 1;
    // A pooled impact effect template, placed at the damager and played on contact (optional).
    engine::Ref<engine::ParticleSystem> collisionParticles;
    SerializableIAlignmentProvider alignment;

    engine::Event<engine::Vector3> hasDamaged;

    IAlignmentProvider* alignmentProvider() const { return alignment.GetInterface(); }
    // Negative amounts are ignored.
    void SetDamage(float amount);
    void HasDamaged(engine::Vector3 point, const IAlignmentProvider* otherAlignment);

    void OnCollisionEnter(engine::Collision& collision) override;

    // Takes a pooled copy of the template, moves it to `position` and plays it; nothing without a template.
    static void SpawnParticles(const engine::Ref<engine::ParticleSystem>& particles, engine::Vector3 position);
};

}  // namespace Core::Health
