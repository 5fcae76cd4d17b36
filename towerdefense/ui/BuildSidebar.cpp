/*
 * Fills itself at start with one button per library tower and turns the buttons' events into calls
 * on GameUI. A tap leads to build mode and a drag off a button to drag mode, and both are let
 * through only when GameUI is in its Normal state, since its mode changes throw in any other.
 */
#include "towerdefense/ui/BuildSidebar.h"

#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLibrary.h"
#include "towerdefense/ui/GameUI.h"
#include "towerdefense/ui/TowerSpawnButton.h"

namespace TowerDefense::UI {

void BuildSidebar::OnStart() {
    auto* level = Level::LevelManager::instance();
    if (!level) {
        engine::Log::Error("[UI] No level manager for tower list");
        return;
    }
    if (!level->towerLibrary || !towerSpawnButton) return;
    for (const auto& tower : *level->towerLibrary) {
        engine::GameObject* copy = engine::World::Current().Instantiate(*towerSpawnButton, &transform());
        auto* button = copy->GetComponent<TowerSpawnButton>();
        if (!button) continue;
        button->InitializeButton(tower.get());
        button->buttonTapped.Subscribe(this, &BuildSidebar::OnButtonTapped);
        button->draggedOff.Subscribe(this, &BuildSidebar::OnButtonDraggedOff);
        m_Buttons.emplace_back(button);
    }
}

void BuildSidebar::OnDestroy() {
    // Only buttons that were found are stored, so an empty reference here is a button that has
    // since gone and needs no unsubscribing.
    for (const auto& button : m_Buttons) {
        if (!button) continue;
        button->buttonTapped.Unsubscribe(this, &BuildSidebar::OnButtonTapped);
        button->draggedOff.Unsubscribe(this, &BuildSidebar::OnButtonDraggedOff);
    }
}

void BuildSidebar::OnButtonTapped(Towers::Tower* tower) {
    GameUI* ui = GameUI::instance();
    if (!ui) return;
    // Cancelling brings GameUI back to Normal, so a tap during a placement passes the check below
    // and starts the new tower.
    if (ui->isBuilding()) ui->CancelGhostPlacement();
    // A tap during a pause or after the level ended builds nothing.
    if (ui->state() != GameUIState::Normal) return;
    ui->SetToBuildMode(tower);
}

void BuildSidebar::OnButtonDraggedOff(Towers::Tower* tower) {
    GameUI* ui = GameUI::instance();
    // Unlike a tap, a drag never replaces a placement in progress: it is ignored until that one
    // ends.
    if (!ui || ui->isBuilding() || ui->state() != GameUIState::Normal) return;
    ui->SetToDragMode(tower);
}

void BuildSidebar::StartWaveButtonPressed() {
    if (auto* level = Level::LevelManager::instance()) level->BuildingCompleted();
}

void BuildSidebar::AddCurrency(int amount) {
    // The currency is checked apart from the manager, because a level manager can exist without
    // one.
    if (auto* level = Level::LevelManager::instance(); level && level->currency()) level->currency()->AddCurrency(amount);
}

BW_COMPONENT(BuildSidebar, "BuildSidebar") {
    t.Setting("towerSpawnButton", &BuildSidebar::towerSpawnButton);
    t.Property("buttonCount", &BuildSidebar::buttonCount);
    t.Method("StartWaveButtonPressed", &BuildSidebar::StartWaveButtonPressed);
    t.Method("AddCurrency", &BuildSidebar::AddCurrency);
}

}  // namespace TowerDefense::UI
