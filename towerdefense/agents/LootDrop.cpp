#include "towerdefense/agents/LootDrop.h"

#include "towerdefense/level/LevelManager.h"

namespace TowerDefense::Agents {

void LootDrop::OnEnable() {
    if (!m_DamageableBehaviour)
        m_DamageableBehaviour = engine::Ref<Core::Health::DamageableBehaviour>(GetComponent<Core::Health::DamageableBehaviour>());
    if (m_DamageableBehaviour) m_DamageableBehaviour->configuration.died.Subscribe(this, &LootDrop::OnDeath);
}

void LootDrop::OnDisable() {
    if (m_DamageableBehaviour) m_DamageableBehaviour->configuration.died.Unsubscribe(this, &LootDrop::OnDeath);
}

void LootDrop::OnDeath(Core::Health::HealthChangeInfo info) {
    if (m_DamageableBehaviour) m_DamageableBehaviour->configuration.died.Unsubscribe(this, &LootDrop::OnDeath);
    if (!info.damageAlignment || !m_DamageableBehaviour) return;
    if (!info.damageAlignment->CanHarm(m_DamageableBehaviour->alignmentProvider())) return;
    auto* level = Level::LevelManager::instance();
    if (!level || lootDropped == 0 || !level->currency()) return;
    level->currency()->AddCurrency(lootDropped);
}

BW_COMPONENT(LootDrop, "LootDrop") { t.Setting("lootDropped", &LootDrop::lootDropped); }

}  // namespace TowerDefense::Agents
