#pragma once
// Effects attached to an agent at run time. AgentSlower holds the active slow factors: the agent moves at the
// smallest factor times its unslowed speed, with one effect object shown however many slows apply; when the
// last slow is lifted (or the agent is removed) the speed is restored and the component removes itself.
#include <vector>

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

class AgentSlower : public AgentEffect {
public:
    void Initialize(float slowFactor, const engine::Ref<engine::GameObject>& slowfxPrefab, engine::Vector3 position,
                    float scale);
    void RemoveSlow(float slowFactor);
    const std::vector<float>& currentEffects() const { return m_CurrentEffects; }

protected:
    void ResetAgent();
    void OnAgentRemoved(Core::Health::DamageableBehaviour* agent);
    void ApplySpeed();

    engine::Ref<engine::GameObject> m_SlowFx;
    std::vector<float> m_CurrentEffects;
};

}  // namespace TowerDefense::Agents
