#pragma once
// A hit that lands `delay` seconds (at least 0.1) after its launch wherever the enemy then is: it returns its
// object to the pool, shows the damager's impact particles on the enemy and deals the damager's damage.
// The delay counts the frame of the launch whether the strike's update comes after its tower's in that frame or
// before it (then the next update makes up for it): when it lands does not depend on the order the pooled
// strikes were made in (a pool made at scene start, or on first use mid-battle).
#include <cstdint>
#include <memory>

#include "core/utilities/Timer.h"
#include "towerdefense/health/Damager.h"
#include "towerdefense/health/LifeRef.h"
#include "towerdefense/health/Targetable.h"

namespace TowerDefense::Towers {

class HitscanAttack : public engine::Component {
public:
    float delay = 0;

    void AttackEnemy(engine::Vector3 origin, Core::Health::Targetable* enemy);
    void OnCreate() override;
    void OnUpdate() override;

protected:
    void DealDamage();

    std::unique_ptr<Core::Utilities::Timer> m_Timer;
    Core::Health::LifeRef<Core::Health::Targetable> m_Enemy;  // a removed enemy is not hit (nor its pooled successor)
    engine::Ref<Core::Health::Damager> m_Damager;
    engine::Vector3 m_Origin;
    bool m_PauseTimer = false;
    bool m_Elapsed = false;
    std::uint64_t m_LaunchFrame = 0;
    float m_LaunchFrameTime = 0;  // the launch frame's delta, still to count when that frame's update came first
    bool m_LaunchFrameCounted = true;
};

}  // namespace TowerDefense::Towers
