/*
 * Health events from one damageable are passed to scene events through six subscriptions made and
 * dropped as a set. m_SubscribedTo remembers which damageable holds them, so enabling again can
 * tell an unchanged target from a replaced one. Subscriptions end on destruction or replacement,
 * not on disabling.
 */
#include "towerdefense/health/DamageableListener.h"

namespace Core::Health {

void DamageableListener::OnCreate() {
    if (!damageableBehaviour) damageableBehaviour = engine::Ref<DamageableBehaviour>(GetComponent<DamageableBehaviour>());
}

void DamageableListener::OnEnable() {
    // Enabling again with the same target stops here; otherwise each handler would be added twice
    // and every scene event would fire twice.
    if (!damageableBehaviour || m_SubscribedTo.get() == damageableBehaviour.get()) return;
    StopListening();  // a damageable set since the last enable: not the old one any more
    Damageable& record = damageableBehaviour->configuration;
    record.died.Subscribe(this, &DamageableListener::OnDied);
    record.reachedMaxHealth.Subscribe(this, &DamageableListener::OnReachedMaxHealth);
    record.healed.Subscribe(this, &DamageableListener::OnHealed);
    record.damaged.Subscribe(this, &DamageableListener::OnDamaged);
    record.healthChanged.Subscribe(this, &DamageableListener::OnHealthChanged);
    damageableBehaviour->hit.Subscribe(this, &DamageableListener::OnHit);
    m_SubscribedTo = damageableBehaviour;
}

void DamageableListener::OnDestroy() { StopListening(); }

void DamageableListener::StopListening() {
    // Read before the reset, which empties the reference. A target that no longer exists gives
    // null, and there is nothing left to unsubscribe from.
    DamageableBehaviour* old = m_SubscribedTo.get();
    m_SubscribedTo.Reset();
    if (!old) return;
    Damageable& record = old->configuration;
    // These must mirror the subscriptions in OnEnable: a handler added there but missed here would
    // keep hearing the old target.
    record.died.Unsubscribe(this, &DamageableListener::OnDied);
    record.reachedMaxHealth.Unsubscribe(this, &DamageableListener::OnReachedMaxHealth);
    record.healed.Unsubscribe(this, &DamageableListener::OnHealed);
    record.damaged.Unsubscribe(this, &DamageableListener::OnDamaged);
    record.healthChanged.Unsubscribe(this, &DamageableListener::OnHealthChanged);
    old->hit.Unsubscribe(this, &DamageableListener::OnHit);
}

BW_COMPONENT(DamageableListener, "DamageableListener") {
    t.Setting("damageableBehaviour", &DamageableListener::damageableBehaviour);
    t.Setting("damaged", &DamageableListener::damaged);
    t.Setting("healed", &DamageableListener::healed);
    t.Setting("died", &DamageableListener::died);
    t.Setting("reachedMaxHealth", &DamageableListener::reachedMaxHealth);
    t.Setting("healthChanged", &DamageableListener::healthChanged);
    t.Setting("hit", &DamageableListener::hit);
}

}  // namespace Core::Health
