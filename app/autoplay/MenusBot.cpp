// Autoplay "menus": walks the game from its first screen as a player would, by touches inside the widgets'
// visible rectangles only: start page, main menu, options (moves the music volume), back, the level list, the
// first level (won by the story pilot, and again through the end screen's Restart until the coins buy an
// upgrade), the end screen's Menu, the level list again (stars and the next level open), the flight game from
// the mode page (flown by drag until it crashes) and its result screen's Menu, the shop (an upgrade bought, a
// dragon chosen), back, and quitting through the start page's question.
// It prints "menus: reached <page or scene>" for every screen it reaches and ends with "menus: done".
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/Autoplay.h"
#include "app/autoplay/RunnerPilot.h"
#include "app/autoplay/ScreenInput.h"
#include "app/autoplay/StoryPilot.h"
#include "core/game/GameManager.h"
#include "core/prefs/PreferenceKeys.h"
#include "menus/LevelSelectScreen.h"
#include "menus/LoadingMenu.h"
#include "menus/OptionsMenu.h"
#include "menus/TowerDefenseMainMenu.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "runner/PlayerController.h"
#include "runner/RunnerScreen.h"
#include "runner/ScoreManager.h"
#include "shop_ads/PlayerUpgrades.h"
#include "story/LevelManagerNew.h"

namespace app {
namespace {

using TowerDefense::UI::HUD::TowerDefenseMainMenu;

constexpr float k_SceneWait = 5.0f;       // seconds of game time a screen may take to appear
constexpr int k_CoinsForAnUpgrade = 250;  // the dearest first upgrade of a dragon
constexpr int k_MostReplays = 8;
constexpr double k_RunnerSteerSeconds = 4;   // of steering before the bot lets go
constexpr double k_RunnerCrashSeconds = 60;  // an unsteered dragon meets an enemy well before this

class MenusBot {
public:
    MenusBot(const SessionOptions& base, std::ostream& out) : m_out(out) {
        SessionOptions options = base;
        options.scene.clear();  // the game's first scene
        m_session = std::make_unique<GameSession>(options);
        m_fingers = std::make_unique<ScreenInput>(*m_session);
    }

    int Run() {
        m_session->Step();
        if (!Expect("start page") || !Tap("btn-start") || !Expect("main menu")) return 1;
        if (!Tap("btn-options") || !Expect("options") || !SetMusicVolume(0.4f)) return 1;
        if (!Tap("page-options-back") || !Expect("main menu")) return 1;
        float master = 0, sfx = 0, music = 0;
        Core::Game::GameManager::instance()->GetVolumes(master, sfx, music);
        m_out << "menus: music volume in the save: " << Round2(music) << "\n";
        if (!Tap("btn-play") || !Expect("game mode") || !Tap("btn-levels") || !Expect("level list")) return 1;
        if (!TapLevel("story1") || !ExpectScene("Level1")) return 1;

        if (!Win()) return 1;
        // A new player's coins buy no upgrade yet: play the level again from its end screen until they do.
        while (Core::Game::GameManager::instance()->GetCurrency() < k_CoinsForAnUpgrade) {
            if (++m_wins > k_MostReplays) {
                m_out << "menus: still short of coins after " << k_MostReplays << " replays\n";
                return 1;
            }
            m_out << "menus: " << Core::Game::GameManager::instance()->GetCurrency() << " coins, playing Level1 again\n";
            if (!Tap("end-restart") || !ExpectRestart() || !Win()) return 1;
        }
        if (!Tap("end-menu") || !ExpectScene("MainMenu") || !Expect("start page"))
            return 1;
        if (!Tap("btn-start") || !Expect("main menu") || !Tap("btn-play") || !Expect("game mode") ||
            !Tap("btn-levels") || !Expect("level list"))
            return 1;
        if (!ReportLevels()) return 1;

        if (!Tap("page-levels-back") || !Expect("game mode")) return 1;
        if (!Tap("btn-flight") || !ExpectScene("Runner") || !FlyTheRunner()) return 1;
        if (!Tap("menu-button") || !ExpectScene("MainMenu") || !Expect("start page") || !Tap("btn-start") ||
            !Expect("main menu"))
            return 1;
        if (!Tap("btn-dragons") || !Expect("shop") || !Shop()) return 1;
        if (!Tap("page-shop-back") || !Expect("main menu") || !Tap("page-main-back") || !Expect("start page")) return 1;
        if (!Tap("btn-start-quit") || !WaitForTouchable("btn-quit-yes")) return 1;
        m_out << "menus: reached quit question\n";
        if (!Tap("btn-quit-yes")) return 1;
        if (!m_session->QuitRequested()) {
            m_out << "menus: the game did not quit\n";
            return 1;
        }
        m_out << "menus: done\n";
        return 0;
    }

private:
    static double Round2(float v) { return std::round(v * 100.0) / 100.0; }

