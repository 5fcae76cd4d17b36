#pragma once
// The result screen of a tower-defence level: hidden until the level is won or lost, then it shows the level's
// name with the result, the star rating from the health left in the home bases, a tinted background and a
// sound; it records the result in the level progress, puts the build interface into GameOver (game time stops)
// and offers the main menu, a restart and, after a win with a further level, the next level.
//
// Star tiers by the ratio of health left to the bases' total maximum: approximately 1 gives 3; from 0.5 up to
// below full health 2 (a ratio between 0.9 and 1 takes the nearest tier below full health); above 0 and below
// 0.5 gives 1; 0 or less, or no home bases at all, gives 0.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace engine {
class AudioClip;
class AudioSource;
class Canvas;
class Image;
class Text;
}  // namespace engine
namespace TowerDefense::Level {
class LevelManager;
}

namespace TowerDefense::UI {

class ScorePanel;

class EndGameScreen : public engine::Component {
public:
    // Settings.
    engine::AudioClip* victorySound = nullptr;
    engine::AudioClip* defeatSound = nullptr;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Canvas> endGameCanvas;
    engine::Ref<engine::Text> endGameMessageText;
    engine::Ref<ScorePanel> scorePanel;
    std::string menuSceneName = "MainMenu";
    std::string levelCompleteText = "{0} COMPLETE!";
    std::string levelFailedText = "{0} FAILED!";
    engine::Ref<engine::Image> background;
    engine::Color winBackgroundColor{1, 1, 1, 1};
    engine::Color loseBackgroundColor{1, 1, 1, 1};
    engine::Ref<engine::Canvas> nextLevelButton;

    static int CalculateScore(float remainingHealth, float maxHealth);

    // The score shown when the screen opened (-1 before), for the bots and the inspector.
    int finalScore() const { return m_FinalScore; }
    bool isOpen() const { return m_FinalScore >= 0; }

    void OnStart() override;
    void OnDestroy() override;

    void GoToMainMenu();
    void RestartLevel();
    void GoToNextLevel();

protected:
    virtual void Victory();
    virtual void Defeat();
    void OpenEndGameScreen(const std::string& endResultText);
    int CalculateFinalScore() const;
    void LazyLoad();
    void SafelyUnsubscribe();

private:
    void ShowNextLevelButton(bool show);
    // Position of the current level in the catalogue, -1 when it is not there or there is no game manager.
    int CurrentLevelIndex() const;

    engine::Ref<Level::LevelManager> m_LevelManager;
    int m_FinalScore = -1;
};

// A button that quits the application; in a running game it hides itself, so players never see it.
class ExitButton : public engine::Button {
public:
    void OnCreate() override;
    void OnPointerClick(engine::PointerEventData& event) override;
    void Submit() override;
};

// Opens an address (bound to buttons with the address as the bound argument).
class UrlOpen : public engine::Component {
public:
    void OpenUrl(std::string url);
};

}  // namespace TowerDefense::UI
