#include "towerdefense/agents/LootDrop.h"

#include "towerdefense/level/LevelManager.h"

namespace TowerDefense::Agents {

// One subscription for the component's whole life, armed at each enable: subscribing at every spawn of a pooled
// enemy would allocate.
void LootDrop::OnEnable() {
    if (!m_DamageableBehaviour)
        m_DamageableBehaviour = engine::Ref<Core::Health::DamageableBehaviour>(GetComponent<Core::Health::DamageableBehaviour>());
    if (m_DamageableBehaviour && !m_Subscribed) {
        m_DamageableBehaviour->configuration.died.Subscribe(this, &LootDrop::OnDeath);
        m_Subscribed = true;
    }
    m_Armed = true;
}

void LootDrop::OnDisable() { m_Armed = false; }

void LootDrop::OnDeath(Core::Health::HealthChangeInfo info) {
    if (!m_Armed) return;
    m_Armed = false;  // pays at most once per spawn
    if (!info.damageAlignment || !m_DamageableBehaviour) return;
    if (!info.damageAlignment->CanHarm(m_DamageableBehaviour->alignmentProvider())) return;
    auto* level = Level::LevelManager::instance();
    if (!level || lootDropped == 0 || !level->currency()) return;
    level->currency()->AddCurrency(lootDropped);
}

BW_COMPONENT(LootDrop, "LootDrop") { t.Setting("lootDropped", &LootDrop::lootDropped); }

}  // namespace TowerDefense::Agents
