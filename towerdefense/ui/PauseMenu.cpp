/*
 * Control runs in a loop through the build interface: Pause and Unpause only ask GameUI for a
 * state, and its stateChanged event comes back to OnGameUIStateChanged, which opens or closes the
 * canvas. Without a GameUI the same two calls drive the canvas directly. While open, m_State also
 * tracks which of the two choices awaits confirmation, and closing resets that step. OnStart must
 * have subscribed before a GameUI state change can reach the menu.
 */
#include "towerdefense/ui/PauseMenu.h"

#include "core/game/GameManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "towerdefense/ui/GameUI.h"

namespace TowerDefense::UI {

void PauseMenu::OnCreate() {
    SetPauseMenuCanvas(false);
    m_State = State::Closed;
}

void PauseMenu::OnStart() {
    // GameUI is optional here: without one, nothing is subscribed and the menu works from its own
    // m_State.
    if (GameUI::instanceExists()) GameUI::instance()->stateChanged.Subscribe(this, &PauseMenu::OnGameUIStateChanged);
    ShowLevelTexts();  // written once here, so opening the menu only shows them
}

// False leaves both texts as they were. Either text may be unset and is then skipped, which still
// counts as success.
bool PauseMenu::ShowLevelTexts() {
    auto* manager = Core::Game::GameManager::instance();
    const Core::Game::LevelItem* level = manager ? manager->GetLevelForCurrentScene() : nullptr;
    if (!level) return false;
    if (titleText) titleText->text = level->name;
    if (descriptionText) descriptionText->text = level->description;
    return true;
}

void PauseMenu::OnDestroy() {
    // The singleton may already be gone when the scene is torn down, hence the check before
    // touching its event.
    if (GameUI::instanceExists()) GameUI::instance()->stateChanged.Unsubscribe(this, &PauseMenu::OnGameUIStateChanged);
}

void PauseMenu::SetPauseMenuCanvas(bool enable) {
    if (pauseMenuCanvas) pauseMenuCanvas->SetEnabled(enable);
}

void PauseMenu::OnGameUIStateChanged(GameUIState, GameUIState newState) {
    // Set on every change, closing included, so that the key press behind the change is not
    // handled again by OnUpdate.
    m_MenuChangedThisFrame = true;
    if (newState == GameUIState::Paused) OpenPauseMenu();
    else ClosePauseMenu();
}

void PauseMenu::OpenPauseMenu() {
    SetPauseMenuCanvas(true);
    if (!ShowLevelTexts()) return;
    m_State = State::Open;
}

void PauseMenu::ShowConfirm(engine::Button* confirm, bool show) {
    if (confirm) confirm->gameObject().SetActive(show);
}

// Runs on each change to a state other than Paused, even when the menu is already closed, so every
// step must be repeatable. It also undoes a half-finished confirmation, so the next opening starts
// with both choices unlocked.
void PauseMenu::ClosePauseMenu() {
    SetPauseMenuCanvas(false);
    ShowConfirm(levelSelectConfirmButton.get(), false);
    ShowConfirm(restartConfirmButton.get(), false);
    if (levelSelectButton) levelSelectButton->interactable = true;
    if (restartButton) restartButton->interactable = true;
    if (topPanel) topPanel->color = engine::Color::white();
    m_State = State::Closed;
}

void PauseMenu::FirstStepPressed(engine::Button* confirm, engine::Button* other, State pendingState) {
    // From Open, pressing level select gives pending = true: restart is locked, the confirm button
    // appears and the state becomes LevelSelectPressed. Pressing it again gives pending = false,
    // which reverses all of that and returns to Open.
    const bool pending = m_State == State::Open;
    if (other) other->interactable = !pending;
    if (topPanel) topPanel->color = pending ? topPanelDisabledColor : engine::Color::white();
    ShowConfirm(confirm, pending);
    m_State = pending ? pendingState : State::Open;
}

void PauseMenu::LevelSelectPressed() {
    FirstStepPressed(levelSelectConfirmButton.get(), restartButton.get(), State::LevelSelectPressed);
}

void PauseMenu::RestartPressed() {
    FirstStepPressed(restartConfirmButton.get(), levelSelectButton.get(), State::RestartPressed);
}

void PauseMenu::OnUpdate() {
    // The flag lasts until the next update. Without it, an Escape press that had just paused the
    // game could be read here as well and unpause it at once.
    if (m_MenuChangedThisFrame) {
        m_MenuChangedThisFrame = false;
        return;
    }
    // The Paused check keeps Escape from forcing Normal out of building or GameOver.
    if (engine::Input::GetKeyDown("Escape") && GameUI::instanceExists() &&
        GameUI::instance()->state() == GameUIState::Paused)
        Unpause();
}

void PauseMenu::Pause() {
    if (GameUI::instanceExists()) {
        GameUI::instance()->SetState(GameUIState::Paused);
        return;
    }
    // On its own the menu toggles: Closed opens, Open closes, and a pending confirmation is left
    // alone.
    if (m_State == State::Closed) OpenPauseMenu();
    else if (m_State == State::Open) ClosePauseMenu();
}

void PauseMenu::Unpause() {
    if (GameUI::instanceExists()) {
        GameUI::instance()->SetState(GameUIState::Normal);
        return;
    }
    if (m_State == State::Closed) OpenPauseMenu();
    else if (m_State == State::Open) ClosePauseMenu();
}

BW_ENUM(PauseMenu::State, "PauseMenu.State",
        {{"Open", PauseMenu::State::Open},
         {"LevelSelectPressed", PauseMenu::State::LevelSelectPressed},
         {"RestartPressed", PauseMenu::State::RestartPressed},
         {"Closed", PauseMenu::State::Closed}});

BW_COMPONENT(PauseMenu, "PauseMenu") {
    t.Setting("pauseMenuCanvas", &PauseMenu::pauseMenuCanvas);
    t.Setting("titleText", &PauseMenu::titleText);
    t.Setting("descriptionText", &PauseMenu::descriptionText);
    t.Setting("levelSelectConfirmButton", &PauseMenu::levelSelectConfirmButton);
    t.Setting("restartConfirmButton", &PauseMenu::restartConfirmButton);
    t.Setting("levelSelectButton", &PauseMenu::levelSelectButton);
    t.Setting("restartButton", &PauseMenu::restartButton);
    t.Setting("topPanel", &PauseMenu::topPanel);
    t.Setting("topPanelDisabledColor", &PauseMenu::topPanelDisabledColor);
    t.Property("state", &PauseMenu::state);
    t.Method("OpenPauseMenu", &PauseMenu::OpenPauseMenu);
    t.Method("ClosePauseMenu", &PauseMenu::ClosePauseMenu);
    t.Method("LevelSelectPressed", &PauseMenu::LevelSelectPressed);
    t.Method("RestartPressed", &PauseMenu::RestartPressed);
    t.Method("Pause", &PauseMenu::Pause);
    t.Method("Unpause", &PauseMenu::Unpause);
    t.Method("SetPauseMenuCanvas", &PauseMenu::SetPauseMenuCanvas);
}

}  // namespace TowerDefense::UI