    engine::World& world() { return m_session->world(); }

    // The name of the page the menu shows, "" outside the menu scene.
    std::string PageName() {
        auto* menu = world().FindFirstObjectOfType<TowerDefenseMainMenu>();
        if (!menu) return "";
        const Core::UI::IMainMenuPage* page = menu->currentPage();
        const std::pair<const Core::UI::IMainMenuPage*, const char*> names[] = {
            {menu->StartMenu.get(), "start page"},       {menu->MainMenu.get(), "main menu"},
            {menu->ModeSelectMenu.get(), "game mode"},   {menu->levelSelectMenu.get(), "level list"},
            {menu->optionsMenu.get(), "options"},        {menu->ShopSelectMenu.get(), "shop"},
            {menu->loadingMenu.get(), "loading page"}};
        for (const auto& [p, name] : names)
            if (p && p == page) return name;
        return "another page";
    }

    bool WaitFor(const std::function<bool()>& done) {
        const double until = world().time().unscaledTime + k_SceneWait;
        while (!done()) {
            if (world().time().unscaledTime > until) return false;
            m_session->Step();
        }
        return true;
    }

    bool Expect(const std::string& page) {
        if (!WaitFor([&] { return PageName() == page; })) {
            m_out << "menus: expected the " << page << ", the menu shows " << (PageName().empty() ? "nothing" : PageName())
                  << " in scene " << world().ActiveSceneName() << "\n";
            return false;
        }
        m_out << "menus: reached " << page << "\n";
        return true;
    }

    bool ExpectScene(const std::string& scene) {
        bool loadingShown = false;
        const bool ok = WaitFor([&] {
            if (auto* loading = world().FindFirstObjectOfType<TowerDefense::UI::LoadingMenu>())
                if (loading->progress() && !loadingShown) {
                    loadingShown = true;
                    m_out << "menus: reached loading page\n";
                }
            return world().ActiveSceneName() == scene;
        });
        if (!ok) {
            m_out << "menus: expected scene " << scene << ", still in " << world().ActiveSceneName() << "\n";
            return false;
        }
        m_session->Step();  // the new scene starts
        m_out << "menus: reached " << scene << "\n";
        return true;
    }

    bool Win() {
        if (FlyStoryLevel(*m_session, m_out)) return true;
        m_out << "menus: Level1 was not won\n";
        return false;
    }

    // The end screen's Restart loads the level again: a new level manager, playing.
    bool ExpectRestart() {
        if (!WaitFor([&] { return LevelManagerNew::instance() && !LevelManagerNew::instance()->isGameOver(); })) {
            m_out << "menus: Restart did not load the level again\n";
            return false;
        }
        m_session->Step();
        m_out << "menus: reached " << world().ActiveSceneName() << " again\n";
        return true;
    }

    // Waits until the widget can be touched and has stopped moving (a page still unfolding would carry it
    // away between the finger's press and its release).
    bool WaitForTouchable(const std::string& id) {
        std::optional<engine::Rect> before;
        const bool ok = WaitFor([&] {
            engine::GameObject* o = world().FindById(id);
            const std::optional<engine::Rect> now = o ? ScreenInput::VisibleRect(*o) : std::nullopt;
            const bool steady = now && before && now->x == before->x && now->y == before->y &&
                                now->width == before->width && now->height == before->height;
            before = now;
            return steady && ScreenInput::TouchPoint(*o);
        });
        if (!ok) {
            engine::GameObject* o = world().FindById(id);
            m_out << "menus: cannot touch " << id << ": " << (o ? ScreenInput::WhyNotTouchable(*o) : "there is none")
                  << "\n";
        }
        return ok;
    }

    // A person waits for a button that is still appearing (a page unfolding) before tapping it.
    bool Tap(const std::string& id) {
        if (!WaitForTouchable(id)) return false;
        engine::GameObject* o = world().FindById(id);
        if (!o || !m_fingers->Tap(*o)) {
            m_out << "menus: cannot touch " << id << ": " << (o ? ScreenInput::WhyNotTouchable(*o) : "there is none")
                  << "\n";
            return false;
        }
        return true;
    }

    // A touch on the music slider at the point of the wanted value.
    bool SetMusicVolume(float volume) {
        engine::GameObject* slider = world().FindById("opt-music");
        if (!slider) return false;
        const int finger = m_fingers->Press(*slider, {volume, 0.5f});
        if (finger < 0) {
            m_out << "menus: cannot touch the music slider: " << ScreenInput::WhyNotTouchable(*slider) << "\n";
            return false;
        }
        m_session->Step();
        m_fingers->Release(finger);
        m_session->Step();
        m_out << "menus: music volume set to " << Round2(slider->GetComponent<engine::Slider>()->value()) << "\n";
        return true;
    }

