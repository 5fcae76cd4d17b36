/*
 * Turns an agent's arrival at its last node into a delayed hit. destinationReached starts the
 * charge and switches the update hook on; OnUpdate ticks the timer, and once that has set
 * m_AttackDue the same update deals the damage and removes the agent. The died event cancels the
 * charge, and both endings switch the hook off again.
 */
#include "towerdefense/agents/HomeBaseAttacker.h"

#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/Node.h"
#include "towerdefense/health/Damager.h"

namespace TowerDefense::Agents {

void HomeBaseAttacker::OnCreate() {
    // Off the update walk except while charging.
    SetHookActive(engine::k_HookUpdate, false);
    m_Agent = engine::Ref<Agent>(GetComponent<Agent>());
    if (!m_Agent) return;
    m_Agent->destinationReached.Subscribe(this, &HomeBaseAttacker::OnDestinationReached);
    m_Agent->died.Subscribe(this, &HomeBaseAttacker::OnDied);
}

void HomeBaseAttacker::OnDestroy() {
    if (!m_Agent) return;
    m_Agent->destinationReached.Unsubscribe(this, &HomeBaseAttacker::OnDestinationReached);
    m_Agent->died.Unsubscribe(this, &HomeBaseAttacker::OnDied);
}

void HomeBaseAttacker::OnDestinationReached(Node* node) {
    // With no node, or a node without a DamageableBehaviour, the target is null: the charge still
    // runs and the agent is still removed, but no damage is dealt.
    m_FinalDestinationDamageableBehaviour =
        engine::Ref<Core::Health::DamageableBehaviour>(node ? node->GetComponent<Core::Health::DamageableBehaviour>() : nullptr);
    // The timer member was built with the default charge time of 0.5, so the configured value has
    // to be handed over here.
    m_HomeBaseAttackTimer.SetTime(homeBaseAttackChargeTime);
    m_HomeBaseAttackTimer.Reset();
    m_AttackDue = false;
    m_IsChargingHomeBaseAttack = true;
    SetHookActive(engine::k_HookUpdate, true);
}

void HomeBaseAttacker::OnUpdate() {
    if (!m_IsChargingHomeBaseAttack) return;
    m_HomeBaseAttackTimer.Tick(engine::Time::deltaTime());
    // The timer's callback only sets the flag, so the attack and the agent's removal run after
    // Tick has returned.
    if (m_AttackDue) AttackHomeBase();
}

void HomeBaseAttacker::AttackHomeBase() {
    // The charge is closed before Remove is called, so anything the removal sets off finds it
    // already over.
    m_IsChargingHomeBaseAttack = false;
    m_AttackDue = false;
    SetHookActive(engine::k_HookUpdate, false);
    if (!m_Agent) return;
    if (auto* damager = GetComponent<Core::Health::Damager>(); damager && m_FinalDestinationDamageableBehaviour)
        m_FinalDestinationDamageableBehaviour->TakeDamage(damager->damage, transform().position(),
                                                          m_Agent->alignmentProvider());
    m_Agent->Remove();
}

void HomeBaseAttacker::OnDied(Core::Health::DamageableBehaviour*) {
    m_IsChargingHomeBaseAttack = false;
    m_AttackDue = false;
    SetHookActive(engine::k_HookUpdate, false);
}

BW_COMPONENT(HomeBaseAttacker, "HomeBaseAttacker") {
    t.Setting("homeBaseAttackChargeTime", &HomeBaseAttacker::homeBaseAttackChargeTime);
    t.Property("isCharging", &HomeBaseAttacker::isCharging);
}

}  // namespace TowerDefense::Agents
