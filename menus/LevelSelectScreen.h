#pragma once
// The level-selection page: one button per level of the catalogue, in catalogue order, built once when the page
// first starts. Level 0 is always open; level i > 0 is open when level i - 1 has at least k_StarsToOpenNext
// stars recorded, and shows the locked placeholder otherwise. An open button shows the level's name,
// description and one filled star per star earned; a click loads the level through the menu's loading page.
#include <string>
#include <vector>

#include "menus/MainMenu.h"

namespace engine {
class Button;
class Image;
class LayoutGroup;
class LegacyAnimation;
class Text;
}  // namespace engine
namespace Core::Game {
struct LevelItem;
class LevelList;
}  // namespace Core::Game

namespace TowerDefense::UI {

class MouseScroll;

class LevelSelectButton : public engine::Component {
public:
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Text> titleDisplay;
    engine::Ref<engine::Text> description;
    std::string starAchieved = "star_full";  // sprite of an earned star
    std::vector<engine::Ref<engine::Image>> stars;

    // Binds the button to a level; without titleDisplay it stays unbound.
    void Initialize(const Core::Game::LevelItem& item, MouseScroll* mouseScroll);
    void ButtonClicked();
    // Loads the level's scene through the loading page of the menu at the root of this hierarchy.
    void ChangeScenes();
    // The first n star images show the earned star, n = the stars recorded for the level.
    void HasPlayedState();

    const Core::Game::LevelItem* item() const { return m_Item; }
    std::string levelId() const;

    void OnDestroy() override;

private:
    engine::Ref<MouseScroll> m_MouseScroll;
    const Core::Game::LevelItem* m_Item = nullptr;  // an entry of the shared catalogue asset
};

class LevelSelectScreen : public Core::UI::SimpleMainMenuPage {
public:
    static constexpr int k_StarsToOpenNext = 2;

    engine::Ref<LevelSelectButton> selectionPrefab;  // template of an open level's button
    engine::Ref<LevelSelectButton> lockPrefab;       // template of a locked placeholder
    engine::Ref<engine::LayoutGroup> layout;
    engine::Ref<engine::Transform> rightBuffer;
    engine::Ref<engine::Button> backButton;
    engine::Ref<MouseScroll> mouseScroll;
    engine::Ref<engine::LegacyAnimation> cameraAnimator;
    std::string enterCameraAnim;
    std::string exitCameraAnim;

    void OnStart() override;
    void Show() override;
    void Hide() override;

    const std::vector<engine::Ref<engine::Button>>& buttons() const { return m_Buttons; }

private:
    LevelSelectButton* Create(const LevelSelectButton& prefab);

    const Core::Game::LevelList* m_LevelList = nullptr;
    std::vector<engine::Ref<engine::Button>> m_Buttons;
};

}  // namespace TowerDefense::UI
