#include "towerdefense/health/DamageableBehaviour.h"

namespace Core::Health {

engine::Vector3 DamageableBehaviour::position() const { return transform().position(); }

void DamageableBehaviour::TakeDamage(float damageValue, engine::Vector3 damagePoint, const IAlignmentProvider* alignment) {
    HealthChangeInfo info;
    configuration.TakeDamage(damageValue, alignment, info);
    hit.Raise(HitInfo(info, damagePoint));
}

void DamageableBehaviour::OnCreate() {
    configuration.Init();
    configuration.died.Subscribe(this, &DamageableBehaviour::OnConfigurationDied);
}

void DamageableBehaviour::Kill() {
    HealthChangeInfo info;
    configuration.TakeDamage(configuration.currentHealth(), nullptr, info);
}

void DamageableBehaviour::Remove() {
    configuration.SetHealth(0);
    removed.Raise(this);
}

void DamageableBehaviour::OnConfigurationDied(HealthChangeInfo) {
    died.Raise(this);
    Remove();
}

BW_COMPONENT(DamageableBehaviour, "DamageableBehaviour") {
    t.Setting("configuration", &DamageableBehaviour::configuration);
    t.Property("currentHealth", &DamageableBehaviour::currentHealth);
    t.Property("isDead", &DamageableBehaviour::isDead);
    t.Method("Kill", &DamageableBehaviour::KillNow);
}

}  // namespace Core::Health
