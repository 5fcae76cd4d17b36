#pragma once
// The touch scheme of a tower-defence level: a tap selects a tower (or, while building, moves the ghost to the
// tapped cell and shows the confirm or the cancel-only panel there), a press on the ghost followed by a drag
// carries it (panning the camera when the finger is in the screen-edge band), lifting the finger shows the
// panel next to the ghost, any other drag pans the camera; Escape cancels a placement, deselects, or pauses.
#include "towerdefense/input/TouchInputScheme.h"
#include "towerdefense/ui/GameUIState.h"

namespace TowerDefense::UI {

class GameUI;
class MovingCanvas;

class TowerDefenseTouchInput : public Input::TouchInputScheme {
public:
    // Settings.
    float panAreaScreenPercentage = 0.2f;
    engine::Ref<MovingCanvas> confirmationButtons;
    engine::Ref<MovingCanvas> invalidButtons;

    // The width of the screen-edge band in pixels.
    float edgeBand() const;
    bool isGhostSelected() const { return m_IsGhostSelected; }
    int dragTouchId() const { return m_DragTouchId; }

    void OnPress(Input::PointerActionInfo& pointer) override;
    void OnRelease(Input::PointerActionInfo& pointer) override;
    void OnDrag(Input::PointerActionInfo& pointer) override;
    void OnTap(Input::PointerActionInfo& pointer);
    void OnStartDrag(Input::PointerActionInfo& pointer);
    void OnStateChanged(GameUIState previous, GameUIState current);
    void OnGhostBecameValid();
    // Bound to the confirm button of the panel.
    void OnTowerPlacementConfirmation();
    // Bound to the cancel buttons.
    void Cancel();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void DragGhost(Input::TouchInfo& touch);
    void EdgePan();
    // Shows the confirm panel (and hides the other) when the ghost can be bought where it is, else the reverse,
    // at a screen position.
    void ShowPanelFor(engine::Vector2 screenPosition);
    void HidePanels();
    engine::Vector2 GhostScreenPosition() const;

    GameUI* m_GameUI = nullptr;
    bool m_IsGhostSelected = false;
    int m_DragTouchId = -1;  // the finger carrying the ghost, -1 for none
};

}  // namespace TowerDefense::UI
