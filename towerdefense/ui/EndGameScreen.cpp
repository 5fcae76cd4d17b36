/*
 * Waits for the level manager's completed or failed event, then shows the result and offers the
 * ways out of the level. Victory and Defeat both go through OpenEndGameScreen, which works out the
 * score, records it and puts GameUI into GameOver; each then adds its own sound, colour and
 * next-level button. Each way out drops the level subscriptions before it loads a scene. The
 * level's place in the catalogue decides whether there is a next level, and -1 stands for no
 * place.
 */
#include "towerdefense/ui/EndGameScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game/GameManager.h"
#include "core/utilities/TextFormat.h"
#include "menus/ScorePanel.h"
#include "platform/audio/Audio.h"
#include "platform/services/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/ui/GameUI.h"

namespace TowerDefense::UI {

// Rates the health left as a share of the maximum. With a maximum of 20, 20 left gives 3, 19
// (0.95) and 10 (0.5) give 2, 9 (0.45) gives 1 and 0 gives 0. A call with 0 and 0 divides to NaN,
// which is caught first and also gives 0.
int EndGameScreen::CalculateScore(float remainingHealth, float maxHealth) {
    const float ratio = remainingHealth / maxHealth;
    if (std::isnan(ratio) || ratio <= 0) return 0;
    // Summed floats may miss 1 by a rounding error, so full health is a match within about one
    // millionth: 0.9999995 still earns 3, while 0.99999 earns 2.
    const float nearOne = std::max(0.000001f * std::max(std::fabs(ratio), 1.0f),
                                   8 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(1 - ratio) < nearOne) return 3;
    if (ratio >= 0.5f) return 2;  // includes 0.9 < ratio < 1: the nearest tier below full health
    return 1;
}

// Looks the manager up once and keeps it; while none exists, a later call tries again.
void EndGameScreen::LazyLoad() {
    if (!m_LevelManager && Level::LevelManager::instanceExists()) m_LevelManager = Level::LevelManager::instance();
}

void EndGameScreen::OnStart() {
    LazyLoad();
    if (endGameCanvas) endGameCanvas->SetEnabled(false);
    ShowNextLevelButton(false);
    if (m_LevelManager) {
        m_LevelManager->levelCompleted.Subscribe(this, &EndGameScreen::Victory);
        m_LevelManager->levelFailed.Subscribe(this, &EndGameScreen::Defeat);
    }
}

// Runs before a scene change and again from OnDestroy, so it can be called twice for the same
// screen.
void EndGameScreen::SafelyUnsubscribe() {
    LazyLoad();
    if (!m_LevelManager) return;
    m_LevelManager->levelCompleted.Unsubscribe(this, &EndGameScreen::Victory);
    m_LevelManager->levelFailed.Unsubscribe(this, &EndGameScreen::Defeat);
}

void EndGameScreen::OnDestroy() {
    SafelyUnsubscribe();
    // Leaving GameOver makes SetState restore the game speed, so the time scale does not stay at 0
    // after this screen is gone.
    if (GameUI::instanceExists()) GameUI::instance()->SetState(GameUIState::Normal);
}

int EndGameScreen::CalculateFinalScore() const {
    // Without home bases the score is that of 0 out of 0, which is 0.
    if (!m_LevelManager || m_LevelManager->numberOfHomeBases() <= 0) return CalculateScore(0, 0);
    float current = 0, maximum = 0;
    const auto& bases = m_LevelManager->homeBases;
    // The smaller of the two counts bounds the loop, so the index stays inside the list even if
    // the manager reports more bases.
    const int count = std::min(m_LevelManager->numberOfHomeBases(), static_cast<int>(bases.size()));
    for (int i = 0; i < count; ++i) {
        if (!bases[static_cast<std::size_t>(i)]) continue;
        const auto& health = bases[static_cast<std::size_t>(i)]->configuration;
        // Health is summed over the bases before it is rated: 10 of 10 and 4 of 10 make 14 of 20,
        // or 0.7, which gives 2. An empty entry adds to neither sum.
        current += health.currentHealth();
        maximum += health.maxHealth;
    }
    return CalculateScore(current, maximum);
}

void EndGameScreen::ShowNextLevelButton(bool show) {
    if (!nextLevelButton) return;
    nextLevelButton->SetEnabled(show);
    nextLevelButton->gameObject().SetActive(show);
}

// Gives -1 also when the manager has no level list, so an index of 0 or more tells callers that
// manager and list both exist.
int EndGameScreen::CurrentLevelIndex() const {
    auto* manager = Core::Game::GameManager::instance();
    if (!manager || !manager->levelList) return -1;
    const Core::Game::LevelItem* level = manager->GetLevelForCurrentScene();
    return level ? manager->levelList->IndexOf(level) : -1;
}

void EndGameScreen::OpenEndGameScreen(const std::string& endResultText) {
    auto* manager = Core::Game::GameManager::instance();
    const Core::Game::LevelItem* level = manager ? manager->GetLevelForCurrentScene() : nullptr;
    if (endGameCanvas) endGameCanvas->SetEnabled(true);
    const int score = CalculateFinalScore();
    m_FinalScore = score;
    if (scorePanel) scorePanel->SetStars(score);
    // A scene that is not in the catalogue still gets a title from its scene name, but no result
    // is recorded for it below.
    const std::string name = level ? level->name : engine::World::Current().ActiveSceneName();
    if (endGameMessageText) endGameMessageText->text = Core::Utilities::FormatText(endResultText, {Core::Utilities::ToUpper(name)});
    if (level) manager->CompleteLevel(level->id, score);
    if (GameUI::instanceExists()) {
        GameUI* ui = GameUI::instance();
        // The ghost is put away while GameUI still counts as building, which CancelGhostPlacement
        // demands. SetState does the same for a drag placement.
        if (ui->state() == GameUIState::Building) ui->CancelGhostPlacement();
        ui->SetState(GameUIState::GameOver);
    }
}

void EndGameScreen::Victory() {
    OpenEndGameScreen(levelCompleteText);
    if (victorySound && audioSource) audioSource->PlayOneShot(*victorySound);
    if (background) background->color = winBackgroundColor;
    if (!nextLevelButton || !Core::Game::GameManager::instanceExists()) return;
    const int index = CurrentLevelIndex();
    auto* manager = Core::Game::GameManager::instance();
    // The list is read only once the index is known to be valid. In a list of three, index 1 shows
    // the button (2 < 3) and index 2, the last level, hides it (3 < 3 fails).
    ShowNextLevelButton(index >= 0 && index + 1 < manager->levelList->Count());
}

void EndGameScreen::Defeat() {
    OpenEndGameScreen(levelFailedText);
    ShowNextLevelButton(false);
    if (defeatSound && audioSource) audioSource->PlayOneShot(*defeatSound);
    if (background) background->color = loseBackgroundColor;
}

void EndGameScreen::GoToMainMenu() {
    SafelyUnsubscribe();
    engine::World::Current().LoadScene(menuSceneName);
}

void EndGameScreen::RestartLevel() {
    SafelyUnsubscribe();
    engine::World& world = engine::World::Current();
    world.LoadScene(world.ActiveSceneName());
}

void EndGameScreen::GoToNextLevel() {
    SafelyUnsubscribe();
    auto* manager = Core::Game::GameManager::instance();
    if (!manager) return;
    const int index = CurrentLevelIndex();
    // Checked again here because the method is bound by name and can be called without the button
    // being shown.
    if (index < 0 || index + 1 >= manager->levelList->Count()) return;
    engine::World::Current().LoadScene((*manager->levelList)[index + 1].sceneName);
}

void ExitButton::OnCreate() {
    Button::OnCreate();
    // The game always runs as a player (there is no editor), so the button never shows.
    gameObject().SetActive(false);
}

void ExitButton::OnPointerClick(engine::PointerEventData&) {
    // Pointer clicks and Submit are separate ways to press the button, so each checks that it is
    // interactable.
    if (IsInteractable()) engine::Application::Quit();
}

void ExitButton::Submit() {
    if (IsInteractable()) engine::Application::Quit();
}

void UrlOpen::OpenUrl(std::string url) { engine::Application::OpenUrl(url); }

BW_COMPONENT(EndGameScreen, "EndGameScreen") {
    t.Setting("victorySound", &EndGameScreen::victorySound);
    t.Setting("defeatSound", &EndGameScreen::defeatSound);
    t.Setting("audioSource", &EndGameScreen::audioSource);
    t.Setting("endGameCanvas", &EndGameScreen::endGameCanvas);
    t.Setting("endGameMessageText", &EndGameScreen::endGameMessageText);
    t.Setting("scorePanel", &EndGameScreen::scorePanel);
    t.Setting("menuSceneName", &EndGameScreen::menuSceneName);
    t.Setting("levelCompleteText", &EndGameScreen::levelCompleteText);
    t.Setting("levelFailedText", &EndGameScreen::levelFailedText);
    t.Setting("background", &EndGameScreen::background);
    t.Setting("winBackgroundColor", &EndGameScreen::winBackgroundColor);
    t.Setting("loseBackgroundColor", &EndGameScreen::loseBackgroundColor);
    t.Setting("nextLevelButton", &EndGameScreen::nextLevelButton);
    t.Property("finalScore", &EndGameScreen::finalScore);
    t.Method("GoToMainMenu", &EndGameScreen::GoToMainMenu);
    t.Method("RestartLevel", &EndGameScreen::RestartLevel);
    t.Method("GoToNextLevel", &EndGameScreen::GoToNextLevel);
}

BW_COMPONENT(ExitButton, "ExitButton") { t.Base<engine::Button>(); }

BW_COMPONENT(UrlOpen, "UrlOpen") { t.Method("OpenUrl", &UrlOpen::OpenUrl); }

}  // namespace TowerDefense::UI
