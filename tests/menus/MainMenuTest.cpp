// The main menu as shipped: the page stack and the back key, the coin balance on pages, the level list's locks
// and stars, the options page, the story entry and the shop's Play.
#include <gtest/gtest.h>

#include "core/game/GameManager.h"
#include "menus/LevelChoice.h"
#include "menus/LevelSelectScreen.h"
#include "menus/LoadingMenu.h"
#include "menus/OptionsMenu.h"
#include "menus/TowerDefenseMainMenu.h"
#include "menus/MenuTestSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/render/Animator.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace engine;
using menus_testing::MenuSession;
using TowerDefense::UI::HUD::TowerDefenseMainMenu;

namespace {

// Drives the menu scenes through the same calls, clicks and key presses a player causes, then
// checks page stack, visible canvases, stored progress and loaded scene. MainMenuScene gives each
// test its own session with lookups by object id; tests that need a fresh session per case or
// another scene build their own. Progress, preferences, level choice and quality are reached
// through static calls, so several tests set or reset them explicitly.
class MainMenuScene : public ::testing::Test {
protected:
    // Looked up anew on each call and dereferenced unchecked, so call it only while a scene with
    // the menu is loaded.
    TowerDefenseMainMenu& menu() { return *s.world().FindFirstObjectOfType<TowerDefenseMainMenu>(); }
    // Returns the page as the interface type held in the stack, so pages can be compared by
    // pointer. An object without the page component gives null.
    Core::UI::IMainMenuPage* Page(const char* id) {
        return dynamic_cast<Core::UI::IMainMenuPage*>(s.Find(id)->GetComponent<Core::UI::SimpleMainMenuPage>());
    }
    // Ids are listed from the bottom of the stack to the top, the current page last.
    std::vector<Core::UI::IMainMenuPage*> Stack(std::initializer_list<const char*> ids) {
        std::vector<Core::UI::IMainMenuPage*> pages;
        for (const char* id : ids) pages.push_back(Page(id));
        return pages;
    }
    // Reads the canvas switch, which is separate from the object's active flag that other checks
    // use.
    bool Shown(const char* id) { return s.Find<Canvas>(id)->enabled(); }

