/*
 * Keeps a list of the attackers inside the home base's trigger and drives the charge effect from
 * it: each arrival plays it, and it stops when the list becomes empty. Trigger events add and
 * remove entries, and each update clears out attackers whose life ended without leaving. Damage
 * plays its own effect and sound, independent of the list.
 */
#include "towerdefense/level/PlayerHomeBase.h"

#include <algorithm>

#include "core/pools/PoolManager.h"
#include "platform/physics/Collider.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/HomeBaseAttacker.h"

namespace TowerDefense::Level {

// Counts live references rather than taking the list's size, because attackers that ended since
// the last clearing are still listed: 3 entries with 1 ended give 2.
int PlayerHomeBase::agentsInside() const {
    return static_cast<int>(std::count_if(m_CurrentAgentsInside.begin(), m_CurrentAgentsInside.end(),
                                          [](const Core::Health::LifeRef<Agents::Agent>& a) { return static_cast<bool>(a); }));
}

namespace {
constexpr std::size_t k_HomeBaseCrowdReserved = 32;
}

void PlayerHomeBase::OnCreate() {
    DamageableBehaviour::OnCreate();
    // Room for a crowd at the gate from the start, so arrivals are listed without allocating.
    m_CurrentAgentsInside.reserve(k_HomeBaseCrowdReserved);
}

// A smaller reserve never shrinks a vector, so 10 pooled attackers keep the room for 32 made in
// OnCreate, while 50 raise it.
void PlayerHomeBase::OnStart() {
    configuration.damaged.Subscribe(this, &PlayerHomeBase::OnDamaged);
    // And for every attacker the level's pools hold (made when the scene started), all at the gate at once.
    if (auto* pools = Core::Utilities::PoolManager::instance())
        m_CurrentAgentsInside.reserve(static_cast<std::size_t>(pools->CopiesCarrying<Agents::HomeBaseAttacker>()));
}

void PlayerHomeBase::OnDestroy() { configuration.damaged.Unsubscribe(this, &PlayerHomeBase::OnDamaged); }

void PlayerHomeBase::OnUpdate() { DropRemovedAgents(); }

void PlayerHomeBase::OnDamaged(Core::Health::HealthChangeInfo) {
    if (attackPfx) attackPfx->Play();
    RandomAudioSource::PlayIfSet(attackSound);
}

void PlayerHomeBase::OnTriggerEnter(engine::Collider& other) {
    auto* attacker = other.GetComponent<Agents::HomeBaseAttacker>();
    if (!attacker || !attacker->agent()) return;
    DropRemovedAgents();
    m_CurrentAgentsInside.emplace_back(attacker->agent());
    if (chargePfx) chargePfx->Play();
    RandomAudioSource::PlayIfSet(chargeSound);
}

void PlayerHomeBase::OnTriggerExit(engine::Collider& other) {
    auto* attacker = other.GetComponent<Agents::HomeBaseAttacker>();
    if (!attacker || !attacker->agent()) return;
    RemoveAgent(attacker->agent());
}

void PlayerHomeBase::RemoveAgent(Agents::Agent* agent) {
    auto it = std::find_if(m_CurrentAgentsInside.begin(), m_CurrentAgentsInside.end(),
                           [agent](const Core::Health::LifeRef<Agents::Agent>& a) { return a.get() == agent; });
    if (it == m_CurrentAgentsInside.end()) return;
    m_CurrentAgentsInside.erase(it);
    // The rest may all have ended: with A and B listed and B ended, A's exit leaves B, and the
    // call below drops it and stops the effect.
    if (m_CurrentAgentsInside.empty() && chargePfx) chargePfx->Stop();
    else DropRemovedAgents();
}

void PlayerHomeBase::DropRemovedAgents() {
    const std::size_t before = m_CurrentAgentsInside.size();
    std::erase_if(m_CurrentAgentsInside, [](const Core::Health::LifeRef<Agents::Agent>& a) { return a.ended(); });
    // Stops the effect only when this call emptied the list, so updates with nobody inside do not
    // stop it again.
    if (before > 0 && m_CurrentAgentsInside.empty() && chargePfx) chargePfx->Stop();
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
