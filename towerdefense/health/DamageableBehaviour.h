#pragma once
// The component that wraps a health record: takes damage at a point, dies and is removed.
//
// Death chain: the record's died -> this component's died(this) -> Remove() (health 0, removed(this), then the
// subclass's clean-up). Listeners always see died before removed; an object removed without dying (an enemy
// that reached its goal, a sold tower) raises only removed. When the death comes through TakeDamage or Kill,
// Remove() runs once every listener of the record's died has been called.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "towerdefense/health/Damageable.h"

namespace Core::Health {

class DamageableBehaviour : public engine::Component {
public:
    Damageable configuration;

    engine::Event<HitInfo> hit;
    engine::Event<DamageableBehaviour*> removed;
    engine::Event<DamageableBehaviour*> died;

    bool isDead() const { return configuration.isDead(); }
    IAlignmentProvider* alignmentProvider() const { return configuration.alignmentProvider(); }
    float currentHealth() const { return configuration.currentHealth(); }

    // Counts the removals: each life of a (pooled) object has its own count, which LifeRef holds.
    std::uint32_t lifeCount() const { return m_Lives; }

    virtual engine::Vector3 position() const;
    // Raises hit whether or not the damage was applied.
    virtual void TakeDamage(float damageValue, engine::Vector3 damagePoint, const IAlignmentProvider* alignment);
    void OnCreate() override;
    // Kills unless already dead (damage of the whole current health, no alignment).
    virtual void Kill();
    virtual void Remove();

    // Bindable forms for scene events.
    void KillNow() { Kill(); }

private:
    // Marks a damage call on this component; the removal that a death asks for runs when the call ends.
    struct DamageCall {
        explicit DamageCall(DamageableBehaviour& o) : owner(o) { ++owner.m_DamageCalls; }
        ~DamageCall();
        DamageableBehaviour& owner;
    };
    void OnConfigurationDied(HealthChangeInfo info);

    int m_DamageCalls = 0;
    std::uint32_t m_Lives = 0;
    bool m_RemovePending = false;
};

}  // namespace Core::Health
