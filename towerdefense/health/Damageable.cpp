/*
 * Keeps a health value and announces its changes. Damage and healing both pass through
 * ChangeHealth, which clamps the value and raises healthChanged before the caller raises its own
 * events. Current health begins at 0, so a record counts as dead until Init or SetHealth gives it
 * health.
 */
#include "towerdefense/health/Damageable.h"

#include <algorithm>
#include <limits>

namespace Core::Health {

float Damageable::normalisedHealth() {
    if (std::fabs(maxHealth) <= std::numeric_limits<float>::denorm_min()) {
        engine::Log::Error("Max Health is 0");
        maxHealth = 1;
    }
    return m_CurrentHealth / maxHealth;
}

void Damageable::SetMaxHealth(float health) {
    // A maximum of zero or less is ignored and the old values stay. An accepted one leaves the
    // current health as it is until Init.
    if (health <= 0) return;
    maxHealth = startingHealth = health;
}

void Damageable::SetMaxHealth(float health, float startingHealthValue) {
    if (health <= 0) return;
    maxHealth = health;
    startingHealth = startingHealthValue;
}

void Damageable::SetHealth(float health) {
    // Only healthChanged is raised here, so setting the health to 0 does not announce a death.
    HealthChangeInfo info{this, m_CurrentHealth, health, nullptr};
    m_CurrentHealth = health;
    healthChanged.Raise(info);
}

bool Damageable::TakeDamage(float damage, const IAlignmentProvider* damageAlignment, HealthChangeInfo& info) {
    info = HealthChangeInfo{this, m_CurrentHealth, m_CurrentHealth, damageAlignment};
    const IAlignmentProvider* own = alignmentProvider();
    // The check needs both alignments; if either is missing, the damage goes through.
    if (damageAlignment && own && !damageAlignment->CanHarm(own)) return false;
    if (isDead()) return false;
    // ChangeHealth fills in this copy. A hit of 50 at health 30 reports 30 to 0 through
    // healthChanged, while info keeps 30 in both values.
    HealthChangeInfo change = info;
    ChangeHealth(-damage, change);
    // The events carry the health before the hit as both values, as callers of this record expect.
    damaged.Raise(info);
    if (isDead()) died.Raise(info);
    return true;
}

HealthChangeInfo Damageable::IncreaseHealth(float health) {
    HealthChangeInfo info{this, m_CurrentHealth, m_CurrentHealth, nullptr};
    ChangeHealth(health, info);
    healed.Raise(info);
    if (isAtMaxHealth()) reachedMaxHealth.Raise();
    return info;
}

void Damageable::ChangeHealth(float increment, HealthChangeInfo& info) {
    info.oldHealth = m_CurrentHealth;
    // Healing 30 at 90 of 100 stops at 100. The inner max keeps the upper bound from falling below
    // the lower one, which std::clamp requires.
    m_CurrentHealth = std::clamp(m_CurrentHealth + increment, 0.0f, std::max(maxHealth, 0.0f));
    info.newHealth = m_CurrentHealth;
    healthChanged.Raise(info);
}

BW_RECORD(Damageable, "Damageable") {
    t.Setting("maxHealth", &Damageable::maxHealth);
    t.Setting("startingHealth", &Damageable::startingHealth);
    t.Setting("alignment", &Damageable::alignment);
}

}  // namespace Core::Health
