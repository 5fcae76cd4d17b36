#pragma once
// The pause menu of a tower-defence level: open exactly while the build interface is Paused, showing the
// level's name and description, with level selection and restart each behind a confirmation step (the first
// press reveals the confirm button and locks the other choice; a second press takes it back). It never touches
// the time scale: pausing is GameUI's.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "towerdefense/ui/GameUIState.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace TowerDefense::UI {

class PauseMenu : public engine::Component {
public:
    enum class State : std::int32_t { Open = 0, LevelSelectPressed = 1, RestartPressed = 2, Closed = 3 };

    // Settings.
    engine::Ref<engine::Canvas> pauseMenuCanvas;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Button> levelSelectConfirmButton;
    engine::Ref<engine::Button> restartConfirmButton;
    engine::Ref<engine::Button> levelSelectButton;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Image> topPanel;
    engine::Color topPanelDisabledColor{1, 1, 1, 1};

    State state() const { return m_State; }

    void OpenPauseMenu();
    void ClosePauseMenu();
    void OnGameUIStateChanged(GameUIState oldState, GameUIState newState);
    void LevelSelectPressed();
    void RestartPressed();
    void Pause();
    void Unpause();
    void SetPauseMenuCanvas(bool enable);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The shared step of both first-step buttons: `mine` is pressed, `other` is locked while it is pending.
    void FirstStepPressed(engine::Button* confirm, engine::Button* other, State pendingState);
    void ShowConfirm(engine::Button* confirm, bool show);
    // The level's name and description in the menu's texts; false without a level for the scene.
    bool ShowLevelTexts();

    State m_State = State::Closed;
    bool m_MenuChangedThisFrame = false;
};

}  // namespace TowerDefense::UI
