/*
 * Pauses by setting the time scale to 0 and resumes by putting the saved scale back, with m_paused
 * keeping the two calls paired. Each frame turns a loss of focus or Escape into those calls, then
 * updates the HUD button. Restart and GoToMenu both go through Leave.
 */
#include "story/LevelPauseMenu.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "runner/GameManager.h"
#include "story/LevelManagerNew.h"
#include "story/race/RaceFinish.h"

BW_COMPONENT(LevelPauseMenu, "LevelPauseMenu") {
    t.Setting("panel", &LevelPauseMenu::panel);
    t.Setting("pauseButton", &LevelPauseMenu::pauseButton);
    t.Setting("menuSceneName", &LevelPauseMenu::menuSceneName);
    t.Property("paused", &LevelPauseMenu::paused);
    t.Method("Pause", &LevelPauseMenu::Pause);
    t.Method("Resume", &LevelPauseMenu::Resume);
    t.Method("TogglePause", &LevelPauseMenu::TogglePause);
    t.Method("Restart", &LevelPauseMenu::Restart);
    t.Method("GoToMenu", &LevelPauseMenu::GoToMenu);
}

// Either ending counts, a decided story level or a finished race, and a scene may lack one or
// both.
bool LevelPauseMenu::Over() {
    if (LevelManagerNew::instanceExists() && LevelManagerNew::instance()->isGameOver()) return true;
    auto* finish = engine::World::Current().FindFirstObjectOfType<RaceFinish>();
    return finish && finish->finished();
}

void LevelPauseMenu::OnStart() {
    if (panel) panel->SetActive(false);
    // Taken from the window, so a scene that starts unfocused does not count as losing focus.
    m_focused = engine::Screen::focused();
}

void LevelPauseMenu::OnUpdate() {
    bool focused = engine::Screen::focused();
    // Only the change pauses; regaining focus does not resume.
    if (m_focused && !focused) Pause();
    m_focused = focused;
    if (engine::Input::GetKeyDown("Escape")) TogglePause();
    bool offered = !m_paused && !Over();
    if (pauseButton && pauseButton->activeSelf() != offered) pauseButton->SetActive(offered);
}

void LevelPauseMenu::Pause() {
    // A second Pause would save 0 as the scale, and Resume would then leave the game stopped.
    if (m_paused || Over()) return;
    m_paused = true;
    m_timeScaleBefore = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    if (panel) panel->SetActive(true);
}

void LevelPauseMenu::Resume() {
    if (!m_paused) return;
    m_paused = false;
    engine::Time::SetTimeScale(m_timeScaleBefore);
    if (panel) panel->SetActive(false);
}

void LevelPauseMenu::TogglePause() {
    if (m_paused) Resume();
    else Pause();
}

void LevelPauseMenu::Leave(const std::string& scene) {
    // Leaving sets 1, not the saved scale: paused at 0.5, Resume gives 0.5 but Restart gives 1.
    engine::Time::SetTimeScale(1);
    if (auto* runner = Skylane::GameManager::Instance();
        runner && runner->GetGameState() == Skylane::GameState::Playing)
        runner->GameOver();
    engine::World::Current().LoadScene(scene);
}

void LevelPauseMenu::Restart() { Leave(engine::World::Current().ActiveSceneName()); }

void LevelPauseMenu::GoToMenu() { Leave(menuSceneName); }
