#pragma once
// The main-menu scene's menu: which of its pages (start, main, game modes, level selection, loading, options,
// dragon selection, shop) is visible. Buttons are bound to its operations in the scene. The start page is shown
// when the scene starts; Escape (the device's back key) returns to the previous page, and on the start page asks
// before quitting (quitConfirm, when set; without one it quits at once). Escape while asked closes the question.
//
// Every page setting must be set in the scene; opening one that is not raises an error the engine logs.
#include "menus/MainMenu.h"

namespace TowerDefense::UI {
class LevelSelectScreen;
class LoadingMenu;
class OptionsMenu;
}  // namespace TowerDefense::UI

namespace TowerDefense::UI::HUD {

class TowerDefenseMainMenu : public Core::UI::MainMenu {
public:
    engine::Ref<Core::UI::SimpleMainMenuPage> StartMenu;
    engine::Ref<Core::UI::SimpleMainMenuPage> MainMenu;
    engine::Ref<LoadingMenu> loadingMenu;
    engine::Ref<OptionsMenu> optionsMenu;
    engine::Ref<LevelSelectScreen> levelSelectMenu;
    engine::Ref<Core::UI::SimpleMainMenuPage> playerSelection;
    engine::Ref<Core::UI::ShowShopMenu> ShopSelectMenu;
    engine::Ref<Core::UI::SimpleMainMenuPage> ModeSelectMenu;
    engine::Ref<engine::GameObject> quitConfirm;  // "Quit Brimwald?" with its own Quit and Stay buttons

    void OnStart() override;
    void OnUpdate() override;

    void ShowStartMenuScreen();
    void ShowMainMenuScreen();
    void ShowModeMenu();
    void ShowLevelSelectMenu();
    void ShowLoadingMenu();
    void ShowOptionsMenu();
    void ShowPlayerSelection();
    void ShowShopMenu();
    void OpenStoryMode();
    void RateUs();
    void ContactUs();
    void QuitGame();
    // The quit question of the start page.
    void AskToQuit();
    void CancelQuit();

private:
    template <typename Page>
    void Open(const engine::Ref<Page>& page) { ChangePage(page.get()); }
    bool Asking() const;
};

}  // namespace TowerDefense::UI::HUD
