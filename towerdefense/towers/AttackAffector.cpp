/*
 * Turns a targetter's events into timed shots. Initialize loads the fire timer, finds the launcher
 * on the same object and makes sure the targetter is listened to. From then on the acquired and
 * lost events set or clear m_TrackingEnemy, and OnUpdate fires once the timer has run out while
 * that reference still holds a target. m_SubscribedTo records which targetter carries the
 * subscriptions, so they can be dropped even after towerTargetter has been pointed elsewhere.
 */
#include "towerdefense/towers/AttackAffector.h"

#include "towerdefense/health/Damager.h"
#include "towerdefense/towers/Launcher.h"
#include "towerdefense/towers/SplashDamager.h"

namespace TowerDefense::Towers {

void AttackAffector::Initialize(const Core::Health::IAlignmentProvider* affectorAlignment, int mask) {
    Affector::Initialize(affectorAlignment, mask);
    SetUpTimers();
    if (!towerTargetter) return;
    if (m_SubscribedTo.get() == towerTargetter.get()) {
        // Listened to since creation, or taken again (a pooled attacker's next life): subscribing afresh on
        // every spawn would allocate the same subscriptions again.
        towerTargetter->ForgetTargets();
    } else {
        ListenToTargetter();
    }
    towerTargetter->alignment = affectorAlignment;
    // A target left from an earlier life must not be fired at, so tracking starts empty until the
    // targetter reports a new one.
    m_TrackingEnemy.Reset();
}

void AttackAffector::OnCreate() {
    // A pooled attacker made at scene start subscribes then, not on its first spawn mid-battle.
    if (towerTargetter) ListenToTargetter();
}

void AttackAffector::ListenToTargetter() {
    StopListening();
    // The reset drops the targetter's listeners, so it has to come before the two subscriptions or
    // it would remove them as well.
    towerTargetter->ResetTargetter();
    towerTargetter->acquiredTarget.Subscribe(this, &AttackAffector::OnAcquiredTarget);
    towerTargetter->lostTarget.Subscribe(this, &AttackAffector::OnLostTarget);
    m_SubscribedTo = towerTargetter;
}

void AttackAffector::SetUpTimers() {
    // The interval in seconds is the inverse of the rate: a fireRate of 2 gives 0.5. The first
    // shot after Initialize therefore waits a full interval.
    m_FireTimer = 1 / fireRate;
    m_Launcher = engine::Ref<Launcher>(GetComponent<Launcher>());
}

void AttackAffector::OnDestroy() { StopListening(); }

void AttackAffector::StopListening() {
    if (Targetter* old = m_SubscribedTo.get()) {
        old->acquiredTarget.Unsubscribe(this, &AttackAffector::OnAcquiredTarget);
        old->lostTarget.Unsubscribe(this, &AttackAffector::OnLostTarget);
    }
    m_SubscribedTo.Reset();
}

Core::Health::Damager* AttackAffector::damagerProjectile() const {
    return projectile ? projectile->GetComponent<Core::Health::Damager>() : nullptr;
}

// Adds direct and splash damage, since a projectile may carry either or both: 10 direct and 4
// splash give 14. Without a projectile the answer is 0.
float AttackAffector::GetProjectileDamage() const {
    float damage = 0;
    if (const Core::Health::Damager* damager = damagerProjectile()) damage += damager->damage;
    if (projectile)
        if (const auto* splash = projectile->GetComponent<SplashDamager>()) damage += splash->damageAmount;
    return damage;
}

bool AttackAffector::ByDistance(const Core::Health::Targetable& first, const Core::Health::Targetable& second) const {
    const engine::Vector3 centre = epicenter ? epicenter->position() : transform().position();
    // Squared lengths order the same way as lengths and need no square root. Equal distances
    // compare false both ways, as a sort predicate requires.
    return (first.position() - centre).sqrMagnitude() < (second.position() - centre).sqrMagnitude();
}

void AttackAffector::OnUpdate() {
    // The timer keeps falling while there is no target, so an enemy acquired after a lull is fired
    // at without a further wait.
    m_FireTimer -= engine::Time::deltaTime();
    if (m_TrackingEnemy && m_FireTimer <= 0) {
        OnFireTimer();
        FireProjectile();
        // Restarts from a full interval and drops any overshoot: at a fireRate of 2, a timer that
        // reached -0.1 is set to 0.5, not 0.4.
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
