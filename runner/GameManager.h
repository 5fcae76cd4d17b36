#pragma once
// State holder of the endless flight game and the game-wide signal that a game is in progress: every change of
// its GameState is announced through the static GameStateChanged(new, old).
//
// One instance lives for the whole run (PersistentInstance): a copy in a later scene removes itself at once.
// When it starts it applies targetFrameRate and runs PrepareGame once; later games go from GameOver straight
// to Playing. Callers outside the runner test Instance() first:
//   if (auto* gm = Skylane::GameManager::Instance()) gm->StartRoutine(gm->DelayStartGame());
//   if (auto* gm = Skylane::GameManager::Instance()) gm->GameOver();
#include "platform/engine/Engine.h"
#include "runner/GameState.h"
#include "runner/PersistentInstance.h"
#include "runner/PlayerController.h"

namespace Skylane {

class GameManager : public PersistentInstance<GameManager> {
public:
    // Raised on every real state change, new state first.
    inline static engine::Event<GameState, GameState> GameStateChanged;
    // Raised by FinishLoading: a game's set-up is complete.
    inline static engine::Event<> CompleteLoadingModel;
    // Raised by Loading: a game's set-up begins.
    inline static engine::Event<> StartLoadingModel;
    // Set by RestartGame, consumed by the next PrepareGame.
    inline static bool isRestart = false;

    // Settings.
    int targetFrameRate = 30;
    GameState _gameState = GameState::Prepare;
    ScoreMode _scoreMode = ScoreMode::Distance;
    float _distanceGetScore = 1.0f;  // forward distance (along z) that earns one score step
    int _plusScore = 1;              // points per distance step
    AccelerationMode _accelMode = AccelerationMode::Distance;
    float accelIndex = 0.1f;  // speed gained per unit of distance or per enemy trigger
    engine::Vector3 startPlayerPosition{0, 0, 0};
    float minMoveSpeed = 3.0f;
    float maxMoveSpeed = 10.0f;
    float coinFrequency = 0.1f;  // chance limit for a coin rather than an enemy on a tunnel segment
    engine::Ref<PlayerController> playerController;

    GameState GetGameState() const { return _gameState; }
    // Writing the current value does nothing; otherwise stores it and raises GameStateChanged(new, old).
    void SetGameState(GameState value);
    ScoreMode GetScoreMode() const { return _scoreMode; }
    float DistanceGetScore() const { return _distanceGetScore; }
    int PlusScore() const { return _plusScore; }
    AccelerationMode AccelMode() const { return _accelMode; }
    // An instance exists and its state is Playing.
    static bool IsPlaying() { return Instance() && Instance()->GetGameState() == GameState::Playing; }

    // GameOver calls since the application started; never stored.
    static int GameCount() { return _gameCount; }
    static void SetGameCount(int value) { _gameCount = value; }

    // State Prepare, FinishLoading, then on a restart clears the mark and starts DelayStartGame.
    void PrepareGame();
    void StartGame();
    // Waits for the end of the current frame, then state Playing.
    engine::Routine DelayStartGame();
    // State GameOver, then one more game counted (also when the state already was GameOver).
    void GameOver();
    void PlayerController_PlayerDied();
    void RestartGame(float delay);
    // Waits delay seconds of scaled time, then reloads the active scene by name.
    engine::Routine CRRestartGame(float delay);
    void HidePlayer();
    void ShowPlayer();
    // Destroys the current dragon at once, then creates characters[curChar] of the CharacterManager.
    void CreateNewCharacter(int curChar);
    // At the end of the frame: the new dragon at startPlayerPosition; a failure is logged, not thrown.
    engine::Routine CR_DelayCreateNewCharacter(int curChar);
    void Loading();
    void FinishLoading();

    void OnCreate() override;
    void OnStart() override;

private:
    inline static int _gameCount = 0;
};

}  // namespace Skylane
