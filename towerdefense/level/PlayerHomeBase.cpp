#include "towerdefense/level/PlayerHomeBase.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/HomeBaseAttacker.h"

namespace TowerDefense::Level {

void PlayerHomeBase::OnStart() { configuration.damaged.Subscribe(this, &PlayerHomeBase::OnDamaged); }

void PlayerHomeBase::OnDestroy() {
    configuration.damaged.Unsubscribe(this, &PlayerHomeBase::OnDamaged);
    for (const engine::Ref<Agents::Agent>& agent : m_CurrentAgentsInside)
        if (agent) agent->removed.Unsubscribe(this, &PlayerHomeBase::OnAgentRemoved);
}

void PlayerHomeBase::OnDamaged(Core::Health::HealthChangeInfo) {
    if (attackPfx) attackPfx->Play();
    RandomAudioSource::PlayIfSet(attackSound);
}

void PlayerHomeBase::OnTriggerEnter(engine::Collider& other) {
    auto* attacker = other.GetComponent<Agents::HomeBaseAttacker>();
    if (!attacker || !attacker->agent()) return;
    Agents::Agent* agent = attacker->agent();
    m_CurrentAgentsInside.emplace_back(agent);
    agent->removed.Subscribe(this, &PlayerHomeBase::OnAgentRemoved);
    if (chargePfx) chargePfx->Play();
    RandomAudioSource::PlayIfSet(chargeSound);
}

void PlayerHomeBase::OnTriggerExit(engine::Collider& other) {
    auto* attacker = other.GetComponent<Agents::HomeBaseAttacker>();
    if (!attacker || !attacker->agent()) return;
    RemoveAgent(attacker->agent());
}

void PlayerHomeBase::OnAgentRemoved(Core::Health::DamageableBehaviour* agent) {
    if (agent) agent->removed.Unsubscribe(this, &PlayerHomeBase::OnAgentRemoved);
    RemoveAgent(dynamic_cast<Agents::Agent*>(agent));
}

void PlayerHomeBase::RemoveAgent(Agents::Agent* agent) {
    auto it = std::find_if(m_CurrentAgentsInside.begin(), m_CurrentAgentsInside.end(),
                           [agent](const engine::Ref<Agents::Agent>& a) { return a.get() == agent; });
    if (it == m_CurrentAgentsInside.end()) return;
    m_CurrentAgentsInside.erase(it);
    if (m_CurrentAgentsInside.empty() && chargePfx) chargePfx->Stop();
}

BW_COMPONENT(PlayerHomeBase, "PlayerHomeBase") {
    t.Base<Core::Health::DamageableBehaviour>();
    t.Setting("chargePfx", &PlayerHomeBase::chargePfx);
    t.Setting("chargeSound", &PlayerHomeBase::chargeSound);
    t.Setting("attackPfx", &PlayerHomeBase::attackPfx);
    t.Setting("attackSound", &PlayerHomeBase::attackSound);
    t.Property("agentsInside", &PlayerHomeBase::agentsInside);
}

}  // namespace TowerDefense::Level
