/*
 * Runs the attack on a blocking tower as a state machine stepped by PathUpdate. On a partial path
 * the targetter is moved to the path's end to look for a tower, and once that tower is in range
 * the agent stops and its affector is switched on. Attacking lasts until m_TargetTower is null,
 * which the tower's removed event brings about; then the agent navigates again.
 */
#include "towerdefense/agents/AttackingAgent.h"

#include "towerdefense/towers/AttackAffector.h"
#include "towerdefense/towers/Targetter.h"
#include "towerdefense/towers/Tower.h"

namespace TowerDefense::Agents {

void AttackingAgent::OnCreate() {
    Agent::OnCreate();
    m_AttackAffector = engine::Ref<Towers::AttackAffector>(GetComponentInChildren<Towers::AttackAffector>(true));
}

void AttackingAgent::Initialize() {
    Agent::Initialize();
    if (!m_AttackAffector) return;
    m_AttackAffector->Initialize(configuration.alignmentProvider());
    m_AttackAffector->SetEnabled(false);
    ReturnTargetterToAgent();
}

void AttackingAgent::PathUpdate() {
    switch (m_State) {
        case State::OnCompletePath: OnCompletePathUpdate(); break;
        case State::OnPartialPath: OnPartialPathUpdate(); break;
        case State::Attacking: AttackingUpdate(); break;
        default: break;
    }
}

void AttackingAgent::OnPartialPathUpdate() {
    if (!isPathBlocked()) {
        m_State = State::OnCompletePath;
        return;
    }
    if (!m_AttackAffector || !m_AttackAffector->towerTargetter) return;
    Towers::Targetter& targetter = *m_AttackAffector->towerTargetter;
    // The search is centred on the path's end instead of the agent, so the targetter stands away
    // from the agent until ReturnTargetterToAgent puts its local position back to zero.
    if (m_NavMeshAgent) targetter.transform().SetPosition(m_NavMeshAgent->pathEndPosition());
    auto* tower = dynamic_cast<Towers::Tower*>(targetter.GetTarget());
    // The target is swapped only when it differs, so the removed subscription is not redone at
    // each update; a null result drops the old target.
    if (tower != m_TargetTower.get()) SetTargetTower(tower);
    if (!m_TargetTower) return;
    const float distance = engine::Vector3::Distance(m_TargetTower->position(), transform().position());
    // The distance runs from the agent, not from the moved targetter. With an effectRadius of 3, a
    // tower 5 away is kept as the target while the agent walks on.
    if (distance < targetter.effectRadius()) {
        if (!m_AttackAffector->enabled()) {
            // The targetter comes back before the affector is enabled, so the attack works from
            // the agent's place and not from the path's end.
            ReturnTargetterToAgent();
            m_AttackAffector->SetEnabled(true);
        }
        m_State = State::Attacking;
        m_IsAttacking = true;
        StopNavigation();
    }
}

void AttackingAgent::AttackingUpdate() {
    if (m_TargetTower) return;
    MoveToNode();
    m_IsAttacking = false;
    if (m_NavMeshAgent) m_NavMeshAgent->isStopped = false;
    if (m_AttackAffector) m_AttackAffector->SetEnabled(false);
    m_State = isPathBlocked() ? State::OnPartialPath : State::OnCompletePath;
    ReturnTargetterToAgent();
}

void AttackingAgent::SetTargetTower(Towers::Tower* tower) {
    // The old tower is unsubscribed before the reference is replaced, so at most the current
    // target has this agent as a listener.
    if (m_TargetTower) m_TargetTower->removed.Unsubscribe(this, &AttackingAgent::OnTargetTowerDestroyed);
    m_TargetTower = engine::Ref<Towers::Tower>(tower);
    if (m_TargetTower) m_TargetTower->removed.Subscribe(this, &AttackingAgent::OnTargetTowerDestroyed);
}

void AttackingAgent::OnTargetTowerDestroyed(Core::Health::DamageableBehaviour* tower) {
    if (!tower || tower != static_cast<Core::Health::DamageableBehaviour*>(m_TargetTower.get())) return;
    m_TargetTower->removed.Unsubscribe(this, &AttackingAgent::OnTargetTowerDestroyed);
    m_TargetTower.Reset();
}

void AttackingAgent::ReturnTargetterToAgent() {
    if (m_AttackAffector && m_AttackAffector->towerTargetter)
        m_AttackAffector->towerTargetter->transform().SetLocalPosition({0, 0, 0});
}

void AttackingAgent::Remove() {
    // An agent already inactive in the hierarchy is left alone, so a repeated call does nothing.
    if (!gameObject().activeInHierarchy()) return;
    Agent::Remove();
    SetTargetTower(nullptr);
    if (m_AttackAffector) m_AttackAffector->SetEnabled(false);
    m_IsAttacking = false;
}

BW_COMPONENT(AttackingAgent, "AttackingAgent") { t.Base<Agent>(); }

}  // namespace TowerDefense::Agents
