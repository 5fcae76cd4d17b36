#pragma once
// The pause menu of story levels and the race: Escape, the HUD's pause button or the window losing focus stop
// the game (time scale 0) and show the panel with Resume, Restart and Menu; Escape again resumes. Nothing pauses
// once the level or race is over (its result screen is up). Restart and Menu also serve the result screens.
//
// Resuming restores the time scale from before the pause (a conversation that stopped time stays stopped).
// Restart and Menu end a runner game in progress (an abandoned level counts as a finished game).
#include <string>

#include "platform/engine/Engine.h"

class LevelPauseMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> pauseButton;  // the HUD's; hidden while paused and once the level is over
    std::string menuSceneName = "MainMenu";

    void OnStart() override;
    void OnUpdate() override;

    void Pause();
    void Resume();
    void TogglePause();
    void Restart();
    void GoToMenu();

    bool paused() const { return m_paused; }

private:
    static bool Over();
    void Leave(const std::string& scene);

    bool m_paused = false;
    bool m_focused = true;
    float m_timeScaleBefore = 1;
};
