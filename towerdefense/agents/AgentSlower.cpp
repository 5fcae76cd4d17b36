/*
 * Slows an agent while one or more slow factors apply to it. Initialize adds a factor and
 * RemoveSlow takes one away; after each, the speed is worked out afresh from the agent's original
 * speed, so slows neither multiply nor leave a remainder. When the last factor goes, or the agent
 * is removed, ResetAgent restores the speed and pools the shared effect object.
 */
#include "towerdefense/agents/AgentSlower.h"

#include <algorithm>

#include "core/pools/Poolable.h"
#include "towerdefense/agents/Agent.h"

namespace TowerDefense::Agents {

Agent* AgentEffect::LazyLoad() {
    if (!m_Agent) m_Agent = engine::Ref<Agent>(GetComponent<Agent>());
    return m_Agent.get();
}

void AgentSlower::ReserveStorage() {
    // Room for the slows of several frost towers whose ranges overlap.
    constexpr std::size_t k_slowsReserved = 4;
    m_CurrentEffects.reserve(k_slowsReserved);
    // The effect object joins the agent's children while a slow applies.
    if (Agent* agent = LazyLoad(); agent && !m_SlowFx)
        agent->transform().ReserveChildren(agent->transform().childCount() + 1);
}

void AgentSlower::OnCreate() {
    AgentEffect::OnCreate();
    ReserveStorage();
    // Listens to the agent's removals for as long as both live (a removal while unslowed does nothing), so a
    // slow subscribes nothing.
    if (Agent* agent = LazyLoad()) agent->removed.Subscribe(this, &AgentSlower::OnAgentRemoved);
}

void AgentSlower::OnDestroy() {
    // Uses the stored reference and not LazyLoad, so nothing is looked up during destruction.
    if (Agent* agent = m_Agent.get()) agent->removed.Unsubscribe(this, &AgentSlower::OnAgentRemoved);
}

void AgentSlower::Initialize(float slowFactor, const engine::Ref<engine::GameObject>& slowfxPrefab,
                             engine::Vector3 position, float scale) {
    Agent* agent = LazyLoad();
    if (!agent) return;
    const bool firstSlow = m_CurrentEffects.empty();
    if (firstSlow) SetEnabled(true);
    m_CurrentEffects.push_back(slowFactor);
    ApplySpeed();
    // One effect object serves all slows: a second slow adds its factor but no second effect.
    if (!m_SlowFx && slowfxPrefab) {
        if (engine::GameObject* fx = Core::Utilities::Poolable::TryGetPoolable(*slowfxPrefab)) {
            fx->transform().SetParent(&agent->transform(), false);
            fx->transform().SetLocalPosition(position);
            fx->transform().SetLocalScale(fx->transform().localScale() * scale);
            m_SlowFx = engine::Ref<engine::GameObject>(fx);
        }
    }
}

void AgentSlower::ApplySpeed() {
    Agent* agent = LazyLoad();
    if (!agent || !agent->navMeshNavMeshAgent() || m_CurrentEffects.empty()) return;
    // The strongest slow wins: factors 0.5 and 0.8 on an original speed of 4 give 2, and once 0.5
    // is removed, 3.2.
    const float slowest = *std::min_element(m_CurrentEffects.begin(), m_CurrentEffects.end());
    agent->navMeshNavMeshAgent()->speed = slowest * agent->originalMovementSpeed();
}

void AgentSlower::RemoveSlow(float slowFactor) {
    // Matches by exact value and erases a single entry, so callers must pass the same factor they
    // added, and two equal slows need two removals.
    auto it = std::find(m_CurrentEffects.begin(), m_CurrentEffects.end(), slowFactor);
    if (it != m_CurrentEffects.end()) m_CurrentEffects.erase(it);
    if (m_CurrentEffects.empty()) ResetAgent();
    else ApplySpeed();
}

void AgentSlower::ResetAgent() {
    Agent* agent = LazyLoad();
    if (agent && agent->navMeshNavMeshAgent()) agent->navMeshNavMeshAgent()->speed = agent->originalMovementSpeed();
    m_CurrentEffects.clear();
    if (m_SlowFx) {
        // Undoes the scaling done in Initialize, which multiplies the current scale; otherwise a
        // reused effect would grow or shrink with each use.
        m_SlowFx->transform().SetLocalScale({1, 1, 1});
        Core::Utilities::Poolable::TryPool(*m_SlowFx);
        m_SlowFx.Reset();
    }
    SetEnabled(false);
}

void AgentSlower::OnAgentRemoved(Core::Health::DamageableBehaviour*) {
    // Without this an agent removed while slowed would go back to its pool with a reduced speed
    // and the effect still attached.
    if (slowing()) ResetAgent();
}

BW_COMPONENT(AgentEffect, "AgentEffect") {}
BW_COMPONENT(AgentSlower, "AgentSlower") {
    t.Base<AgentEffect>();
    t.Property("slowing", &AgentSlower::slowing);
}

}  // namespace TowerDefense::Agents
