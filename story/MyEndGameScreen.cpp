/*
 * Opens the result screen when the level manager reports a win or a loss, and handles the buttons
 * that leave it. OnStart hides the canvas and subscribes; Victory and Defeat both open the screen
 * first, which computes the score and fills in the texts, and then add their own sound, colour and
 * next-level button. A good enough win with a level to follow also pays coins. Each way out
 * unsubscribes before it loads a scene.
 */
#include "story/MyEndGameScreen.h"

#include "core/game/GameManager.h"
#include "core/utilities/TextFormat.h"
#include "menus/ScorePanel.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "story/LevelManagerNew.h"

// The manager may not exist at the first call, so each caller tries again until one is cached.
void MyEndGameScreen::LazyLoad() {
    if (!m_LevelManager && LevelManagerNew::instanceExists()) m_LevelManager = LevelManagerNew::instance();
}

void MyEndGameScreen::OnStart() {
    LazyLoad();
    endGameCanvas->SetEnabled(false);
    ShowNextLevelButton(false);
    // Without a manager nothing is subscribed, and the screen stays hidden.
    if (m_LevelManager) {
        m_LevelManager->levelCompleted.Subscribe(this, &MyEndGameScreen::Victory);
        m_LevelManager->levelFailed.Subscribe(this, &MyEndGameScreen::Defeat);
    }
}

void MyEndGameScreen::OnDestroy() { SafelyUnsubscribe(); }

// Can run twice for one screen, first from a button and then from OnDestroy.
void MyEndGameScreen::SafelyUnsubscribe() {
    LazyLoad();
    if (!m_LevelManager) return;
    m_LevelManager->levelCompleted.Unsubscribe(this, &MyEndGameScreen::Victory);
    m_LevelManager->levelFailed.Unsubscribe(this, &MyEndGameScreen::Defeat);
}

// Works from the stars still in the set, those not collected: 1 left gives 2, none left gives 3.
// It relies on a level holding at most 3 stars; an unassigned set scores 3.
int MyEndGameScreen::CalculateFinalScore() const { return 3 - (StarSet ? StarSet->Count() : 0); }

void MyEndGameScreen::ShowNextLevelButton(bool show) {
    if (!nextLevelButton) return;
    nextLevelButton->SetEnabled(show);
    nextLevelButton->gameObject().SetActive(show);
}

// Returns -1 when the manager, its list or the current level is missing; callers take that as
// having no next level.
int MyEndGameScreen::CurrentLevelIndex() const {
    auto* manager = Core::Game::GameManager::instance();
    if (!manager || !manager->levelList) return -1;
    const Core::Game::LevelItem* level = manager->GetLevelForCurrentScene();
    return level ? manager->levelList->IndexOf(level) : -1;
}

void MyEndGameScreen::OpenEndGameScreen(const std::string& endResultText) {
    auto* manager = Core::Game::GameManager::instance();
    // Without a level-progress manager the level is treated as one outside the catalogue.
    const Core::Game::LevelItem* level = manager ? manager->GetLevelForCurrentScene() : nullptr;
    endGameCanvas->SetEnabled(true);
    OnEndGameScreenOpen.Invoke();
    int score = CalculateFinalScore();
    // Stored for Victory, which compares it with k_RewardScore after this method returns.
    m_finalScore = score;
    scorePanel->SetStars(score);
    // A scene outside the catalogue is shown under its scene name, and its result is not recorded.
    const std::string name = level ? level->name : engine::World::Current().ActiveSceneName();
    endGameMessageText->text = Core::Utilities::FormatText(endResultText, {Core::Utilities::ToUpper(name)});
    if (level) manager->CompleteLevel(level->id, score);
}

void MyEndGameScreen::Victory() {
    OpenEndGameScreen(levelCompleteText);
    if (victorySound && audioSource) audioSource->PlayOneShot(*victorySound);
    if (background) background->color = winBackgroundColor;
    if (!nextLevelButton || !Core::Game::GameManager::instanceExists()) return;
    int index = CurrentLevelIndex();
    auto* manager = Core::Game::GameManager::instance();
    // An index of 0 or more proves that the manager and its list exist, so the test order guards
    // the access. In a list of 5, index 3 has a next level and index 4 has none.
    bool hasNext = index >= 0 && index + 1 < manager->levelList->Count();
    // Button and coins go together: the last level of the list, or a lower score, gives neither.
    if (hasNext && m_finalScore >= k_RewardScore) {
        ShowNextLevelButton(true);
        GiveReward();
    } else {
        ShowNextLevelButton(false);
    }
}

