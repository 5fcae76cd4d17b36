#pragma once
// The keyboard-and-mouse scheme of a tower-defence level: the ghost follows the cursor, a left click places it
// (any other button cancels), a left click selects a tower, Escape cancels, deselects or pauses, and the
// number keys 1-9 and 0 pick the first ten towers of the level's library when they are affordable.
#include "towerdefense/input/KeyboardMouseInputScheme.h"

namespace TowerDefense::UI {

class GameUI;

class TowerDefenseKeyboardMouseInput : public Input::KeyboardMouseInputScheme {
public:
    void OnTap(Input::PointerActionInfo& pointer);
    void OnMouseMoved(Input::PointerInfo& pointer);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void NumberKeys();
    GameUI* m_GameUI = nullptr;
};

// The Escape key of both tower-defence schemes: cancels a placement (with `cancelWhileDragging`, also one being
// dragged), else deselects the selected tower, else pauses. Nothing on the frame the state already changed.
void HandleEscapeKey(GameUI& ui, bool cancelWhileDragging);
// Selects the tower under a tap, or drops the selection when the tap is on nothing (or on the selected tower).
void SelectOrDeselectAt(GameUI& ui, Input::PointerInfo& pointer);

}  // namespace TowerDefense::UI
