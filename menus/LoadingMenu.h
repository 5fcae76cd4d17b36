#pragma once
// The loading page, and the scene loads of buttons inside levels.
//
// LoadingMenu.Load(name) shows the page (without touching the menu's page stack) and loads the scene in the
// background; every 0.1 s of game time it moves loadingSlider to the load's progress until the load is done.
// The new scene replaces the menu when ready. A load that fails (no such scene, a broken file) is logged by the
// engine and the page hides again, so the menu stays usable.
//
// SceneLoader loads sceneToLoadName, or reloads the active scene, and ends a running flight game.
#include <memory>
#include <string>

#include "menus/MainMenu.h"

namespace engine {
class SceneLoadOperation;
class Slider;
}  // namespace engine

namespace TowerDefense::UI {

class LoadingMenu : public Core::UI::SimpleMainMenuPage {
public:
    static constexpr float k_ProgressInterval = 0.1f;

    engine::Ref<engine::Slider> loadingSlider;

    void Load(const std::string& levelName);
    const engine::SceneLoadOperation* progress() const { return m_progress.get(); }

private:
    engine::Routine LoadAsynchronously(std::string levelName);

    std::shared_ptr<engine::SceneLoadOperation> m_progress;
};

class SceneLoader : public engine::Component {
public:
    std::string sceneToLoadName = "LevelSelect";

    void LoadScene();
    void RestartCurrentScene();
};

}  // namespace TowerDefense::UI
