#pragma once
// Makes an agent that reached its last node charge for homeBaseAttackChargeTime, then damage the home base on
// that node with its Damager and remove itself. An agent that dies while charging deals nothing. Its charge
// timer lives in the component, so a charge allocates nothing.

#include "core/utilities/Timer.h"
#include "towerdefense/health/DamageableBehaviour.h"

namespace TowerDefense::Agents {

class Agent;
class Node;

class HomeBaseAttacker : public engine::Component {
public:
    float homeBaseAttackChargeTime = 0.5f;

    Agent* agent() const { return m_Agent.get(); }
    bool isCharging() const { return m_IsChargingHomeBaseAttack; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void OnDestinationReached(Node* node);
    void OnDied(Core::Health::DamageableBehaviour* damageable);
    void AttackHomeBase();

    // Set to the charge time at each charge; only ticked while charging.
    Core::Utilities::Timer m_HomeBaseAttackTimer{homeBaseAttackChargeTime, [this] { m_AttackDue = true; }};
    bool m_IsChargingHomeBaseAttack = false;
    bool m_AttackDue = false;
    engine::Ref<Core::Health::DamageableBehaviour> m_FinalDestinationDamageableBehaviour;
    engine::Ref<Agent> m_Agent;
};

}  // namespace TowerDefense::Agents
