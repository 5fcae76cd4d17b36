/*
 * Shows a progress page while a scene loads in the background, and gives in-level buttons direct
 * scene loads. Load shows the page and starts a routine that polls the load operation, feeds the
 * slider and hides the page if the load fails. SceneLoader goes straight to the world instead and
 * then ends the runner game if one exists.
 */
#include "menus/LoadingMenu.h"

#include "platform/ui/Slider.h"
#include "runner/GameManager.h"

namespace TowerDefense::UI {

void LoadingMenu::Load(const std::string& levelName) {
    Show();
    StartRoutine(LoadAsynchronously(levelName));
}

// The name is taken by value because the routine goes on after Load returns, when a reference to
// the caller's string could dangle.
engine::Routine LoadingMenu::LoadAsynchronously(std::string levelName) {
    m_progress = engine::World::Current().LoadSceneAsync(levelName);
    // The routine holds its own share, so a second Load that replaces m_progress neither destroys
    // nor swaps the operation polled here.
    std::shared_ptr<engine::SceneLoadOperation> load = m_progress;
    while (!load->isDone()) {
        if (loadingSlider) {
            engine::Log::Debug(engine::Str("Loading ", levelName, ": ", load->progress()));
            loadingSlider->SetValue(load->progress());
        }
        co_await engine::Seconds(k_ProgressInterval);
    }
    // After a successful load the page stays up until the new scene replaces it.
    if (load->failed()) Hide();
}

void SceneLoader::LoadScene() {
    engine::World::Current().LoadScene(sceneToLoadName);
    if (auto* runner = Skylane::GameManager::Instance()) runner->GameOver();
}

void SceneLoader::RestartCurrentScene() {
    engine::World& world = engine::World::Current();
    world.LoadScene(world.ActiveSceneName());
    if (auto* runner = Skylane::GameManager::Instance()) runner->GameOver();
}

BW_COMPONENT(LoadingMenu, "LoadingMenu") {
    t.Base<Core::UI::SimpleMainMenuPage>();
    t.Setting("loadingSlider", &LoadingMenu::loadingSlider);
    t.Method("Load", &LoadingMenu::Load);
}

BW_COMPONENT(SceneLoader, "SceneLoader") {
    t.Setting("sceneToLoadName", &SceneLoader::sceneToLoadName);
    t.Method("LoadScene", &SceneLoader::LoadScene);
    t.Method("RestartCurrentScene", &SceneLoader::RestartCurrentScene);
}

}  // namespace TowerDefense::UI