    TowerDefense::UI::LevelSelectButton* LevelButton(const std::string& levelId) {
        for (auto* b : world().FindObjectsOfType<TowerDefense::UI::LevelSelectButton>())
            if (b->levelId() == levelId) return b;
        return nullptr;
    }

    bool TapLevel(const std::string& levelId) {
        auto* button = LevelButton(levelId);
        if (!button) {
            m_out << "menus: the level list has no open button for " << levelId << "\n";
            return false;
        }
        if (m_fingers->Tap(button->gameObject())) return true;
        m_out << "menus: cannot touch the level " << levelId << ": " << ScreenInput::WhyNotTouchable(button->gameObject()) << "\n";
        return false;
    }

    bool ReportLevels() {
        auto* manager = Core::Game::GameManager::instance();
        const Core::Game::LevelList& levels = *manager->levelList;
        bool firstHasStars = false, secondOpen = false;
        for (int i = 0; i < levels.Count(); ++i) {
            auto* button = LevelButton(levels[i].id);
            int filled = 0;
            if (button)
                for (const auto& star : button->stars) filled += star && star->sprite == button->starAchieved;
            m_out << "  " << levels[i].name << ": " << (button ? "open, " + std::to_string(filled) + " stars shown" : "locked")
                  << "\n";
            if (i == 0) firstHasStars = button && filled == manager->GetStarsForLevel(levels[i].id) && filled > 0;
            if (i == 1) secondOpen = button != nullptr;
        }
        if (!firstHasStars || !secondOpen) {
            m_out << "menus: the level list should show Level1's stars and Level2 open\n";
            return false;
        }
        return true;
    }

    // The flight game: a drag starts it and steers for a while (as the runner bot does), then the finger lifts
    // and the dragon flies straight on into an enemy; the result screen follows.
    bool FlyTheRunner() {
        RunnerPilot pilot;
        const auto dragonZ = [] {
            const Skylane::PlayerController* dragon = Skylane::PlayerController::Instance();
            return dragon ? dragon->transform().position().z : 0.0f;
        };
        const float startZ = dragonZ();
        const double steerUntil = world().time().unscaledTime + k_RunnerSteerSeconds;
        while (world().time().unscaledTime < steerUntil && !RunnerCrashed()) {
            pilot.Act();
            m_session->Step();
        }
        pilot.Release();
        m_session->Step();
        m_out << "menus: flew " << std::lround(dragonZ() - startZ) << " units of the tunnel by dragging, then let go\n";
        const double crashBy = world().time().unscaledTime + k_RunnerCrashSeconds;
        while (!RunnerCrashed()) {
            if (world().time().unscaledTime > crashBy) {
                m_out << "menus: the runner dragon flew on without crashing\n";
                return false;
            }
            m_session->Step();
        }
        if (!WaitForTouchable("menu-button")) return false;
        const Skylane::ScoreManager* score = Skylane::ScoreManager::Instance();
        m_out << "menus: reached runner result screen (score " << (score ? score->Score() : 0) << ")\n";
        return true;
    }

    bool RunnerCrashed() {
        auto* screen = world().FindFirstObjectOfType<Skylane::RunnerScreen>();
        return screen && screen->crashed();
    }

    bool Shop() {
        auto* manager = Core::Game::GameManager::instance();
        auto* shop = world().FindFirstObjectOfType<PlayerUpgrades>();
        if (!shop) return false;
        const int before = manager->GetCurrency();
        const std::string price = world().FindById("price-health")->GetComponent<engine::Text>()->text;
        if (!Tap("buy-health")) return false;
        const int after = manager->GetCurrency();
        m_out << "menus: bought a health upgrade for " << price << " coins: " << before << " -> " << after << "\n";
        if (after >= before) {
            m_out << "menus: the purchase changed nothing\n";
            return false;
        }
        if (!Tap("btn-choose")) return false;
        m_out << "menus: chose " << shop->Character[static_cast<std::size_t>(shop->i)].PlayerNames << " (SelectedPlayer = "
              << engine::Preferences::GetInt(Core::Prefs::k_SelectedPlayer, 0) << ")\n";
        return true;
    }

    std::ostream& m_out;
    std::unique_ptr<GameSession> m_session;
    std::unique_ptr<ScreenInput> m_fingers;
    int m_wins = 0;
};

int PlayMenus(const SessionOptions& base, std::ostream& out) { return MenusBot(base, out).Run(); }

}  // namespace
}  // namespace app

BW_AUTOPLAY_MODE("menus",
                 "walks the menus by touch: options, the level list, Level1 won, stars, the flight game, the shop, quitting",
                 app::PlayMenus);
