#include "towerdefense/agents/AgentSlower.h"

#include <algorithm>

#include "core/pools/Poolable.h"
#include "towerdefense/agents/Agent.h"

namespace TowerDefense::Agents {

Agent* AgentEffect::LazyLoad() {
    if (!m_Agent) m_Agent = engine::Ref<Agent>(GetComponent<Agent>());
    return m_Agent.get();
}

void AgentSlower::Initialize(float slowFactor, const engine::Ref<engine::GameObject>& slowfxPrefab,
                             engine::Vector3 position, float scale) {
    Agent* agent = LazyLoad();
    if (!agent) return;
    // Subscribed from the first slow until the last one ends: a further slow while slowed (a second frost
    // tower's range) subscribes nothing again.
    const bool firstSlow = m_CurrentEffects.empty();
    m_CurrentEffects.push_back(slowFactor);
    ApplySpeed();
    if (!m_SlowFx && slowfxPrefab) {
        if (engine::GameObject* fx = Core::Utilities::Poolable::TryGetPoolable(*slowfxPrefab)) {
            fx->transform().SetParent(&agent->transform(), false);
            fx->transform().SetLocalPosition(position);
            fx->transform().SetLocalScale(fx->transform().localScale() * scale);
            m_SlowFx = engine::Ref<engine::GameObject>(fx);
        }
    }
    if (firstSlow) agent->removed.Subscribe(this, &AgentSlower::OnAgentRemoved);
}

void AgentSlower::ApplySpeed() {
    Agent* agent = LazyLoad();
    if (!agent || !agent->navMeshNavMeshAgent() || m_CurrentEffects.empty()) return;
    const float slowest = *std::min_element(m_CurrentEffects.begin(), m_CurrentEffects.end());
    agent->navMeshNavMeshAgent()->speed = slowest * agent->originalMovementSpeed();
}

void AgentSlower::RemoveSlow(float slowFactor) {
    auto it = std::find(m_CurrentEffects.begin(), m_CurrentEffects.end(), slowFactor);
    if (it != m_CurrentEffects.end()) m_CurrentEffects.erase(it);
    // Still subscribed while any slow remains, so a removed agent is always restored before it is reused.
    if (m_CurrentEffects.empty()) ResetAgent();
    else ApplySpeed();
}

void AgentSlower::ResetAgent() {
    Agent* agent = LazyLoad();
    if (agent) {
        agent->removed.Unsubscribe(this, &AgentSlower::OnAgentRemoved);
        if (agent->navMeshNavMeshAgent()) agent->navMeshNavMeshAgent()->speed = agent->originalMovementSpeed();
    }
    m_CurrentEffects.clear();
    if (m_SlowFx) {
        m_SlowFx->transform().SetLocalScale({1, 1, 1});
        Core::Utilities::Poolable::TryPool(*m_SlowFx);
        m_SlowFx.Reset();
    }
    engine::World::Current().Destroy(this);
}

void AgentSlower::OnAgentRemoved(Core::Health::DamageableBehaviour*) { ResetAgent(); }

BW_COMPONENT(AgentEffect, "AgentEffect") {}
BW_COMPONENT(AgentSlower, "AgentSlower") { t.Base<AgentEffect>(); }

}  // namespace TowerDefense::Agents
