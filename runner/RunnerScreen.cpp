/*
 * Takes one flight from the start panel to the result panel, by polling the game state in OnUpdate
 * and by reacting to PlayerDied. Start and crash each pass through a one-way flag
 * (m_StartRequested, m_Crashed) that is not cleared here, so repeated input or a repeated event
 * does nothing. The coin balance and best score are noted at the start, because both go on
 * changing during the flight and the result needs the difference.
 */
#include "runner/RunnerScreen.h"

#include "platform/ui/Text.h"
#include "runner/CoinManager.h"
#include "runner/GameManager.h"
#include "runner/InputManager.h"
#include "runner/ScoreManager.h"
#include "runner/SoundManager.h"

namespace Skylane {

namespace {
void SetActiveIfSet(const engine::Ref<engine::GameObject>& object, bool active) {
    // Calls SetActive only on a real change, so OnUpdate can ask for the same state every frame;
    // an unset reference is ignored.
    if (object && object->activeSelf() != active) object->SetActive(active);
}
}  // namespace

// PlayerDied is static and outlives this component, so this subscription has to stay paired with
// the removal in OnDisable.
void RunnerScreen::OnEnable() { PlayerController::PlayerDied.Subscribe(this, &RunnerScreen::OnPlayerDied); }

void RunnerScreen::OnDisable() { PlayerController::PlayerDied.Unsubscribe(this, &RunnerScreen::OnPlayerDied); }

void RunnerScreen::OnStart() {
    if (ScoreManager* score = ScoreManager::Instance()) {
        // Reset reloads the best score from the store, so HighScore must be read after it.
        score->Reset();
        m_BestAtStart = score->HighScore();
    }
    if (CoinManager* coins = CoinManager::Instance()) m_CoinsAtStart = coins->Coins();
    SetActiveIfSet(resultPanel, false);
    SetActiveIfSet(startPanel, true);
    if (GameManager* gm = GameManager::Instance()) {
        // The dragon is handed over before PrepareGame, since that call can go straight on to
        // Playing after a restart.
        gm->playerController = player;
        gm->PrepareGame();
    }
    RefreshHud();
}

void RunnerScreen::StartGame() {
    GameManager* gm = GameManager::Instance();
    // Guards both ways in, the drag and the start button: one request per flight, and none after a
    // crash.
    if (m_StartRequested || m_Crashed || !gm || gm->GetGameState() == GameState::Playing) return;
    m_StartRequested = true;
    gm->StartGame();
}

void RunnerScreen::OnUpdate() {
    GameManager* gm = GameManager::Instance();
    const bool playing = gm && gm->GetGameState() == GameState::Playing;
    if (!playing && !m_Crashed)
        if (InputManager* input = InputManager::Instance(); input && (input->touchX != 0 || input->touchY != 0))
            StartGame();
    // playing was read before StartGame ran, so after a start by drag the panel closes on the next
    // frame at the earliest.
    if (playing) SetActiveIfSet(startPanel, false);
    RefreshHud();
}

void RunnerScreen::RefreshHud() {
    const ScoreManager* score = ScoreManager::Instance();
    const int s = score ? score->Score() : 0, best = score ? score->HighScore() : 0, coins = runCoins();
    m_ScoreLine.Show(scoreText.get(), s);
    m_BestLine.Show(bestText.get(), best);
    m_CoinsLine.Show(coinsText.get(), coins);
}

int RunnerScreen::runCoins() const {
    const CoinManager* coins = CoinManager::Instance();
    // The balance carries over from earlier flights: 120 at the start and 135 now gives 15.
    return coins ? coins->Coins() - m_CoinsAtStart : 0;
}

void RunnerScreen::OnPlayerDied() {
    if (m_Crashed) return;
    // Set before anything else runs, so a second PlayerDied raised during these calls returns at
    // once.
    m_Crashed = true;
    if (GameManager* gm = GameManager::Instance()) gm->PlayerController_PlayerDied();
    // Asks for the special source and, with volume scaling off, plays at the full 1.0 even over
    // another play.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->gameOver, true, false, 1.0f);
    StartRoutine(ShowResult());
}

engine::Routine RunnerScreen::ShowResult() {
    // Score and coins are read after the wait, so whatever is still added during resultDelay
    // counts in the result.
    co_await engine::Seconds(resultDelay);
    const ScoreManager* score = ScoreManager::Instance();
    const int s = score ? score->Score() : 0, best = score ? score->HighScore() : 0;
    m_ResultScoreLine.Show(resultScoreText.get(), "Score ", s);
    m_ResultBestLine.Show(resultBestText.get(), "Best ", best);
    m_ResultCoinsLine.Show(resultCoinsText.get(), "Coins +", runCoins());
    // Compared with the best at the start, because HighScore has already risen with the score.
    // From a best of 50, a score of 60 earns the badge and exactly 50 does not.
    SetActiveIfSet(newBestBadge, s > m_BestAtStart);
    SetActiveIfSet(startPanel, false);
    SetActiveIfSet(resultPanel, true);
    m_ResultShown = true;
}

void RunnerScreen::Restart() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->RestartGame(0);
        return;
    }
    // Without a game manager, loading the active scene again gives the restart directly.
    engine::World& world = engine::World::Current();
    world.LoadScene(world.ActiveSceneName());
}

void RunnerScreen::Menu() { engine::World::Current().LoadScene(menuScene); }

BW_COMPONENT(RunnerScreen, "RunnerScreen") {
    t.Setting("player", &RunnerScreen::player);
    t.Setting("scoreText", &RunnerScreen::scoreText);
    t.Setting("coinsText", &RunnerScreen::coinsText);
    t.Setting("bestText", &RunnerScreen::bestText);
    t.Setting("startPanel", &RunnerScreen::startPanel);
    t.Setting("resultPanel", &RunnerScreen::resultPanel);
    t.Setting("resultScoreText", &RunnerScreen::resultScoreText);
    t.Setting("resultBestText", &RunnerScreen::resultBestText);
    t.Setting("resultCoinsText", &RunnerScreen::resultCoinsText);
    t.Setting("newBestBadge", &RunnerScreen::newBestBadge);
    t.Setting("resultDelay", &RunnerScreen::resultDelay);
    t.Setting("menuScene", &RunnerScreen::menuScene);
    t.Property("runCoins", &RunnerScreen::runCoins);
    t.Property("crashed", &RunnerScreen::crashed);
    t.Property("resultShown", &RunnerScreen::resultShown);
    t.Method("StartGame", &RunnerScreen::StartGame);
    t.Method("Restart", &RunnerScreen::Restart);
    t.Method("Menu", &RunnerScreen::Menu);
}

}  // namespace Skylane
