#pragma once
// What the enemies walk to: a damageable with a trigger volume that shows attackers charging inside it.
// The damage is dealt by the attacker (HomeBaseAttacker); the home base's death reaches the level manager.
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "towerdefense/health/DamageableBehaviour.h"
#include "towerdefense/level/RandomAudioSource.h"

namespace TowerDefense::Agents {
class Agent;
}

namespace TowerDefense::Level {

class PlayerHomeBase : public Core::Health::DamageableBehaviour {
public:
    engine::Ref<engine::ParticleSystem> chargePfx;
    engine::Ref<RandomAudioSource> chargeSound;
    engine::Ref<engine::ParticleSystem> attackPfx;
    engine::Ref<RandomAudioSource> attackSound;

    int agentsInside() const { return static_cast<int>(m_CurrentAgentsInside.size()); }

    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void OnDamaged(Core::Health::HealthChangeInfo info);
    void OnAgentRemoved(Core::Health::DamageableBehaviour* agent);
    void RemoveAgent(Agents::Agent* agent);

    std::vector<engine::Ref<Agents::Agent>> m_CurrentAgentsInside;
};

}  // namespace TowerDefense::Level
