#include "towerdefense/ui/TowerInfoDisplay.h"

#include "core/utilities/TextFormat.h"
#include "platform/ui/Text.h"
#include "towerdefense/towers/Tower.h"

namespace TowerDefense::UI {

using Core::Utilities::FormatText;
using Core::Utilities::NumberText;

void TowerInfoDisplay::Show(Towers::Tower* tower) {
    if (tower) Show(tower, tower->currentLevel());
}

void TowerInfoDisplay::Show(Towers::Tower* tower, int levelOfTower) {
    if (!tower || levelOfTower < 0 || levelOfTower >= static_cast<int>(tower->levels.size())) return;
    Towers::TowerLevel* shown = tower->levels[static_cast<std::size_t>(levelOfTower)].get();
    if (!shown) return;
    auto set = [](const engine::Ref<engine::Text>& text, const std::string& value) {
        if (text) text->text = value;
    };
    set(towerName, tower->towerName);
    set(description, shown->description());
    set(dps, Core::Utilities::FixedText(shown->GetTowerDps(), 2));
    set(health, FormatText("{0}/{1}", {NumberText(tower->currentHealth()), NumberText(shown->maxHealth())}));
    set(level, std::to_string(levelOfTower + 1));
    set(dimensions, FormatText("{0}, {1}", {std::to_string(tower->dimensions.x), std::to_string(tower->dimensions.y)}));
    if (levelOfTower + 1 < static_cast<int>(tower->levels.size()))
        if (Towers::TowerLevel* next = tower->levels[static_cast<std::size_t>(levelOfTower + 1)].get())
            set(upgradeCost, std::to_string(next->cost()));
    set(sellPrice, std::to_string(tower->GetSellLevel(levelOfTower)));
}

BW_COMPONENT(TowerInfoDisplay, "TowerInfoDisplay") {
    t.Setting("towerName", &TowerInfoDisplay::towerName);
    t.Setting("description", &TowerInfoDisplay::description);
    t.Setting("dps", &TowerInfoDisplay::dps);
    t.Setting("level", &TowerInfoDisplay::level);
    t.Setting("health", &TowerInfoDisplay::health);
    t.Setting("dimensions", &TowerInfoDisplay::dimensions);
    t.Setting("upgradeCost", &TowerInfoDisplay::upgradeCost);
    t.Setting("sellPrice", &TowerInfoDisplay::sellPrice);
}

}  // namespace TowerDefense::UI
