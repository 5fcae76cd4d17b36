#include "towerdefense/towers/AttackAffector.h"

#include "towerdefense/health/Damager.h"
#include "towerdefense/towers/Launcher.h"
#include "towerdefense/towers/SplashDamager.h"

namespace TowerDefense::Towers {

void AttackAffector::Initialize(const Core::Health::IAlignmentProvider* affectorAlignment, int mask) {
    Affector::Initialize(affectorAlignment, mask);
    SetUpTimers();
    if (!towerTargetter) return;
    towerTargetter->ResetTargetter();
    towerTargetter->alignment = affectorAlignment;
    towerTargetter->acquiredTarget.Subscribe(this, &AttackAffector::OnAcquiredTarget);
    towerTargetter->lostTarget.Subscribe(this, &AttackAffector::OnLostTarget);
    m_TrackingEnemy.Reset();
}

void AttackAffector::SetUpTimers() {
    m_FireTimer = 1 / fireRate;
    m_Launcher = engine::Ref<Launcher>(GetComponent<Launcher>());
}

void AttackAffector::OnDestroy() {
    if (!towerTargetter) return;
    towerTargetter->acquiredTarget.Unsubscribe(this, &AttackAffector::OnAcquiredTarget);
    towerTargetter->lostTarget.Unsubscribe(this, &AttackAffector::OnLostTarget);
}

Core::Health::Damager* AttackAffector::damagerProjectile() const {
    return projectile ? projectile->GetComponent<Core::Health::Damager>() : nullptr;
}

float AttackAffector::GetProjectileDamage() const {
    float damage = 0;
    if (const Core::Health::Damager* damager = damagerProjectile()) damage += damager->damage;
    if (projectile)
        if (const auto* splash = projectile->GetComponent<SplashDamager>()) damage += splash->damageAmount;
    return damage;
}

bool AttackAffector::ByDistance(const Core::Health::Targetable& first, const Core::Health::Targetable& second) const {
    const engine::Vector3 centre = epicenter ? epicenter->position() : transform().position();
    return (first.position() - centre).sqrMagnitude() < (second.position() - centre).sqrMagnitude();
}

void AttackAffector::OnUpdate() {
    m_FireTimer -= engine::Time::deltaTime();
    if (m_TrackingEnemy && m_FireTimer <= 0) {
        OnFireTimer();
        FireProjectile();
        m_FireTimer = 1 / fireRate;
    }
}

void AttackAffector::FireProjectile() {
    if (!m_TrackingEnemy || !m_Launcher || !projectile) return;
    if (isMultiAttack) m_Launcher->Launch(towerTargetter->GetAllTargets(), *projectile, projectilePoints);
    else m_Launcher->Launch(m_TrackingEnemy.get(), *projectile, projectilePoints);
    Level::RandomAudioSource::PlayIfSet(randomAudioSource);
}

BW_COMPONENT(AttackAffector, "AttackAffector") {
    t.Base<Affector>();
    t.Setting("projectile", &AttackAffector::projectile);
    t.Setting("projectilePoints", &AttackAffector::projectilePoints);
    t.Setting("epicenter", &AttackAffector::epicenter);
    t.Setting("isMultiAttack", &AttackAffector::isMultiAttack);
    t.Setting("fireRate", &AttackAffector::fireRate);
    t.Setting("randomAudioSource", &AttackAffector::randomAudioSource);
    t.Setting("towerTargetter", &AttackAffector::towerTargetter);
    t.Setting("radiusEffectColor", &AttackAffector::radiusEffectColor);
    t.Property("effectRadius", &AttackAffector::effectRadius);
}

}  // namespace TowerDefense::Towers
