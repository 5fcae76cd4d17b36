/*
 * Turns mouse and keyboard input into calls on the GameUI, whose state decides what each input
 * means. Mouse events arrive through subscriptions to the input controller, made on enable and
 * dropped on disable, while keys are polled each frame and only when this scheme is the active
 * one. The Escape and tap-selection rules are free functions, so the touch scheme uses them as
 * well.
 */
#include "towerdefense/ui/TowerDefenseKeyboardMouseInput.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "towerdefense/input/InputController.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLibrary.h"
#include "towerdefense/ui/GameUI.h"

namespace TowerDefense::UI {

using Input::InputController;

void HandleEscapeKey(GameUI& ui, bool cancelWhileDragging) {
    // The key that just paused or unpaused (in the pause menu) acts once.
    if (ui.lastStateChangeFrame() == engine::Time::frameCount()) return;
    const GameUIState state = ui.state();
    // When a ghost is being dragged and cancelWhileDragging is false, no branch matches and the
    // key does nothing.
    if (state == GameUIState::Building || (cancelWhileDragging && state == GameUIState::BuildingWithDrag)) {
        ui.CancelGhostPlacement();
    } else if (state == GameUIState::Normal) {
        if (ui.isTowerSelected()) ui.DeselectTower();
        else ui.SetState(GameUIState::Paused);
    }
}

void SelectOrDeselectAt(GameUI& ui, Input::PointerInfo& pointer) {
    // Kept for comparison after the attempt: with tower A selected, a tap that selects B leaves B
    // selected, while a tap that leaves A in place drops it. With nothing selected before, there
    // is nothing to drop.
    Towers::Tower* before = ui.selectedTower();
    ui.TrySelectTower(pointer);
    // A tap on empty ground, or on the selected tower again, closes its panel.
    if (before && ui.selectedTower() == before) ui.DeselectTower();
}

void TowerDefenseKeyboardMouseInput::OnEnable() {
    KeyboardMouseInputScheme::OnEnable();
    // A GameUI on the same object wins over the shared instance.
    m_GameUI = GetComponent<GameUI>();
    if (!m_GameUI) m_GameUI = GameUI::instance();
    if (!InputController::instanceExists()) return;
    InputController::instance()->tapped.Subscribe(this, &TowerDefenseKeyboardMouseInput::OnTap);
    InputController::instance()->mouseMoved.Subscribe(this, &TowerDefenseKeyboardMouseInput::OnMouseMoved);
}

void TowerDefenseKeyboardMouseInput::OnDisable() {
    KeyboardMouseInputScheme::OnDisable();
    if (!InputController::instanceExists()) return;
    InputController::instance()->tapped.Unsubscribe(this, &TowerDefenseKeyboardMouseInput::OnTap);
    InputController::instance()->mouseMoved.Unsubscribe(this, &TowerDefenseKeyboardMouseInput::OnMouseMoved);
}

void TowerDefenseKeyboardMouseInput::OnMouseMoved(Input::PointerInfo& pointer) {
    // The event passes a base reference; the cast lets through only the mouse cursor, so other
    // pointers do not move the ghost here.
    if (!dynamic_cast<Input::MouseCursorInfo*>(&pointer) || !m_GameUI || !m_GameUI->isBuilding()) return;
    m_GameUI->TryMoveGhost(pointer, false);
}

void TowerDefenseKeyboardMouseInput::OnTap(Input::PointerActionInfo& pointer) {
    auto* button = dynamic_cast<Input::MouseButtonInfo*>(&pointer);
    if (!button || pointer.startedOverUI || !m_GameUI) return;
    if (m_GameUI->isBuilding()) {
        if (button->mouseButtonId == 0) m_GameUI->TryPlaceTower(pointer);
        else m_GameUI->CancelGhostPlacement();
    } else if (m_GameUI->state() == GameUIState::Normal && button->mouseButtonId == 0) {
        SelectOrDeselectAt(*m_GameUI, pointer);
    }
}

void TowerDefenseKeyboardMouseInput::OnUpdate() {
    KeyboardMouseInputScheme::OnUpdate();
    if (!m_GameUI || !isActiveScheme()) return;
    if (engine::Input::GetKeyDown("Escape")) HandleEscapeKey(*m_GameUI, true);
    NumberKeys();
}

void TowerDefenseKeyboardMouseInput::NumberKeys() {
    auto* level = Level::LevelManager::instance();
    if (!level || !level->towerLibrary || !level->currency()) return;
    const int n = level->towerLibrary->Count();
    int picked = -1;
    // Key 1 is library index 0, and the first key found down wins. With 4 towers only keys 1 to 4
    // are looked at; key 0 stands for index 9 and needs at least 10 towers.
    for (int key = 1; key <= std::min(n, 9) && picked < 0; ++key)
        if (engine::Input::GetKeyDown(std::to_string(key))) picked = key - 1;
    if (picked < 0 && n >= 10 && engine::Input::GetKeyDown("0")) picked = 9;
    if (picked < 0) return;
    Towers::Tower* tower = (*level->towerLibrary)[picked];
    // Checked before the current placement is cancelled, so a key for a tower that costs too much
    // leaves the present ghost alone.
    if (!tower || !level->currency()->CanAfford(tower->purchaseCost())) return;
    if (m_GameUI->isBuilding()) m_GameUI->CancelGhostPlacement();
    // Tested after the cancel, which may have changed the state; in any other state, such as
    // paused, the key is dropped.
    if (m_GameUI->state() != GameUIState::Normal) return;
    m_GameUI->SetToBuildMode(tower);
    Input::MouseCursorInfo mouse = InputController::instanceExists() ? InputController::instance()->basicMouseInfo()
                                                                    : Input::MouseCursorInfo{};
    // Places the new ghost from the cursor at once, without waiting for the next mouse movement.
    m_GameUI->TryMoveGhost(mouse, true);
}

BW_COMPONENT(TowerDefenseKeyboardMouseInput, "TowerDefenseKeyboardMouseInput") { t.Base<Input::KeyboardMouseInputScheme>(); }

}  // namespace TowerDefense::UI
