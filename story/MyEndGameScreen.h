#pragma once
// The result screen of a story level: hidden until the level is won or lost, then it shows the result line,
// scores the level by the stars gathered, records the result and, on a win with a good enough score in a
// level that has a successor, offers the next level with a coin reward counted up on screen.
//
// Reward test: a final score of at least k_RewardScore (the same bar at which level selection opens the next
// level) shows the next-level button and pays MinReward..MaxReward-1 coins.
#include <string>

#include "core/utilities/Star.h"
#include "platform/engine/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Canvas;
class Image;
class Text;
}  // namespace engine
namespace TowerDefense::UI {
class ScorePanel;
}
namespace Core::Game {
struct LevelItem;
}
class LevelManagerNew;

class MyEndGameScreen : public engine::Component {
public:
    static constexpr int k_RewardScore = 2;

    Core::Utilities::StarsRuntimeSet* StarSet = nullptr;
    engine::AudioClip* victorySound = nullptr;
    engine::AudioClip* defeatSound = nullptr;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Canvas> endGameCanvas;
    engine::Ref<engine::Text> endGameMessageText;
    engine::Ref<TowerDefense::UI::ScorePanel> scorePanel;
    std::string menuSceneName = "MainMenu";
    std::string levelCompleteText = "{0} COMPLETE!";
    std::string levelFailedText = "{0} FAILED!";
    engine::Ref<engine::Image> background;
    engine::Color winBackgroundColor{1, 1, 1, 1};
    engine::Color loseBackgroundColor{1, 1, 1, 1};
    engine::Ref<engine::Canvas> nextLevelButton;
    engine::SceneEvent OnEndGameScreenOpen;
    engine::Ref<engine::Text> RewardedCoins;

    void OnStart() override;
    void OnDestroy() override;

    void GoToMainMenu();
    void RestartLevel();
    void GoToNextLevel();

    // The coins paid by the last win (0 when none), for the bots and the inspector.
    int lastReward() const { return m_lastReward; }
    int finalScore() const { return m_finalScore; }

protected:
    void OpenEndGameScreen(const std::string& endResultText);
    virtual void Victory();
    virtual void Defeat();
    void SafelyUnsubscribe();
    void LazyLoad();
    int CalculateFinalScore() const;

private:
    void GiveReward();
    engine::Routine Counter(int number);
    void ShowNextLevelButton(bool show);
    // Position of the current level in the catalogue, -1 when it is not there or there is no game manager.
    int CurrentLevelIndex() const;

    engine::Ref<LevelManagerNew> m_LevelManager;
    int m_finalScore = 0;
    int m_lastReward = 0;
};
