#pragma once
// Effects on an agent. AgentSlower holds the active slow factors: the agent moves at the smallest factor times
// its unslowed speed, with one effect object shown however many slows apply; when the last slow is lifted (or the
// agent is removed) the speed is restored and the component switches itself off. Enemy templates carry it
// switched off, so a slow adds no component: it keeps room for its factors and for its effect under the agent
// from when it is made, and a slow allocates nothing. A slow affector adds one to an agent made without it.
// `slowing()` tells whether any slow applies.
#include <vector>

#include "platform/engine/ReservesStorage.h"
#include "towerdefense/health/DamageableBehaviour.h"

namespace TowerDefense::Agents {

class Agent;

class AgentEffect : public engine::Component {
public:
    void OnCreate() override { LazyLoad(); }

protected:
    Agent* LazyLoad();
    engine::Ref<Agent> m_Agent;
};

class AgentSlower : public AgentEffect, public engine::ReservesStorage {
public:
    void OnCreate() override;
    // Room for the slows of overlapping ranges and for the effect object among the agent's children.
    void ReserveStorage() override;
    void OnDestroy() override;
    void Initialize(float slowFactor, const engine::Ref<engine::GameObject>& slowfxPrefab, engine::Vector3 position,
                    float scale);
    void RemoveSlow(float slowFactor);
    const std::vector<float>& currentEffects() const { return m_CurrentEffects; }
    bool slowing() const { return !m_CurrentEffects.empty(); }

protected:
    void ResetAgent();
    void OnAgentRemoved(Core::Health::DamageableBehaviour* agent);
    void ApplySpeed();

    engine::Ref<engine::GameObject> m_SlowFx;
    std::vector<float> m_CurrentEffects;
};

}  // namespace TowerDefense::Agents
