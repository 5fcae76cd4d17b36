/*
 * Runs the main-menu scene by handing page references to the base menu's ChangePage and by
 * steering the Escape key. Starting the scene hides the quit question and opens the start page;
 * after that, bound buttons call the Show methods, and Escape closes the question, asks it or goes
 * back. The question is an object of its own, not a page, so the start page stays current while it
 * is shown.
 */
#include "menus/TowerDefenseMainMenu.h"

#include "menus/AppLinks.h"
#include "menus/LevelSelectScreen.h"
#include "menus/LoadingMenu.h"
#include "menus/OptionsMenu.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"

namespace TowerDefense::UI::HUD {

void TowerDefenseMainMenu::OnStart() {
    // Hidden even if the scene leaves it active; otherwise Asking would be true from the first
    // frame and the first Escape would only close it.
    if (quitConfirm) quitConfirm->SetActive(false);
    ShowStartMenuScreen();
}

bool TowerDefenseMainMenu::Asking() const { return quitConfirm && quitConfirm->activeSelf(); }

void TowerDefenseMainMenu::OnUpdate() {
    if (!engine::Input::GetKeyDown("Escape")) return;
    // Tested first because the start page is still current behind the question: with the tests
    // swapped, a second Escape would ask again instead of closing it.
    if (Asking()) CancelQuit();
    else if (currentPage() == StartMenu.get()) AskToQuit();
    else Back();
}

void TowerDefenseMainMenu::ShowStartMenuScreen() { Open(StartMenu); }
void TowerDefenseMainMenu::ShowMainMenuScreen() { Open(MainMenu); }
void TowerDefenseMainMenu::ShowModeMenu() { Open(ModeSelectMenu); }
void TowerDefenseMainMenu::ShowLevelSelectMenu() { Open(levelSelectMenu); }
void TowerDefenseMainMenu::ShowLoadingMenu() { Open(loadingMenu); }
void TowerDefenseMainMenu::ShowOptionsMenu() { Open(optionsMenu); }
void TowerDefenseMainMenu::ShowPlayerSelection() { Open(playerSelection); }
void TowerDefenseMainMenu::ShowShopMenu() { Open(ShopSelectMenu); }

void TowerDefenseMainMenu::OpenStoryMode() {
    // Takes the menu from the topmost object of this hierarchy and uses that one's loading page,
    // not this component's own. A root without the component, or with the page unset, throws
    // before Load is reached.
    auto* menu = transform().root().gameObject().GetComponent<TowerDefenseMainMenu>();
    if (!menu || !menu->loadingMenu) throw engine::EngineError("[UI] no loading page to open the story with");
    menu->loadingMenu->Load("StoryMode");
}

void TowerDefenseMainMenu::RateUs() { Skylane::Utilities::RateApp(); }
void TowerDefenseMainMenu::ContactUs() { Skylane::Utilities::ContactUs(); }

void TowerDefenseMainMenu::QuitGame() {
    engine::Application::Quit();
    engine::Log::Info("Quit");
}

void TowerDefenseMainMenu::AskToQuit() {
    if (!quitConfirm) {
        QuitGame();
        return;
    }
    quitConfirm->SetActive(true);
}

void TowerDefenseMainMenu::CancelQuit() {
    if (quitConfirm) quitConfirm->SetActive(false);
}

BW_COMPONENT(TowerDefenseMainMenu, "TowerDefenseMainMenu") {
    t.Setting("StartMenu", &TowerDefenseMainMenu::StartMenu);
    t.Setting("MainMenu", &TowerDefenseMainMenu::MainMenu);
    t.Setting("loadingMenu", &TowerDefenseMainMenu::loadingMenu);
    t.Setting("optionsMenu", &TowerDefenseMainMenu::optionsMenu);
    t.Setting("levelSelectMenu", &TowerDefenseMainMenu::levelSelectMenu);
    t.Setting("playerSelection", &TowerDefenseMainMenu::playerSelection);
    t.Setting("ShopSelectMenu", &TowerDefenseMainMenu::ShopSelectMenu);
    t.Setting("ModeSelectMenu", &TowerDefenseMainMenu::ModeSelectMenu);
    t.Setting("quitConfirm", &TowerDefenseMainMenu::quitConfirm);
    t.Method("ShowStartMenuScreen", &TowerDefenseMainMenu::ShowStartMenuScreen);
    t.Method("ShowMainMenuScreen", &TowerDefenseMainMenu::ShowMainMenuScreen);
    t.Method("ShowModeMenu", &TowerDefenseMainMenu::ShowModeMenu);
    t.Method("ShowLevelSelectMenu", &TowerDefenseMainMenu::ShowLevelSelectMenu);
    t.Method("ShowLoadingMenu", &TowerDefenseMainMenu::ShowLoadingMenu);
    t.Method("ShowOptionsMenu", &TowerDefenseMainMenu::ShowOptionsMenu);
    t.Method("ShowPlayerSelection", &TowerDefenseMainMenu::ShowPlayerSelection);
    t.Method("ShowShopMenu", &TowerDefenseMainMenu::ShowShopMenu);
    t.Method("OpenStoryMode", &TowerDefenseMainMenu::OpenStoryMode);
    t.Method("RateUs", &TowerDefenseMainMenu::RateUs);
    t.Method("ContactUs", &TowerDefenseMainMenu::ContactUs);
    t.Method("QuitGame", &TowerDefenseMainMenu::QuitGame);
    t.Method("AskToQuit", &TowerDefenseMainMenu::AskToQuit);
    t.Method("CancelQuit", &TowerDefenseMainMenu::CancelQuit);
    // Back is inherited, so the cast turns the base-class pointer into a member pointer of this
    // class, in the form without arguments or result.
    t.Method("Back", static_cast<void (TowerDefenseMainMenu::*)()>(&Core::UI::MainMenu::Back));
}

}  // namespace TowerDefense::UI::HUD
