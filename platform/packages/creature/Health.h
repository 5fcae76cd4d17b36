#pragma once
// Hit points of a creature: damage, healing and one death, announced in code and to the scene, and heard:
// `hurtSound` on each damage that does not kill, `deathSound` on the death, played on `audioSource` (else the
// object's own), even when the death deactivates the object.
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace creature {

class FloatVariable;

class Health : public engine::Component {
public:
    float maxHealth = 100;
    // When set, the maximum is read from this shared value when the creature is created (shop upgrades).
    FloatVariable* maxHealthVariable = nullptr;
    // Distance from the object's position within which attacks hit it.
    float hitRadius = 1.5f;
    // Deactivates the object once it dies (a defeated enemy leaves the level).
    bool deactivateOnDeath = false;
    engine::SceneEvent OnDeath;
    engine::SceneEvent OnDamaged;  // each time damage is taken (a hit flash, a cry)
    engine::AudioClip* hurtSound = nullptr;
    engine::AudioClip* deathSound = nullptr;
    engine::Ref<engine::AudioSource> audioSource;

    engine::Event<Health&> died;
    engine::Event<float> damaged;  // the damage actually taken

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Health() override;

    float currentHealth() const { return m_current; }
    bool isDead() const { return m_dead; }
    // Lowers the health; the first time it reaches 0 the creature dies. Ignored once dead or for amount <= 0.
    void TakeDamage(float amount);
    void Heal(float amount);
    void Kill() { TakeDamage(m_current > 0 ? m_current : 1); }
    // Full health and alive again.
    void Revive();

    // Creatures that can be hit now (enabled, on active objects). A handful per level, so a list beats a query.
    static const std::vector<Health*>& Live() { return s_live; }

private:
    void Unlist();
    void Sound(engine::AudioClip* clip);

    float m_current = 0;
    bool m_dead = false;
    static std::vector<Health*> s_live;
};

}  // namespace creature
