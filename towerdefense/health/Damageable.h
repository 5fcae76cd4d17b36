#pragma once
// The health record of anything that can be hurt: health values, alignment and the events of every change.
//
// Damage from an alignment that cannot harm this record's alignment changes nothing. Health is clamped to
// 0..maxHealth by ChangeHealth (damage and healing); SetHealth stores its value unclamped. Events are raised
// after the value has changed: healthChanged first, then damaged / healed, then died / reachedMaxHealth.
#include "platform/engine/Engine.h"
#include "towerdefense/health/HealthChangeInfo.h"
#include "towerdefense/health/SerializableIAlignmentProvider.h"

namespace Core::Health {

class Damageable {
public:
    float maxHealth = 100;
    float startingHealth = 100;
    SerializableIAlignmentProvider alignment;

    engine::Event<> reachedMaxHealth;
    engine::Event<HealthChangeInfo> damaged;
    engine::Event<HealthChangeInfo> healed;
    engine::Event<HealthChangeInfo> died;
    engine::Event<HealthChangeInfo> healthChanged;

    // Room for the listeners every owner has (its behaviour hears `died`, its health bar `healthChanged`), made
    // with the record, so a copy switched on in play subscribes them without allocating.
    Damageable() {
        constexpr std::size_t k_listenersReserved = 2;
        died.Reserve(k_listenersReserved);
        healthChanged.Reserve(k_listenersReserved);
    }
    virtual ~Damageable() = default;

    IAlignmentProvider* alignmentProvider() const { return alignment.GetInterface(); }
    float currentHealth() const { return m_CurrentHealth; }
    bool isDead() const { return m_CurrentHealth <= 0; }
    bool isAtMaxHealth() const { return engine::Mathf::Approximately(maxHealth, m_CurrentHealth); }
    // Logs "Max Health is 0" and treats the maximum as 1 when it is 0.
    float normalisedHealth();

    virtual void Init() { m_CurrentHealth = startingHealth; }
    void SetMaxHealth(float health);
    void SetMaxHealth(float health, float startingHealthValue);
    void SetHealth(float health);
    // False (nothing changed) when the alignment cannot harm this record or it is already dead.
    bool TakeDamage(float damage, const IAlignmentProvider* damageAlignment, HealthChangeInfo& info);
    HealthChangeInfo IncreaseHealth(float health);

protected:
    void ChangeHealth(float increment, HealthChangeInfo& info);

    float m_CurrentHealth = 0;
};

}  // namespace Core::Health
