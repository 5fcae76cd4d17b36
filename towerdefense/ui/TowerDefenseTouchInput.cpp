/*
 * Drives tower selection and placement by touch. Press, drag, release and tap handlers decide from
 * the GameUI state whether a finger carries the ghost or pans the camera, and they share two
 * fields: whether the ghost was grabbed, and the id of the finger carrying it. The two button
 * panels follow from the ghost's validity and are hidden again when the placement ends. GameUI
 * events feed back into the same fields and panels, so the order of state changes and panel
 * updates in the handlers matters.
 */
#include "towerdefense/ui/TowerDefenseTouchInput.h"

#include "menus/UiBehaviours.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "towerdefense/input/InputController.h"
#include "towerdefense/ui/GameUI.h"
#include "towerdefense/ui/TowerDefenseKeyboardMouseInput.h"

namespace TowerDefense::UI {

using Input::InputController;
using Input::TouchInfo;

namespace {

// Panels are optional settings, so these three helpers accept an empty reference; an absent panel
// counts as not shown.
void SetPanel(const engine::Ref<MovingCanvas>& panel, bool shown) {
    if (panel) panel->SetCanvasEnabled(shown);
}

bool PanelShown(const engine::Ref<MovingCanvas>& panel) { return panel && panel->canvasEnabled(); }

void MovePanel(const engine::Ref<MovingCanvas>& panel, engine::Vector2 screen) {
    if (panel) panel->TryMove({screen.x, screen.y, 0});
}

}  // namespace

float TowerDefenseTouchInput::edgeBand() const {
    // The setting is a fraction, not a number out of 100: 0.2 on a screen 1000 pixels wide gives a
    // band of 200 pixels.
    return panAreaScreenPercentage * static_cast<float>(engine::Screen::width());
}

void TowerDefenseTouchInput::OnCreate() { HidePanels(); }

void TowerDefenseTouchInput::OnEnable() {
    TouchInputScheme::OnEnable();
    m_GameUI = GetComponent<GameUI>();
    if (!m_GameUI) m_GameUI = GameUI::instance();
    if (m_GameUI) {
        m_GameUI->stateChanged.Subscribe(this, &TowerDefenseTouchInput::OnStateChanged);
        m_GameUI->ghostBecameValid.Subscribe(this, &TowerDefenseTouchInput::OnGhostBecameValid);
    }
    if (InputController::instanceExists()) {
        InputController::instance()->tapped.Subscribe(this, &TowerDefenseTouchInput::OnTap);
        InputController::instance()->startedDrag.Subscribe(this, &TowerDefenseTouchInput::OnStartDrag);
    }
    HidePanels();
}

void TowerDefenseTouchInput::OnDisable() {
    TouchInputScheme::OnDisable();
    // m_GameUI is a raw pointer, so the shared instance is checked first in case the interface
    // went away before this component.
    if (m_GameUI && GameUI::instanceExists()) {
        m_GameUI->stateChanged.Unsubscribe(this, &TowerDefenseTouchInput::OnStateChanged);
        m_GameUI->ghostBecameValid.Unsubscribe(this, &TowerDefenseTouchInput::OnGhostBecameValid);
    }
    if (InputController::instanceExists()) {
        InputController::instance()->tapped.Unsubscribe(this, &TowerDefenseTouchInput::OnTap);
        InputController::instance()->startedDrag.Unsubscribe(this, &TowerDefenseTouchInput::OnStartDrag);
    }
}

void TowerDefenseTouchInput::HidePanels() {
    SetPanel(confirmationButtons, false);
    SetPanel(invalidButtons, false);
}

engine::Vector2 TowerDefenseTouchInput::GhostScreenPosition() const {
    engine::Camera* camera = m_GameUI ? m_GameUI->gameCamera() : nullptr;
    if (!camera) return {};
    // Where the ghost is going, not where its glide has got to: a panel placed on release lands beside the cell.
    const engine::Vector3 world = m_GameUI->currentGhost() ? m_GameUI->currentGhost()->targetPosition() : m_GameUI->GetGhostPosition();
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// Needs m_GameUI to be set; the callers check it. A valid cell is not enough: if the purchase
// fails its test, the cancel-only panel appears.
void TowerDefenseTouchInput::ShowPanelFor(engine::Vector2 screenPosition) {
    const bool buyable = m_GameUI->IsGhostAtValidPosition() && m_GameUI->IsValidPurchase();
    SetPanel(confirmationButtons, buyable);
    SetPanel(invalidButtons, !buyable);
    MovePanel(buyable ? confirmationButtons : invalidButtons, screenPosition);
}

void TowerDefenseTouchInput::OnPress(Input::PointerActionInfo& pointer) {
    TouchInputScheme::OnPress(pointer);
    auto* touch = dynamic_cast<TouchInfo*>(&pointer);
    if (!touch || !m_GameUI || m_GameUI->state() != GameUIState::Building) return;
    // Decided anew by a press in the Building state; OnStartDrag relies on it to tell carrying the
    // ghost from panning.
    m_IsGhostSelected = m_GameUI->IsPointerOverGhost(pointer);
    if (m_IsGhostSelected) m_DragTouchId = touch->touchId;
}

void TowerDefenseTouchInput::OnTap(Input::PointerActionInfo& pointer) {
    if (!dynamic_cast<TouchInfo*>(&pointer) || !m_GameUI || pointer.startedOverUI) return;
    if (m_GameUI->state() == GameUIState::Normal) {
        SelectOrDeselectAt(*m_GameUI, pointer);
    } else if (m_GameUI->state() == GameUIState::Building) {
        // The move comes first because the panel choice depends on whether the ghost's new
        // position is valid.
        m_GameUI->TryMoveGhost(pointer, false);
        ShowPanelFor(pointer.currentPosition);
    }
}

void TowerDefenseTouchInput::OnStartDrag(Input::PointerActionInfo& pointer) {
    auto* touch = dynamic_cast<TouchInfo*>(&pointer);
    // Without a press that landed on the ghost, a drag does not enter drag mode and is left to pan
    // the camera in OnDrag.
    if (!touch || !m_IsGhostSelected || !m_GameUI || !m_GameUI->isBuilding()) return;
    m_GameUI->ChangeToDragMode();
    m_DragTouchId = touch->touchId;
}

void TowerDefenseTouchInput::OnDrag(Input::PointerActionInfo& pointer) {
    auto* touch = dynamic_cast<TouchInfo*>(&pointer);
    if (!touch || !m_GameUI) return;
    if (m_IsGhostSelected && m_GameUI->isBuilding()) m_GameUI->TryMoveGhost(pointer, false);
    // In drag mode the handler ends here, so a finger does not pan the camera by its own movement
    // while the ghost is carried.
    if (m_GameUI->state() == GameUIState::BuildingWithDrag) {
        DragGhost(*touch);
        return;
    }
    DragPanWithFinger(pointer);
    if (!m_GameUI->isBuilding()) return;
    // Panning changes where the ghost appears on screen, so a visible panel is moved along to stay
    // beside it.
    if (PanelShown(confirmationButtons)) MovePanel(confirmationButtons, GhostScreenPosition());
    if (PanelShown(invalidButtons)) MovePanel(invalidButtons, GhostScreenPosition());
}

void TowerDefenseTouchInput::DragGhost(TouchInfo& touch) {
    // A second finger must not pull the ghost away from the one carrying it.
    if (touch.touchId != m_DragTouchId) return;
    m_GameUI->TryMoveGhost(touch, false);
    HidePanels();
}

void TowerDefenseTouchInput::OnRelease(Input::PointerActionInfo& pointer) {
    auto* touch = dynamic_cast<TouchInfo*>(&pointer);
    if (!touch || !m_GameUI) return;
    if (m_GameUI->isBuilding()) {
        // The panel goes up before the return to build mode. OnStateChanged leaves it alone,
        // because it skips its recentring and hiding when the previous state was BuildingWithDrag.
        ShowPanelFor(GhostScreenPosition());
        if (m_IsGhostSelected) m_GameUI->ReturnToBuildMode();
    }
    // Only a finger that was not holding the ghost may pass its flick on to the camera.
    if (!m_IsGhostSelected) ReleaseFlickOf(pointer);
    m_IsGhostSelected = false;
    // Lifting some other finger keeps the carrying finger's id, so edge panning goes on for it.
    if (touch->touchId == m_DragTouchId) m_DragTouchId = -1;
}

void TowerDefenseTouchInput::OnStateChanged(GameUIState previous, GameUIState current) {
    if (current != GameUIState::Building && current != GameUIState::BuildingWithDrag) {
        // The placement is over (placed, cancelled, paused): its panels go with it.
        HidePanels();
        return;
    }
    // With no finger on the screen, the ghost is neither recentred nor tied to a touch.
    if (engine::Input::touchCount() == 0) return;
    // A fresh placement starts in the centre with no panel. Coming back from a drag is excluded,
    // or the ghost would jump away from where it was dropped.
    if (current == GameUIState::Building && previous != GameUIState::BuildingWithDrag) {
        m_GameUI->MoveGhostToCenter();
        HidePanels();
    }
    if (current == GameUIState::BuildingWithDrag) {
        m_IsGhostSelected = true;
        // A drag off a sidebar button: the finger that dragged carries the ghost.
        if (m_DragTouchId < 0 && InputController::instanceExists())
            if (const TouchInfo* finger = InputController::instance()->FirstTouch()) m_DragTouchId = finger->touchId;
    }
}

// Swaps the cancel-only panel for the confirm panel when the ghost becomes valid without a new
// tap. If no panel is up, none is opened.
void TowerDefenseTouchInput::OnGhostBecameValid() {
    if (!m_GameUI || !m_GameUI->isBuilding()) return;
    if (PanelShown(invalidButtons) && !PanelShown(confirmationButtons)) {
        SetPanel(confirmationButtons, true);
        MovePanel(confirmationButtons, GhostScreenPosition());
        SetPanel(invalidButtons, false);
    }
}

void TowerDefenseTouchInput::OnTowerPlacementConfirmation() {
    SetPanel(confirmationButtons, false);
    // Validity is tested again at the moment of confirming, since the panel reflects an earlier
    // check.
    if (m_GameUI && m_GameUI->isBuilding() && m_GameUI->IsGhostAtValidPosition()) m_GameUI->BuyTower();
}

void TowerDefenseTouchInput::Cancel() {
    if (m_GameUI && m_GameUI->isBuilding()) m_GameUI->CancelGhostPlacement();
    HidePanels();
}

void TowerDefenseTouchInput::OnUpdate() {
    // Runs every frame, not just on drag events, so a finger held still in the edge band keeps
    // panning. Ids start at 0, hence the test for not negative.
    if (m_DragTouchId >= 0) EdgePan();
    // Passing false means Escape does not cancel a ghost while a finger is dragging it.
    if (m_GameUI && isActiveScheme() && engine::Input::GetKeyDown("Escape")) HandleEscapeKey(*m_GameUI, false);
}

void TowerDefenseTouchInput::EdgePan() {
    if (!InputController::instanceExists()) return;
    const TouchInfo* finger = InputController::instance()->FindTouch(m_DragTouchId);
    // The finger is no longer tracked, so its id is forgotten and edge panning stops.
    if (!finger) {
        m_DragTouchId = -1;
        return;
    }
    // The base name is spelled out because this class's own EdgePan, which takes no arguments,
    // hides the inherited one.
    Input::CameraInputScheme::EdgePan(finger->currentPosition, edgeBand());
}

BW_COMPONENT(TowerDefenseTouchInput, "TowerDefenseTouchInput") {
    t.Base<Input::TouchInputScheme>();
    t.Setting("panAreaScreenPercentage", &TowerDefenseTouchInput::panAreaScreenPercentage);
    t.Setting("confirmationButtons", &TowerDefenseTouchInput::confirmationButtons);
    t.Setting("invalidButtons", &TowerDefenseTouchInput::invalidButtons);
    t.Property("isGhostSelected", &TowerDefenseTouchInput::isGhostSelected);
    t.Method("OnTowerPlacementConfirmation", &TowerDefenseTouchInput::OnTowerPlacementConfirmation);
    t.Method("Cancel", &TowerDefenseTouchInput::Cancel);
}

}  // namespace TowerDefense::UI
