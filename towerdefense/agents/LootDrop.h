#pragma once
// Pays lootDropped into the level currency when its enemy is killed by something that may harm it (tower fire);
// an enemy removed without dying, or killed by a source without alignment, pays nothing.
#include "towerdefense/health/DamageableBehaviour.h"

namespace TowerDefense::Agents {

class LootDrop : public engine::Component {
public:
    int lootDropped = 1;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDeath(Core::Health::HealthChangeInfo info);

    engine::Ref<Core::Health::DamageableBehaviour> m_DamageableBehaviour;
    bool m_Subscribed = false;
    bool m_Armed = false;  // from each enable until the death it pays for, or the disable
};

}  // namespace TowerDefense::Agents
