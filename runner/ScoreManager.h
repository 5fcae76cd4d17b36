#pragma once
// The runner's score and best score; the best score is kept in the preference store under "HIGHSCORE".
// One instance lives for the whole run (PersistentInstance); it resets from the store when it starts.
// The best of the run in flight is kept in memory and reaches the store when the run stops (the game leaves
// Playing: paused, crashed, over), at Reset and when the manager is switched off: one commit per run, not one
// per frame while the best rises. A crash in the middle of a flight loses only that flight's new best.
#include "platform/engine/Engine.h"
#include "runner/GameState.h"
#include "runner/PersistentInstance.h"

namespace Skylane {

class ScoreManager : public PersistentInstance<ScoreManager> {
public:
    inline static engine::Event<int> ScoreUpdated;
    inline static engine::Event<int> HighscoreUpdated;

    int Score() const { return m_Score; }
    int HighScore() const { return m_HighScore; }
    bool HasNewHighScore() const { return m_HasNewHighScore; }

    // Adds to Score (held to the range of int), raises ScoreUpdated(Score); a score above the best becomes the
    // new best.
    void AddScore(int amount);
    // Only a higher value: keeps it (stored at the end of the frame) and raises HighscoreUpdated.
    void UpdateHighScore(int newHighScore);
    // Score 0, best score from the store (default 0), no new best.
    void Reset();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StoreHighScore();
    void OnGameStateChanged(GameState now, GameState before);

    int m_Score = 0;
    int m_HighScore = 0;
    bool m_HasNewHighScore = false;
    bool m_HighScoreUnstored = false;
};

}  // namespace Skylane
