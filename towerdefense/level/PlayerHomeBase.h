#pragma once
// What the enemies walk to: a damageable with a trigger volume that shows attackers charging inside it.
// The damage is dealt by the attacker (HomeBaseAttacker); the home base's death reaches the level manager.
// The attackers inside are held by their life (LifeRef): one removed inside (killed, landed its charge, pooled)
// is counted off at once and dropped at the next update, which stops the charge effect when none is left;
// nothing subscribes to an agent, so an arrival allocates nothing.
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "towerdefense/health/DamageableBehaviour.h"
#include "towerdefense/health/LifeRef.h"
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

    int agentsInside() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void OnDamaged(Core::Health::HealthChangeInfo info);
    void RemoveAgent(Agents::Agent* agent);
    // Drops the attackers whose life ended inside, stopping the charge effect when the last one goes.
    void DropRemovedAgents();

    std::vector<Core::Health::LifeRef<Agents::Agent>> m_CurrentAgentsInside;
};

}  // namespace TowerDefense::Level