// Call it only after Victory's checks, which ensure that the manager and the current level exist;
// neither is tested here.
void MyEndGameScreen::GiveReward() {
    auto* manager = Core::Game::GameManager::instance();
    const Core::Game::LevelItem* level = manager->GetLevelForCurrentScene();
    int coins = engine::Random::Range(level->MinReward, level->MaxReward);  // upper bound excluded
    m_lastReward = coins;
    manager->AddCurrency(coins);
    // The coins are already credited; the routine only animates the text, so leaving early costs
    // the player nothing.
    StartRoutine(Counter(coins));
}

// Shows 1, 2 and so on up to the number, with a wait after each step. For 0 the loop does not run
// and the text stays as it was.
engine::Routine MyEndGameScreen::Counter(int number) {
    for (int shown = 1; shown <= number; ++shown) {
        RewardedCoins->text = std::to_string(shown);
        co_await engine::Seconds(0.0001);
    }
}

void MyEndGameScreen::Defeat() {
    OpenEndGameScreen(levelFailedText);
    ShowNextLevelButton(false);
    if (defeatSound && audioSource) audioSource->PlayOneShot(*defeatSound);
    if (background) background->color = loseBackgroundColor;
}

void MyEndGameScreen::GoToMainMenu() {
    SafelyUnsubscribe();
    engine::World::Current().LoadScene(menuSceneName);
    if (auto* runner = Skylane::GameManager::Instance()) runner->GameOver();
}

void MyEndGameScreen::RestartLevel() {
    SafelyUnsubscribe();
    engine::World& world = engine::World::Current();
    world.LoadScene(world.ActiveSceneName());
}

// Checks only that a next level exists, not the score; that condition is kept by Victory hiding
// the button. From index 2 of 4 levels it loads entry 3, and from index 3 it does nothing more.
void MyEndGameScreen::GoToNextLevel() {
    SafelyUnsubscribe();
    auto* manager = Core::Game::GameManager::instance();
    if (!manager) return;
    int index = CurrentLevelIndex();
    if (index < 0 || index + 1 >= manager->levelList->Count()) return;
    engine::World::Current().LoadScene((*manager->levelList)[index + 1].sceneName);
}

BW_COMPONENT(MyEndGameScreen, "MyEndGameScreen") {
    t.Setting("StarSet", &MyEndGameScreen::StarSet);
    t.Setting("victorySound", &MyEndGameScreen::victorySound);
    t.Setting("defeatSound", &MyEndGameScreen::defeatSound);
    t.Setting("audioSource", &MyEndGameScreen::audioSource);
    t.Setting("endGameCanvas", &MyEndGameScreen::endGameCanvas);
    t.Setting("endGameMessageText", &MyEndGameScreen::endGameMessageText);
    t.Setting("scorePanel", &MyEndGameScreen::scorePanel);
    t.Setting("menuSceneName", &MyEndGameScreen::menuSceneName);
    t.Setting("levelCompleteText", &MyEndGameScreen::levelCompleteText);
    t.Setting("levelFailedText", &MyEndGameScreen::levelFailedText);
    t.Setting("background", &MyEndGameScreen::background);
    t.Setting("winBackgroundColor", &MyEndGameScreen::winBackgroundColor);
    t.Setting("loseBackgroundColor", &MyEndGameScreen::loseBackgroundColor);
    t.Setting("nextLevelButton", &MyEndGameScreen::nextLevelButton);
    t.Setting("OnEndGameScreenOpen", &MyEndGameScreen::OnEndGameScreenOpen);
    t.Setting("RewardedCoins", &MyEndGameScreen::RewardedCoins);
    t.Property("lastReward", &MyEndGameScreen::lastReward);
    t.Property("finalScore", &MyEndGameScreen::finalScore);
    t.Method("GoToMainMenu", &MyEndGameScreen::GoToMainMenu);
    t.Method("RestartLevel", &MyEndGameScreen::RestartLevel);
    t.Method("GoToNextLevel", &MyEndGameScreen::GoToNextLevel);
}
