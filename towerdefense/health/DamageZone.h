#pragma once
// Receivers that turn contacts with a Damager into damage on this object's DamageableBehaviour:
// DamageCollider for physical collisions, DamageTrigger for trigger contacts.
#include "platform/engine/Engine.h"
#include "towerdefense/health/DamageableBehaviour.h"

namespace Core::Health {

class Damager;

class DamageZone : public engine::Component {
public:
    engine::Ref<DamageableBehaviour> damageableBehaviour;  // found on the object when first needed
    float damageScale = 1;

    float ScaleDamage(float damage) const { return damageScale * damage; }

protected:
    DamageableBehaviour* LazyLoad();
    void Deal(Damager& damager, engine::Vector3 point);
};

class DamageCollider : public DamageZone {
public:
    void OnCollisionEnter(engine::Collision& collision) override;
};

class DamageTrigger : public DamageZone {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Core::Health
