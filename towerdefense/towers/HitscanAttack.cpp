/*
 * Runs a delayed strike: AttackEnemy stores the enemy and restarts the timer, OnUpdate ticks it,
 * and DealDamage lands the hit. The timer's callback does no more than set m_Elapsed, which
 * OnUpdate reads after ticking.
 */
#include "towerdefense/towers/HitscanAttack.h"

#include "core/pools/Poolable.h"

namespace TowerDefense::Towers {

void HitscanAttack::OnCreate() {
    m_Damager = engine::Ref<Core::Health::Damager>(GetComponent<Core::Health::Damager>());
    m_Timer = std::make_unique<Core::Utilities::Timer>(delay, [this] { m_Elapsed = true; });
}

void HitscanAttack::AttackEnemy(engine::Vector3 origin, Core::Health::Targetable* enemy) {
    m_Enemy = Core::Health::LifeRef<Core::Health::Targetable>(enemy);
    m_Origin = origin;
    if (m_Timer) m_Timer->Reset();
    m_PauseTimer = false;
    m_LaunchFrame = engine::Time::frameCount();
    m_LaunchFrameTime = engine::Time::deltaTime();
    m_LaunchFrameCounted = false;
}

void HitscanAttack::OnUpdate() {
    if (m_PauseTimer || !m_Timer) return;
    m_Elapsed = false;
    if (!m_LaunchFrameCounted) {
        m_LaunchFrameCounted = true;
        // Launched after this update had run in the launch frame: that frame is counted now.
        if (engine::Time::frameCount() != m_LaunchFrame) {
            // With a delay of 0.1, a launch frame of 0.06 and a next frame of 0.05, the two ticks
            // add up to 0.11, so the hit lands in this update.
            m_Timer->Tick(m_LaunchFrameTime);
            if (m_Elapsed) {
                DealDamage();
                return;
            }
        }
    }
    m_Timer->Tick(engine::Time::deltaTime());
    if (m_Elapsed) DealDamage();
}

void HitscanAttack::DealDamage() {
    // Comes before the enemy check so that the strike's object goes back even when its enemy has
    // been removed meanwhile.
    Core::Utilities::Poolable::TryPool(gameObject());
    if (!m_Enemy) return;
    Core::Health::Targetable& enemy = *m_Enemy;
    if (m_Damager) {
        Core::Health::Damager::SpawnParticles(m_Damager->collisionParticles, enemy.position());
        enemy.TakeDamage(m_Damager->damage, enemy.position(), m_Damager->alignmentProvider());
    }
    // Holds the timer still until AttackEnemy launches this object again.
    m_PauseTimer = true;
}

BW_COMPONENT(HitscanAttack, "HitscanAttack") { t.Setting("delay", &HitscanAttack::delay); }

}  // namespace TowerDefense::Towers
