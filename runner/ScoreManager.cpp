/*
 * Counts the score in memory and lets the best score follow it, while writes to the store wait for
 * a few fixed moments. m_HighScoreUnstored ties the two together: UpdateHighScore sets it and
 * StoreHighScore clears it, so several places can ask for a store and only a changed best is
 * written.
 */
#include "runner/ScoreManager.h"

#include "platform/services/Preferences.h"
#include "runner/GameManager.h"

namespace Skylane {

namespace {
constexpr const char* k_HighScoreKey = "HIGHSCORE";
}

void ScoreManager::OnCreate() {
    if (!RegisterOrRemove()) return;
}

void ScoreManager::OnStart() { Reset(); }

void ScoreManager::AddScore(int amount) {
    m_Score = engine::Mathf::SaturatingAdd(m_Score, amount);
    ScoreUpdated.Raise(m_Score);
    if (m_Score > m_HighScore) {
        UpdateHighScore(m_Score);
        // Tells about the latest add only: past a best of 50, a score of 51 sets it, and a
        // following add of 0 clears it, since 51 is not above 51.
        m_HasNewHighScore = true;
    } else {
        m_HasNewHighScore = false;
    }
}

void ScoreManager::UpdateHighScore(int newHighScore) {
    // An equal value is dropped too, so HighscoreUpdated is raised only for a real rise.
    if (m_HighScore >= newHighScore) return;
    m_HighScore = newHighScore;
    m_HighScoreUnstored = true;
    HighscoreUpdated.Raise(m_HighScore);
}

void ScoreManager::StoreHighScore() {
    if (!m_HighScoreUnstored) return;
    engine::Preferences::SetInt(k_HighScoreKey, m_HighScore);
    m_HighScoreUnstored = false;
}

void ScoreManager::OnEnable() { GameManager::GameStateChanged.Subscribe(this, &ScoreManager::OnGameStateChanged); }

void ScoreManager::OnDisable() {
    GameManager::GameStateChanged.Unsubscribe(this, &ScoreManager::OnGameStateChanged);
    StoreHighScore();
}

void ScoreManager::OnGameStateChanged(GameState now, GameState before) {
    if (before == GameState::Playing && now != GameState::Playing) StoreHighScore();
}

void ScoreManager::Reset() {
    // Has to come before the read below, or a best not yet stored would be replaced by the older
    // stored value.
    StoreHighScore();
    m_Score = 0;
    m_HighScore = engine::Preferences::GetInt(k_HighScoreKey, 0);
    m_HasNewHighScore = false;
}

BW_COMPONENT(ScoreManager, "ScoreManager") {
    t.Property("Score", &ScoreManager::Score);
    t.Property("HighScore", &ScoreManager::HighScore);
    t.Property("HasNewHighScore", &ScoreManager::HasNewHighScore);
    t.Method("AddScore", &ScoreManager::AddScore);
    t.Method("UpdateHighScore", &ScoreManager::UpdateHighScore);
    t.Method("Reset", &ScoreManager::Reset);
}

}  // namespace Skylane
