#pragma once
// The flight game's screens and the course of one game in the Runner scene.
//
// - When the scene starts: the runner game manager takes `player` as its dragon and prepares a game (state
//   Prepare; after a restart it goes straight on to Playing); the score starts from 0; the start panel shows.
// - Prepare -> Playing on the first drag (or steering key) on the world, or the start button (StartGame).
// - During the flight the HUD shows the score, the coins picked up in this flight and the best score.
// - On the dragon's crash (PlayerDied): the game manager's GameOver, once, and the game-over sound; after
//   resultDelay seconds the result panel shows score, best score (with a "new best" badge), coins, and the
//   Restart and Menu buttons.
// - Restart reloads the scene through the game manager (the next flight starts at once); Menu loads menuScene.
// The best score lives in the preference store under "HIGHSCORE" (ScoreManager), the runner's coin balance
// under "ORVEN_COINS" (CoinManager).
#include <string>

#include "core/utilities/LabelLine.h"
#include "platform/engine/Engine.h"
#include "runner/PlayerController.h"

namespace engine {
class Text;
}

namespace Skylane {

class RunnerScreen : public engine::Component {
public:
    engine::Ref<PlayerController> player;
    engine::Ref<engine::Text> scoreText, coinsText, bestText;
    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<engine::GameObject> resultPanel;
    engine::Ref<engine::Text> resultScoreText, resultBestText, resultCoinsText;
    engine::Ref<engine::GameObject> newBestBadge;
    float resultDelay = 1.0f;
    std::string menuScene = "MainMenu";

    void StartGame();
    void Restart();
    void Menu();

    // Coins picked up in this flight.
    int runCoins() const;
    bool crashed() const { return m_Crashed; }
    bool resultShown() const { return m_ResultShown; }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void OnPlayerDied();
    engine::Routine ShowResult();
    void RefreshHud();

    bool m_StartRequested = false;
    bool m_Crashed = false;
    bool m_ResultShown = false;
    int m_CoinsAtStart = 0;
    int m_BestAtStart = 0;
    // The HUD's and the result's lines, composed in buffers kept from frame to frame.
    Core::Utilities::LabelLine m_ScoreLine, m_BestLine, m_CoinsLine;
    Core::Utilities::LabelLine m_ResultScoreLine, m_ResultBestLine, m_ResultCoinsLine;
};

}  // namespace Skylane
