/*
 * Turns contacts with a Damager into damage on a DamageableBehaviour. The collision and trigger
 * handlers each work out a single contact point and pass it to Deal, which scales the damage,
 * applies it under the damager's alignment and then notifies the damager. A contact without a
 * Damager is ignored.
 */
#include "towerdefense/health/DamageZone.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "towerdefense/health/Damager.h"

namespace Core::Health {

DamageableBehaviour* DamageZone::LazyLoad() {
    // A behaviour assigned in the settings takes precedence; otherwise the one found is kept, and
    // the search repeats at later contacts as long as there is none.
    if (!damageableBehaviour) damageableBehaviour = engine::Ref<DamageableBehaviour>(GetComponent<DamageableBehaviour>());
    return damageableBehaviour.get();
}

void DamageZone::Deal(Damager& damager, engine::Vector3 point) {
    DamageableBehaviour* target = LazyLoad();
    if (!target) return;
    target->TakeDamage(ScaleDamage(damager.damage), point, damager.alignmentProvider());
    damager.HasDamaged(point, target->alignmentProvider());
}

void DamageCollider::OnCollisionEnter(engine::Collision& collision) {
    if (!collision.gameObject) return;
    auto* damager = collision.gameObject->GetComponent<Damager>();
    if (!damager) return;
    engine::Vector3 sum;
    for (int i = 0; i < collision.contactCount; ++i) sum = sum + collision.contacts[static_cast<std::size_t>(i)].point;
    // Several contacts are averaged, so points at x = 1 and x = 3 give 2; with none, the zone's
    // own position avoids a division by zero.
    engine::Vector3 point = collision.contactCount > 0 ? sum / static_cast<float>(collision.contactCount) : transform().position();
    Deal(*damager, point);
}

void DamageTrigger::OnTriggerEnter(engine::Collider& other) {
    auto* damager = other.GetComponent<Damager>();
    if (!damager) return;
    // This handler gets no contact points, so the point of the other collider closest to the
    // damager stands in.
    Deal(*damager, other.ClosestPoint(damager->transform().position()));
}

BW_COMPONENT(DamageZone, "DamageZone") {
    t.Setting("damageableBehaviour", &DamageZone::damageableBehaviour);
    t.Setting("damageScale", &DamageZone::damageScale);
}
BW_COMPONENT(DamageCollider, "DamageCollider") { t.Base<DamageZone>(); }
BW_COMPONENT(DamageTrigger, "DamageTrigger") { t.Base<DamageZone>(); }

}  // namespace Core::Health
