#pragma once
// The numbers of one tower level as texts: name, description, damage per second, level, health, footprint,
// upgrade cost and sell price (each text optional). The texts are composed into buffers kept with the display,
// so showing a tower allocates nothing.
#include "core/utilities/LabelLine.h"
#include "platform/engine/Engine.h"

namespace engine {
class Text;
}
namespace TowerDefense::Towers {
class Tower;
}

namespace TowerDefense::UI {

class TowerInfoDisplay : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::Text> towerName;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> dps;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> health;
    engine::Ref<engine::Text> dimensions;
    engine::Ref<engine::Text> upgradeCost;
    engine::Ref<engine::Text> sellPrice;

    void Show(Towers::Tower* tower);
    // Nothing when levelOfTower is not below the tower's number of levels.
    void Show(Towers::Tower* tower, int levelOfTower);

    void OnCreate() override;

private:
    Core::Utilities::LabelLine m_Name, m_Description, m_Dps, m_Level, m_Health, m_Dimensions, m_UpgradeCost,
        m_SellPrice;
};

}  // namespace TowerDefense::UI