    MenuSession s;
};

TEST_F(MainMenuScene, BackKeyWalksThePagesBackAndAsksBeforeQuitting) {
    EXPECT_EQ(menu().pageStack(), Stack({"page-start"}));
    EXPECT_TRUE(Shown("page-start"));
    EXPECT_FALSE(Shown("page-main"));
    // Each call pushes a page and hides the one before, so the stack holds three pages while only
    // the options canvas is on.
    menu().ShowMainMenuScreen();
    menu().ShowOptionsMenu();
    EXPECT_EQ(menu().pageStack(), Stack({"page-start", "page-main", "page-options"}));
    EXPECT_TRUE(Shown("page-options"));
    EXPECT_FALSE(Shown("page-main"));

    s.PressKey("Escape");
    EXPECT_EQ(menu().currentPage(), Page("page-main"));
    EXPECT_FALSE(Shown("page-options"));
    s.PressKey("Escape");
    EXPECT_EQ(menu().pageStack(), Stack({"page-start"}));

    // On the start page the back key asks; asked, it closes the question; Quit quits.
    s.PressKey("Escape");
    EXPECT_TRUE(s.Find("quit")->activeSelf());
    EXPECT_FALSE(Application::QuitRequested());
    s.PressKey("Escape");
    EXPECT_FALSE(s.Find("quit")->activeSelf());
    EXPECT_FALSE(Application::QuitRequested());
    // Asking and quitting are separate steps: both earlier Escape presses left QuitRequested
    // false, and only QuitGame sets it.
    menu().AskToQuit();
    menu().QuitGame();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(MainMenuScene, EveryChangePushesAndBackToAPageOffTheStackLeavesItAlone) {
    menu().ShowShopMenu();
    // Showing the current page again is not ignored; it adds a second entry for the same object.
    menu().ShowShopMenu();
    EXPECT_EQ(menu().pageStack(), Stack({"page-start", "page-shop", "page-shop"}));
    // The page being left and the page being returned to are one object here. It must end up
    // active, so hiding the old page may not have the last word.
    menu().Back();  // the entry below the shop is the shop itself
    EXPECT_EQ(menu().pageStack(), Stack({"page-start", "page-shop"}));
    EXPECT_TRUE(s.Find("page-shop")->activeSelf());

    // Going back to a page on the stack drops everything above it.
    menu().Back(Page("page-start"));
    EXPECT_EQ(menu().pageStack(), Stack({"page-start"}));
    EXPECT_FALSE(s.Find("page-shop")->activeSelf());
    // The options page was never opened, so there is no entry to unwind to. The stack is emptied
    // and the page becomes its only entry.
    menu().Back(Page("page-options"));
    EXPECT_EQ(menu().pageStack(), Stack({"page-options"}));
    menu().Back();  // alone on the stack: nothing to go back to
    EXPECT_EQ(menu().pageStack(), Stack({"page-options"}));
}

TEST_F(MainMenuScene, PagesShowTheBalanceWhenOpenedAndTheShopKeepsItCurrent) {
    auto* progress = Core::Game::GameManager::instance();
    // Adding the difference brings the balance to exactly 400, whatever it was before.
    progress->AddCurrency(400 - progress->GetCurrency());
    menu().ShowMainMenuScreen();
    EXPECT_EQ(s.Find<Text>("page-main-coins-text")->text, "400");
    progress->AddCurrency(100);
    EXPECT_EQ(s.Find<Text>("page-main-coins-text")->text, "400");  // read when the page opened

    menu().ShowShopMenu();
    s.Step();
    EXPECT_EQ(s.Find<Text>("page-shop-coins-text")->text, "500");
    // The purchase takes 500 - 250 = 250 coins, and the label follows at once, without a Step or
    // reopening the page.
    s.Find<Button>("buy-health")->Click();
    EXPECT_EQ(progress->GetCurrency(), 250);
    EXPECT_EQ(s.Find<Text>("page-shop-coins-text")->text, "250");
}

TEST_F(MainMenuScene, StoryModeAndLevelsLoadThroughTheLoadingPage) {
    menu().ShowMainMenuScreen();
    menu().OpenStoryMode();
    EXPECT_TRUE(Shown("page-loading"));
    EXPECT_EQ(menu().pageStack(), Stack({"page-start", "page-main"}));  // loading leaves the stack alone
    // Loading runs over several frames; eight are enough for the new scene to become active.
    s.Step(8);
    EXPECT_EQ(s.world().ActiveSceneName(), "StoryMode");
}

TEST(MainMenuModes, EveryModeButtonLoadsItsSceneThroughTheLoadingPage) {
    const std::pair<const char*, const char*> modes[] = {
        {"btn-story", "StoryMode"}, {"btn-flight", "Runner"}, {"btn-race", "Race"}};
    for (const auto& [button, scene] : modes) {
        // A new session for each mode, because the click replaces the menu scene that the next
        // button would be looked up in.
        MenuSession s;
        auto* menu = s.world().FindFirstObjectOfType<TowerDefenseMainMenu>();
        menu->ShowMainMenuScreen();
        menu->ShowModeMenu();
        ASSERT_TRUE(s.Find<Button>(button)->interactable) << button;
        s.Find<Button>(button)->Click();
        EXPECT_TRUE(s.Find<Canvas>("page-loading")->enabled()) << button;
        s.Step(8);
        EXPECT_EQ(s.world().ActiveSceneName(), scene) << button;
    }
}

TEST_F(MainMenuScene, TheShopPageComesInEachTimeItIsShown) {
    // The pointer is kept over both visits, which works because pages are only shown and hidden
    // and no scene is loaded.
    auto* animator = s.Find<Animator>("page-shop");
    ASSERT_NE(animator, nullptr);
    const auto dragonScale = [&] { return s.Find("model0")->transform().localScale().y; };
    const float standScale = 0.32f;  // MODEL_SCALE of tools/ui/make_menu_scenes.py
    menu().ShowMainMenuScreen();
    // The second visit is the real check: it shows that the entrance starts over after the page
    // was hidden, instead of staying at its end state.
    for (int visit = 0; visit < 2; ++visit) {
        // Cleared for each visit, so the log below holds exactly this visit's ShowMenu and
        // HideMenu.
        animator->ClearTriggerLog();
        menu().ShowShopMenu();
        EXPECT_EQ(animator->triggerLog(), std::vector<std::string>{"ShowMenu"});
        s.Step();
        // One frame in, the scale must be below 0.16; after 30 more it must have reached 0.32.
        EXPECT_LT(dragonScale(), standScale / 2) << "visit " << visit << ": the dragon comes in from nothing";
        s.Step(30);
        EXPECT_FLOAT_EQ(dragonScale(), standScale) << "visit " << visit;
        EXPECT_EQ(animator->currentState(), "Shown");
        menu().Back();
        EXPECT_EQ(animator->triggerLog(), (std::vector<std::string>{"ShowMenu", "HideMenu"}));
        EXPECT_FALSE(s.Find("page-shop")->activeSelf());
    }
}

// One row of the lock table: the results recorded beforehand and what the level list must then
// show.
struct LockCase {
    const char* name;
    std::vector<std::pair<const char*, int>> results;  // stars recorded before the menu opens
    std::vector<int> shownStars;                        // per catalogue entry; -1 for a locked placeholder
};

class LevelListLocks : public ::testing::TestWithParam<LockCase> {};

// The rule under test: an entry opens once the entry directly before it holds at least two stars,
// and the first is open from the start.
TEST_P(LevelListLocks, EachLevelOpensOnTwoStarsOfTheOneBefore) {
    MenuSession s;
    auto* progress = Core::Game::GameManager::instance();
    for (auto [id, stars] : GetParam().results) progress->CompleteLevel(id, stars);
    // The session opened its scene before the results were recorded, so the menu is loaded again
    // to build its buttons from them.
    s.Load("MainMenu");
    const auto& buttons = s.world().FindFirstObjectOfType<TowerDefense::UI::LevelSelectScreen>()->buttons();
    // There may be more buttons than expected values; only the entries listed in the case are
    // checked.
    ASSERT_GE(buttons.size(), GetParam().shownStars.size());
    for (std::size_t i = 0; i < GetParam().shownStars.size(); ++i) {
        SCOPED_TRACE(i);
        auto* level = buttons[i]->GetComponent<TowerDefense::UI::LevelSelectButton>();
        ASSERT_NE(level, nullptr);
        // A locked entry still has a button, but it carries no level item and cannot be pressed.
        if (GetParam().shownStars[i] < 0) {
            EXPECT_EQ(level->item(), nullptr);
            EXPECT_FALSE(buttons[i]->interactable);
            continue;
        }
        ASSERT_NE(level->item(), nullptr);
        // Buttons must follow catalogue order, since the expected stars are matched to them by
        // index.
        EXPECT_EQ(level->item()->id, (*progress->levelList)[static_cast<int>(i)].id);
        int filled = 0;
        // The comparison adds 1 for each filled star image and 0 for any other.
        for (const auto& star : level->stars) filled += star->sprite == "star_full";
        EXPECT_EQ(filled, GetParam().shownStars[i]);
    }
    // Keyboard navigation runs along the row and leaves it left of the first button.
    EXPECT_EQ(buttons[0]->selectOnLeft.get(), s.Find<Button>("page-levels-back"));
    EXPECT_EQ(buttons[1]->selectOnLeft.get(), buttons[0].get());
    EXPECT_EQ(buttons[0]->selectOnRight.get(), buttons[1].get());
    // The row does not wrap round: nothing lies to the right of the last button.
    EXPECT_EQ(buttons.back()->selectOnRight.get(), nullptr);
}

// In OnlyTheLevelBeforeCounts, story1 has 1 star, so the second entry stays locked despite its own
// 3 stars, yet those 3 open the third, which shows 0. In BestResultsKept the later 1 star does not
// lower story1's 3.
INSTANTIATE_TEST_SUITE_P(Catalogue, LevelListLocks, ::testing::Values(
    LockCase{"NothingPlayed", {}, {0, -1, -1}},
    LockCase{"OneStarKeepsTheNextLocked", {{"story1", 1}}, {1, -1, -1}},
    LockCase{"TwoStarsOpenTheNext", {{"story1", 2}}, {2, 0, -1}},
    LockCase{"OnlyTheLevelBeforeCounts", {{"story1", 1}, {"story2", 3}}, {1, -1, 0}},
    LockCase{"BestResultsKept", {{"story1", 3}, {"story1", 1}, {"story2", 2}}, {3, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuScene, OptionsApplyVolumesAtOnceAndSaveThemOnClose) {
    auto* progress = Core::Game::GameManager::instance();
    auto* mixer = s.world().assets().Load<AudioMixer>("audio/mixer");
    menu().ShowOptionsMenu();
    EXPECT_FLOAT_EQ(s.Find<Slider>("opt-music")->value(), 1.0f);
    EXPECT_FLOAT_EQ(s.Find<Slider>("opt-look")->value(), 5.0f);  // nothing stored yet
    EXPECT_EQ(s.Find<Dropdown>("opt-quality")->value(), 2);

    // Moving the slider reaches the mixer straight away, while the stored volume waits until the
    // page closes.
    s.Find<Slider>("opt-music")->SetValue(0.5f);
    float db = 0;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
    // The slider is not mapped as plain amplitude: 20 * log10(0.5) would be about -6 dB, not
    // -12.1.
    EXPECT_NEAR(db, -12.1f, 0.1f);
    float master = 0, sfx = 0, music = 0;
    // The values come back in the order master, sfx, music.
    progress->GetVolumes(master, sfx, music);
    EXPECT_FLOAT_EQ(music, 1.0f);  // applied, not yet written

    s.Find<Dropdown>("opt-quality")->SetValue(0);
    EXPECT_EQ(Application::QualityLevel(), 0);
    // The fallback of -1 tells a stored 0 apart from a value that was never written.
    EXPECT_EQ(Preferences::GetInt("Quality", -1), 0);
    s.Find<Slider>("opt-look")->SetValue(8);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("LookSensitivity", 0), 8.0f);
    // Starts from 4 so that the button's reset to 0 is visible.
    Preferences::SetInt("TUTORIAL_STEP_SAVE_KEY", 4);
    s.Find<Button>("opt-tutorial")->Click();
    EXPECT_EQ(Preferences::GetInt("TUTORIAL_STEP_SAVE_KEY", -1), 0);

    // Leaving the page is what writes the volumes: the stored music value goes from 1.0 to 0.5
    // here.
    menu().Back();
    progress->GetVolumes(master, sfx, music);
    EXPECT_FLOAT_EQ(music, 0.5f);
    // Quality is held by Application, not by the session, so the level the page first showed is
    // put back for later tests.
    Application::SetQualityLevel(2);
}

TEST_F(MainMenuScene, ShopPlayStartsTheChosenLevelElseTheNextOneToPlay) {
    // The choice is static and may be left over from elsewhere, so it is cleared before the test
    // and again at its end.
    TowerDefense::UI::LevelChoice::Forget();
    EXPECT_EQ(TowerDefense::UI::LevelChoice::SceneToPlay(), "Level1");
    Core::Game::GameManager::instance()->CompleteLevel("story1", 2);
    EXPECT_EQ(TowerDefense::UI::LevelChoice::SceneToPlay(), "Level2");
    // Without a choice the next level to play is now Level2. Choosing story1 must override that,
    // which is why Level1 is expected after Play.
    TowerDefense::UI::LevelChoice::Choose("story1");
    menu().ShowShopMenu();
    s.Step();
    // Next and then previous returns to the first model, so Play must store index 0; the -1
    // fallback shows that it was written.
    s.Find<Button>("btn-next")->Click();
    s.Find<Button>("btn-prev")->Click();
    s.Find<Button>("btn-shop-play")->Click();
    EXPECT_EQ(Preferences::GetInt("SelectedPlayer", -1), 0);
    s.Step(8);
    EXPECT_EQ(s.world().ActiveSceneName(), "Level1");
    TowerDefense::UI::LevelChoice::Forget();
}

TEST(LevelSelectScene, OpensTheMenuAtTheLevelListWithTheWayBack) {
    MenuSession s("LevelSelect");
    auto& menu = *s.world().FindFirstObjectOfType<TowerDefenseMainMenu>();
    // The cast turns the menu's own field into the interface pointer that currentPage returns, so
    // the two can be compared.
    EXPECT_EQ(menu.currentPage(), dynamic_cast<Core::UI::IMainMenuPage*>(menu.levelSelectMenu.get()));
    // The test opened no page itself, so the scene must have put the main page below the level
    // list for the back key to find.
    s.PressKey("Escape");
    EXPECT_EQ(menu.currentPage(), dynamic_cast<Core::UI::IMainMenuPage*>(menu.MainMenu.get()));
}

}  // namespace
