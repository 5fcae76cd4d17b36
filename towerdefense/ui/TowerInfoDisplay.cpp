/*
 * Fills a set of labels from one tower and one of its levels. Buffers are reserved on creation,
 * and each Show call then rewrites the labels from the tower's present values. Nothing is
 * subscribed to, so the labels change only when Show is called again.
 */
#include "towerdefense/ui/TowerInfoDisplay.h"

#include "platform/ui/Text.h"
#include "towerdefense/towers/Tower.h"

namespace TowerDefense::UI {

using Core::Utilities::LabelLine;

namespace {
// Room kept in each text: the longest a level's texts run to, with a margin.
constexpr std::size_t k_TowerInfoTextRoom = 128;
}  // namespace

void TowerInfoDisplay::OnCreate() {
    m_Name.Reserve(k_TowerInfoTextRoom, towerName.get());
    m_Description.Reserve(k_TowerInfoTextRoom, description.get());
    m_Dps.Reserve(k_TowerInfoTextRoom, dps.get());
    m_Level.Reserve(k_TowerInfoTextRoom, level.get());
    m_Health.Reserve(k_TowerInfoTextRoom, health.get());
    m_Dimensions.Reserve(k_TowerInfoTextRoom, dimensions.get());
    m_UpgradeCost.Reserve(k_TowerInfoTextRoom, upgradeCost.get());
    m_SellPrice.Reserve(k_TowerInfoTextRoom, sellPrice.get());
}

void TowerInfoDisplay::Show(Towers::Tower* tower) {
    // A null tower leaves the labels as they are.
    if (tower) Show(tower, tower->currentLevel());
}

void TowerInfoDisplay::Show(Towers::Tower* tower, int levelOfTower) {
    // The index counts from 0. Negative values are refused before the cast to an unsigned type,
    // which would turn them into huge indices.
    if (!tower || levelOfTower < 0 || levelOfTower >= static_cast<int>(tower->levels.size())) return;
    Towers::TowerLevel* shown = tower->levels[static_cast<std::size_t>(levelOfTower)].get();
    if (!shown) return;
    m_Name.Show(towerName.get(), tower->towerName);
    m_Description.Show(description.get(), shown->description());
    m_Dps.Show(dps.get(), LabelLine::Fixed{shown->GetTowerDps(), 2});
    // The current health is the tower's own, while the maximum comes from the level being shown,
    // which need not be the tower's current one.
    m_Health.Show(health.get(), LabelLine::Number{tower->currentHealth()}, '/', LabelLine::Number{static_cast<double>(shown->maxHealth())});
    // Shown counting from 1, so index 0 reads as level 1.
    m_Level.Show(level.get(), levelOfTower + 1);
    m_Dimensions.Show(dimensions.get(), tower->dimensions.x, ", ", tower->dimensions.y);
    // The upgrade price is the cost of the following level: with 3 levels, index 1 shows the cost
    // of index 2.
    if (levelOfTower + 1 < static_cast<int>(tower->levels.size()))
        if (Towers::TowerLevel* next = tower->levels[static_cast<std::size_t>(levelOfTower + 1)].get())
            m_UpgradeCost.Show(upgradeCost.get(), next->cost());
    m_SellPrice.Show(sellPrice.get(), tower->GetSellLevel(levelOfTower));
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
