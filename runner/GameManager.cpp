/*
 * Drives a game through its states and replaces the dragon on request. State changes go through
 * one setter that tells the listeners, while the steps that must wait (starting play, reloading
 * the scene, creating a dragon) run as routines. The dragon reference is shared with the tunnel
 * segments, which read it to decide when to recycle, so it may be empty between two dragons.
 */
#include "runner/GameManager.h"

#include <exception>

#include "platform/services/Application.h"
#include "runner/CharacterManager.h"

namespace Skylane {

void GameManager::OnCreate() {
    if (!RegisterOrRemove()) return;
}

void GameManager::OnStart() {
    engine::Application::SetTargetFrameRate(targetFrameRate);
    PrepareGame();
}

void GameManager::SetGameState(GameState value) {
    if (value == _gameState) return;
    GameState old = _gameState;
    // The new state is stored before the event is raised, so a handler that calls GetGameState or
    // IsPlaying already sees it.
    _gameState = value;
    if (GameStateChanged.HasSubscribers()) GameStateChanged.Raise(value, old);
}

void GameManager::PrepareGame() {
    // With the default setting the state is Prepare already, so the first call raises no
    // GameStateChanged; listeners hear of the set-up through CompleteLoadingModel.
    SetGameState(GameState::Prepare);
    FinishLoading();
    if (isRestart) {
        isRestart = false;
        StartRoutine(DelayStartGame());
    }
}

void GameManager::StartGame() { StartRoutine(DelayStartGame()); }

engine::Routine GameManager::DelayStartGame() {
    co_await engine::EndOfFrame();
    SetGameState(GameState::Playing);
}

void GameManager::GameOver() {
    // Handlers run before the count goes up: after two finished games, a handler of the third
    // GameOver still reads 2 from GameCount.
    SetGameState(GameState::GameOver);
    ++_gameCount;
}

void GameManager::PlayerController_PlayerDied() { GameOver(); }

void GameManager::RestartGame(float delay) {
    isRestart = true;
    StartRoutine(CRRestartGame(delay));
}

engine::Routine GameManager::CRRestartGame(float delay) {
    co_await engine::Seconds(delay);
    engine::World& world = engine::World::Current();
    // The name is read after the delay, so the scene reloaded is the one active at that moment.
    world.LoadScene(world.ActiveSceneName());
}

void GameManager::HidePlayer() {
    if (playerController) playerController->gameObject().SetActive(false);
}

void GameManager::ShowPlayer() {
    if (playerController) playerController->gameObject().SetActive(true);
}

void GameManager::CreateNewCharacter(int curChar) {
    // The object is reached through the reference, so it must be destroyed before the reference is
    // reset.
    if (playerController) engine::World::Current().DestroyImmediate(&playerController->gameObject());
    playerController.Reset();
    StartRoutine(CR_DelayCreateNewCharacter(curChar));
}

engine::Routine GameManager::CR_DelayCreateNewCharacter(int curChar) {
    co_await engine::EndOfFrame();
    try {
        engine::Ref<CharacterManager> characterManager(CharacterManager::Instance());
        // The bounds-checked at() turns a bad index into an exception: -1 becomes a huge size_t,
        // at() throws, and the handler below logs it. playerController then stays empty, and
        // HidePlayer, ShowPlayer and the segments' recycling do nothing.
        const engine::Ref<engine::GameObject>& original =
            characterManager->characters.at(static_cast<std::size_t>(curChar));
        engine::GameObject* dragon = engine::World::Current().Instantiate(
            *original, startPlayerPosition, original->transform().rotation());
        playerController = dragon->GetComponent<PlayerController>();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void GameManager::Loading() {
    if (StartLoadingModel.HasSubscribers()) StartLoadingModel.Raise();
}

void GameManager::FinishLoading() {
    if (CompleteLoadingModel.HasSubscribers()) CompleteLoadingModel.Raise();
}

BW_COMPONENT(GameManager, "Skylane.GameManager") {
    t.Setting("targetFrameRate", &GameManager::targetFrameRate);
    t.Setting("_gameState", &GameManager::_gameState);
    t.Setting("_scoreMode", &GameManager::_scoreMode);
    t.Setting("_distanceGetScore", &GameManager::_distanceGetScore);
    t.Setting("_plusScore", &GameManager::_plusScore);
    t.Setting("_accelMode", &GameManager::_accelMode);
    t.Setting("accelIndex", &GameManager::accelIndex);
    t.Setting("startPlayerPosition", &GameManager::startPlayerPosition);
    t.Setting("minMoveSpeed", &GameManager::minMoveSpeed);
    t.Setting("maxMoveSpeed", &GameManager::maxMoveSpeed);
    t.Setting("coinFrequency", &GameManager::coinFrequency);
    t.Setting("playerController", &GameManager::playerController);
    t.Property("GameState", &GameManager::GetGameState);
    t.Property("ScoreMode", &GameManager::GetScoreMode);
    t.Property("DistanceGetScore", &GameManager::DistanceGetScore);
    t.Property("PlusScore", &GameManager::PlusScore);
    t.Property("AccelMode", &GameManager::AccelMode);
    t.Method("SetGameState", &GameManager::SetGameState);
    t.Method("PrepareGame", &GameManager::PrepareGame);
    t.Method("StartGame", &GameManager::StartGame);
    t.Method("GameOver", &GameManager::GameOver);
    t.Method("PlayerController_PlayerDied", &GameManager::PlayerController_PlayerDied);
    t.Method("RestartGame", &GameManager::RestartGame);
    t.Method("HidePlayer", &GameManager::HidePlayer);
    t.Method("ShowPlayer", &GameManager::ShowPlayer);
    t.Method("CreateNewCharacter", &GameManager::CreateNewCharacter);
    t.Method("Loading", &GameManager::Loading);
    t.Method("FinishLoading", &GameManager::FinishLoading);
}

}  // namespace Skylane
