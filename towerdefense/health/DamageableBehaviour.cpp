/*
 * Damage goes to the health record, and the record's death comes back through OnConfigurationDied.
 * A counter shared by nested damage calls decides whether removal runs at once or when the
 * outermost call ends. OnCreate must run first, since it makes that subscription.
 */
#include "towerdefense/health/DamageableBehaviour.h"

namespace Core::Health {

engine::Vector3 DamageableBehaviour::position() const { return transform().position(); }

void DamageableBehaviour::TakeDamage(float damageValue, engine::Vector3 damagePoint, const IAlignmentProvider* alignment) {
    HealthChangeInfo info;
    {
        // The inner block closes before hit is raised, so a killing blow is heard as died,
        // removed, then hit.
        DamageCall call(*this);
        configuration.TakeDamage(damageValue, alignment, info);
    }
    hit.Raise(HitInfo(info, damagePoint));
}

DamageableBehaviour::DamageCall::~DamageCall() {
    --owner.m_DamageCalls;
    if (owner.m_DamageCalls == 0 && owner.m_RemovePending) {
        // Cleared before Remove(), so a listener that deals damage during removal can't trigger a
        // second one.
        owner.m_RemovePending = false;
        owner.Remove();
    }
}

void DamageableBehaviour::OnCreate() {
    configuration.Init();
    configuration.died.Subscribe(this, &DamageableBehaviour::OnConfigurationDied);
}

void DamageableBehaviour::Kill() {
    HealthChangeInfo info;
    DamageCall call(*this);
    configuration.TakeDamage(configuration.currentHealth(), nullptr, info);
}

void DamageableBehaviour::Remove() {
    // Counted before removed is raised: its listeners already find their LifeRefs ended.
    ++m_Lives;
    configuration.SetHealth(0);
    removed.Raise(this);
}

void DamageableBehaviour::OnConfigurationDied(HealthChangeInfo) {
    died.Raise(this);
    // Inside a damage call the removal waits until every listener of the record's death has heard it (loot,
    // effects): removing returns pooled objects, which would unsubscribe those listeners mid-event.
    if (m_DamageCalls > 0) m_RemovePending = true;
    else Remove();
}

BW_COMPONENT(DamageableBehaviour, "DamageableBehaviour") {
    t.Setting("configuration", &DamageableBehaviour::configuration);
    t.Property("currentHealth", &DamageableBehaviour::currentHealth);
    t.Property("isDead", &DamageableBehaviour::isDead);
    t.Method("Kill", &DamageableBehaviour::KillNow);
}

}  // namespace Core::Health
