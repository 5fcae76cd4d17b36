// Autoplay "defence [LEVEL]": plays Defence1..3 (or the one named) by touch only. It picks towers from the
// sidebar and places them by tapping a cell and confirming or by dragging them off the sidebar, sells and
// rebuilds one while building (full refund), sets the game speed, starts the waves, pauses and resumes once,
// builds the rest of its plan as the level currency allows and then upgrades towers through the tower panel.
#include "app/autoplay/DefenceBot.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

#include "app/Autoplay.h"
#include "app/autoplay/ScreenInput.h"
#include "core/game/GameManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/PlacementAreaBehaviour.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLibrary.h"
#include "towerdefense/towers/TowerPurchase.h"
#include "towerdefense/ui/BuildSidebar.h"
#include "towerdefense/ui/EndGameScreen.h"
#include "towerdefense/ui/GameUI.h"
#include "towerdefense/ui/TowerSpawnButton.h"
#include "towerdefense/ui/TowerUI.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;
using TowerDefense::Level::LevelManager;
using TowerDefense::Level::LevelState;
using TowerDefense::Towers::Tower;
using TowerDefense::UI::GameUI;
using TowerDefense::UI::GameUIState;

constexpr float k_GameTimeLimit = 900;   // seconds of game time before the bot gives up
constexpr int k_DragFrames = 14;         // frames a drag takes from the sidebar to its cell
// Game seconds between two spending decisions while the waves run; each decision buys at most one
// tower or one upgrade.
constexpr float k_DecisionInterval = 0.5f;

// Searches depth first, the root itself included, so when several objects share a name the first
// in child order wins. Null when none has it.
engine::GameObject* FindNamed(engine::Transform& root, const std::string& name) {
    if (root.gameObject().name() == name) return &root.gameObject();
    for (engine::Transform* child : root.children())
        if (engine::GameObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// The bot's hands and eyes on one level. Setup must succeed before anything else is called, since
// the other methods use its pointers unchecked. The actions step the session themselves, so the
// level moves on while the bot taps, and a screen position or balance read before an action may be
// stale after it.
class DefencePlayer {
public:
    DefencePlayer(GameSession& session, std::ostream& out) : m_session(session), m_fingers(session), m_world(session.world()), m_out(out) {}

    // Needs a scene that has already started, which is why PlayDefenceLevel steps the session
    // before calling it. False when any part of the level or its interface is missing; the bot
    // must not be used then.
    bool Setup() {
        m_ui = GameUI::instance();
        m_level = LevelManager::instance();
        m_sidebar = m_world.FindFirstObjectOfType<TowerDefense::UI::BuildSidebar>();
        m_screen = m_world.FindFirstObjectOfType<TowerDefense::UI::EndGameScreen>(true);
        return m_ui && m_level && m_sidebar && m_screen && m_level->waveManager();
    }

    std::string scene() const { return m_world.ActiveSceneName(); }
    float now() const { return engine::Time::time(); }
    int balance() const { return m_level->currentCurrency(); }
    LevelManager& level() { return *m_level; }

    // Looks under the GameUI's own transform, so a widget that hangs elsewhere in the scene is not
    // found by name.
    engine::GameObject* Widget(const std::string& name) { return FindNamed(m_ui->transform(), name); }

    // ---- fingers ------------------------------------------------------------------------------------------

    // Whether a finger at a screen point would touch the world (on the screen, under no widget).
    static bool WorldPoint(Vector2 p) {
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        return p.x > 1 && p.y > 1 && p.x < w - 1 && p.y < h - 1 && !engine::EventSystem::Current().RaycastWidget(p);
    }

    // A tap on the world; the frame after the finger lifts lets the interface answer it.
    void TapAt(Vector2 p) {
        // The finger must stay down for one frame and lift in another, so that the game sees both
        // the press and the release.
        const int finger = m_fingers.PressAt(p);
        m_session.Step();
        m_fingers.Release(finger);
        m_session.Step();
        m_session.Step();
    }

    // False both when there is no such widget and when it cannot be touched. Callers rely on this
    // to try one panel's button and then another's.
    bool TapWidget(const std::string& name) {
        engine::GameObject* widget = Widget(name);
        if (!widget || !m_fingers.Tap(*widget)) return false;
        m_session.Step();
        return true;
    }

    void Drag(Vector2 from, Vector2 to, int frames) {
        const int finger = m_fingers.PressAt(from);
        m_session.Step();
        // Moves in equal parts and ends exactly on the target: with 14 frames the first move
        // covers 1/14 of the way and the last has t = 1. The finger then lifts in a frame of its
        // own, so a drag of 14 frames takes 17 steps in all.
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            m_fingers.Move(finger, from + (to - from) * t);
            m_session.Step();
        }
        m_fingers.Release(finger);
        m_session.Step();
        m_session.Step();
    }

    // Holds for the camera as it stands now. After a pan the point has to be computed again, so
    // callers keep the world position and convert it just before each touch.
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Pans the camera by dragging the world until the point is well inside the free part of the screen and no
    // widget (a floating panel, say) covers it. Never grabs the ghost being placed, which would carry it instead.
    bool EnsureVisible(Vector3 world) {
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        const Vector2 centre{w * 0.5f, h * 0.5f};
        for (int attempt = 0; attempt < 8; ++attempt) {
            const Vector2 p = ScreenOf(world);
            // On a 1000 by 500 screen the accepted region is x from 200 to 800 and y from 150 to
            // 360.
            const bool inside = p.x > w * 0.2f && p.x < w * 0.8f && p.y > h * 0.3f && p.y < h * 0.72f;
            // Being inside the region is not enough, as a widget may still cover the point and
            // would take the touch.
            if (inside && WorldPoint(p)) return true;
            // Pull the point towards the centre; a covered point inside is pushed down instead.
            const Vector2 move = inside ? Vector2{0, -h * 0.15f} : (centre - p) * 0.5f;
            // With the point at (900, 250) on a 1000 by 500 screen, move is (-200, 0), half the
            // way to the centre (500, 250). The first grab candidate is (500, 310), and its drag
            // would end at (300, 310).
            Vector2 grab{};
            bool found = false;
            for (Vector2 candidate : {Vector2{w * 0.5f, h * 0.62f}, Vector2{w * 0.3f, h * 0.45f}, Vector2{w * 0.7f, h * 0.45f},
                                      Vector2{w * 0.5f, h * 0.38f}}) {
                const Vector2 end = candidate + move;
                // Both ends must be free world: the press so that it reaches the world and not a
                // widget, the end so that the drag does not finish on one. Either end near the
                // ghost rules the candidate out as well.
                if (WorldPoint(candidate) && WorldPoint(end) && !NearGhost(candidate) && !NearGhost(end)) {
                    grab = candidate;
                    found = true;
                    break;
                }
            }
            // No free stretch of world to drag on, so the camera cannot be moved from here and
            // further attempts would find the same.
            if (!found) return false;
            Drag(grab, grab + move, 8);
        }
        // After eight pans a point outside the central region is still accepted, as long as a
        // finger there would touch the world.
        return WorldPoint(ScreenOf(world));
    }

    // Within 200 pixels of the ghost counts as near. Without a ghost there is nothing to grab by
    // mistake, so every point is free.
    bool NearGhost(Vector2 p) const {
        if (!m_ui->isBuilding() || !m_ui->currentGhost()) return false;
        return Vector2::Distance(ScreenOf(m_ui->GetGhostPosition()), p) < 200;
    }

    // ---- building -----------------------------------------------------------------------------------------

    engine::GameObject* SidebarButton(const std::string& tower) {
        for (const auto& button : m_sidebar->buttons())
            if (button && button->tower() && button->tower()->towerName == tower) return &button->gameObject();
        return nullptr;
    }

    Tower* TowerAt(TowerDefense::Towers::PlacementAreaBehaviour& area, TowerDefense::Towers::IntVector2 cell) {
        return TowerDefense::Towers::TowerPurchase::FindTowerAt(area, cell);
    }

    // Builds one planned tower; "" when it stands, else why not (the placement is then cancelled).
    std::string Build(const DefenceBuild& step) {
        std::string why = TryBuild(step);
        // Tries the cancel button of one panel, then of the other, and presses Escape when neither
        // can be tapped. A ghost left in hand would keep the interface out of the Normal state,
        // and the next TryBuild and Select would refuse. A failure before building began has
        // nothing to cancel.
        if (!why.empty() && m_ui->isBuilding() && !TapWidget("confirm-cancel") && !TapWidget("invalid-cancel")) {
            engine::Input::FeedKeyDown("Escape");
            m_session.Step();
            engine::Input::FeedKeyUp("Escape");
            m_session.Step();
        }
        return why;
    }

    // Returns at the first check that fails and leaves the clean-up to Build. The area, the button
    // and the state of the interface are checked before the first touch, so a wrong plan entry
    // does not disturb the game.
    std::string TryBuild(const DefenceBuild& step) {
        auto* areaObject = m_world.FindById(step.area);
        auto* area = areaObject ? areaObject->GetComponent<TowerDefense::Towers::PlacementAreaBehaviour>() : nullptr;
        engine::GameObject* button = SidebarButton(step.tower);
        if (!area) return "no such placement area";
        if (!button) return "no such tower in the sidebar";
        if (m_ui->state() != GameUIState::Normal) return "the interface is busy";
        // Set by the loop below without a further check: SidebarButton has already found a button
        // that passes the same test.
        Tower* configuration = nullptr;
        for (const auto& b : m_sidebar->buttons())
            if (b && b->tower() && b->tower()->towerName == step.tower) configuration = b->tower();
        // The tower's dimensions go into the position along with the cell, so the point to touch
        // depends on which tower is being placed.
        const Vector3 target = area->GridToWorld(step.cell, configuration->dimensions);
        // The camera is moved before a ghost exists, so the pan has the whole world to grab.
        if (!EnsureVisible(target)) return "the cell cannot be brought into view";
        std::optional<Vector2> from = ScreenInput::TouchPoint(*button);
        if (!from) return "its sidebar button cannot be touched";
        if (step.byDrag) {
            // The drag leaves the ghost over the cell but buys nothing yet; both ways of placing
            // go on to the same checks and the same confirm button below.
            Drag(*from, ScreenOf(target), k_DragFrames);
        } else {
            TapAt(*from);
            if (m_ui->state() != GameUIState::Building) return "the sidebar button did not start building";
            // The confirm panel now floats over the centred ghost and may cover the cell: a tap elsewhere first
            // takes the ghost (and its panel) away, as a person would.
            if (!WorldPoint(ScreenOf(target))) {
                // The tap goes to the first free point more than 0.3 of the width from the cell.
                // On a 1000 by 500 screen with the cell at (400, 250), the point (250, 325) is
                // about 168 away and is passed over, while (750, 325) is about 358 away and is
                // taken.
                const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
                for (Vector2 away : {Vector2{w * 0.25f, h * 0.65f}, Vector2{w * 0.75f, h * 0.65f}, Vector2{w * 0.25f, h * 0.35f},
                                     Vector2{w * 0.75f, h * 0.35f}})
                    if (WorldPoint(away) && Vector2::Distance(away, ScreenOf(target)) > w * 0.3f) {
                        TapAt(away);
                        break;
                    }
            }
            // Asked again because the tap elsewhere may have found no suitable point, or may have
            // left the cell covered all the same.
            if (!WorldPoint(ScreenOf(target))) return "the cell stays covered while building";
            TapAt(ScreenOf(target));
        }
        if (!m_ui->isBuilding()) return "the placement ended early";
        // Compares where the ghost really stands with the plan before confirming, so that a tower
        // that slipped to a neighbouring cell or another area is not paid for.
        if (m_ui->currentArea() != area || !(m_ui->gridPosition() == step.cell))
            return engine::Str("the ghost went to ", m_ui->currentArea() ? m_ui->currentArea()->gameObject().name() : "no area",
                               " ", m_ui->gridPosition());
        if (!TapWidget("confirm-ok")) return "no confirm button to press";
        m_session.Step();
        // Success is read from the placement area itself and not from the interface having closed.
        Tower* built = TowerAt(*area, step.cell);
        if (!built) return "the confirmation built nothing";
        // Appended in building order, which AnyPlacedTower and AffordableUpgrade use to settle
        // which tower comes first.
        m_built.emplace_back(built);
        m_out << "  t=" << now() << "s built " << step.tower << " on " << step.area << " at (" << step.cell.x << ", "
              << step.cell.y << ") by " << (step.byDrag ? "dragging it off the sidebar" : "tapping the cell and confirming")
              << " for " << configuration->purchaseCost() << "\n";
        return "";
    }

    // True when exactly this tower ends up selected. A tap that lands on a neighbour counts as a
    // failure, so Upgrade and Sell never press the panel buttons of another tower.
    bool Select(Tower& tower) {
        if (m_ui->state() != GameUIState::Normal) return false;
        if (m_ui->isTowerSelected() && m_ui->selectedTower() != &tower) TapWidget("hud-preview");  // anything but the world
        if (!EnsureVisible(tower.position())) return false;
        // The tap aims 0.6 units above the tower's base, not at the point EnsureVisible has
        // checked, so this point needs its own test for a covering widget.
        const Vector2 p = ScreenOf(tower.transform().position() + Vector3{0, 0.6f, 0});
        if (!WorldPoint(p)) return false;
        TapAt(p);
        return m_ui->selectedTower() == &tower;
    }

    bool Upgrade(Tower& tower) {
        // Level and cost are read before the purchase, because afterwards the tower already
        // reports those of its new level.
        const int level = tower.currentLevel();
        const int cost = tower.GetCostForNextLevel();
        if (!Select(tower) || !TapWidget("tp-upgrade") || !TapWidget("tp-upgrade-confirm")) return false;
        // Pressing the buttons proves nothing by itself: the upgrade counts when the level has
        // risen by exactly one. Levels count from 0, so a tower going from 0 to 1 is printed as
        // level 2.
        if (tower.currentLevel() != level + 1) return false;
        m_out << "  t=" << now() << "s upgraded " << tower.towerName << " at (" << tower.gridPosition().x << ", "
              << tower.gridPosition().y << ") to level " << tower.currentLevel() + 1 << " through the tower panel for "
              << cost << "\n";
        return true;
    }

    bool Sell(Tower& tower) {
        // Name, cell and refund are copied now for the message, since the tower may no longer
        // exist once it is sold.
        const std::string name = tower.towerName;
        const auto cell = tower.gridPosition();
        const int refund = tower.GetSellLevel();
        // A Ref can be asked after the sale whether the tower is still there; the plain reference
        // could not. The sale holds when the tower is gone or marked dead.
        engine::Ref<Tower> handle(&tower);
        if (!Select(tower) || !TapWidget("tp-sell") || !TapWidget("tp-sell-confirm")) return false;
        m_session.Step();
        if (handle && !handle->isDead()) return false;
        m_out << "  t=" << now() << "s sold " << name << " at (" << cell.x << ", " << cell.y
              << ") through the tower panel for " << refund << "\n";
        return true;
    }

    bool PauseAndResume() {
        if (!TapWidget("hud-pause") || m_ui->state() != GameUIState::Paused) return false;
        const float at = now();
        for (int i = 0; i < 30; ++i) m_session.Step();  // half a second of real time, no game time
        // An exact comparison is right here: with the clock stopped both reads give the same
        // value, and the smallest advance should show.
        const bool frozen = now() == at;
        if (!TapWidget("pause-resume") || m_ui->state() != GameUIState::Normal) return false;
        m_out << "  t=" << at << "s paused with the pause button (game time " << (frozen ? "stood still" : "moved!")
              << ") and resumed\n";
        return frozen;
    }

    // Gives the number of presses, not a speed. The speed reached is read back from the interface
    // for the message.
    bool SetSpeed(int taps) {
        for (int i = 0; i < taps; ++i)
            if (!TapWidget("hud-speed")) return false;
        m_out << "  game speed " << m_ui->gameSpeed() << "x\n";
        return true;
    }

    // The cheapest upgrade the currency covers (of equal ones, the tower built first), or null.
    Tower* AffordableUpgrade() {
        Tower* best = nullptr;
        for (const engine::Ref<Tower>& built : m_built) {
            Tower* t = built.get();
            // Sold towers stay in m_built, so each entry has to be tested before use.
            if (!t || t->isDead() || t->isAtMaxLevel() || !t->placementArea()) continue;
            const int cost = t->GetCostForNextLevel();
            // A negative cost means there is no upgrade to buy; a cost equal to the balance is
            // still affordable.
            if (cost < 0 || cost > balance()) continue;
            // The strict comparison keeps the earlier tower on a tie: with 100 to spend and costs
            // of 80, 60 and 60 in building order, the second tower is chosen.
            if (!best || cost < best->GetCostForNextLevel()) best = t;
        }
        return best;
    }

    // The first of the towers it built that still stands, or null.
    Tower* AnyPlacedTower() {
        for (const engine::Ref<Tower>& built : m_built)
            if (Tower* t = built.get(); t && !t->isDead() && t->placementArea()) return t;
        return nullptr;
    }

    int TowerCost(const std::string& name) {
        for (const auto& b : m_sidebar->buttons())
            if (b && b->tower() && b->tower()->towerName == name) return b->tower()->purchaseCost();
        // With a balance of 0 or more, -1 passes as affordable, so buildNext goes on to try the
        // unknown tower, reports it and skips it instead of waiting for money forever.
        return -1;
    }

    TowerDefense::UI::EndGameScreen& endScreen() { return *m_screen; }
    GameUI& ui() { return *m_ui; }

private:
    GameSession& m_session;
    ScreenInput m_fingers;
    engine::World& m_world;
    std::ostream& m_out;
    GameUI* m_ui = nullptr;
    LevelManager* m_level = nullptr;
    TowerDefense::UI::BuildSidebar* m_sidebar = nullptr;
    TowerDefense::UI::EndGameScreen* m_screen = nullptr;
    std::vector<engine::Ref<Tower>> m_built;  // the towers it built, in the order it built them
};

// What the bot builds in each shipped level, in order: the first is also sold and rebuilt while building.
const std::map<std::string, std::vector<DefenceBuild>>& Plans() {
    // Built once, at the first call. The map sorts by name, which makes Defence1, Defence2,
    // Defence3 the playing order. Within a plan the order matters too: the bot saves up for the
    // next tower and does not jump ahead to a cheaper one.
    static const std::map<std::string, std::vector<DefenceBuild>> plans = {
        {"Defence1",
         {{"Laser", "grid-west", {3, 8}, false},
          {"Laser", "grid-east", {0, 8}, true},
          {"Rocket", "grid-west", {3, 5}, false},
          {"Frost", "grid-east", {0, 5}, true},
          {"Mortar", "grid-east", {1, 10}, false},
          {"Rocket", "grid-west", {3, 2}, true},
          {"Laser", "grid-east", {0, 2}, false}}},
        {"Defence2",
         {{"Rocket", "grid-south", {1, 7}, false},
          {"Laser", "grid-north", {0, 1}, true},
          {"Laser", "grid-north", {5, 1}, false},
          {"Mint", "grid-north", {2, 4}, true},
          {"Frost", "grid-south", {2, 3}, false},
          {"Mortar", "grid-south", {1, 0}, true},
          {"Rocket", "grid-east", {0, 5}, false},
          {"Rocket", "grid-west", {2, 5}, true},
          {"Tempest", "grid-south", {1, 4}, false}}},
        {"Defence3",
         {{"Laser", "grid-corridor", {0, 1}, false},
          {"Laser", "grid-corridor", {1, 1}, true},
          {"Frost", "grid-corridor", {2, 1}, false},
          {"Laser", "grid-corridor", {3, 1}, true},
          {"Laser", "grid-corridor", {4, 1}, false},
          {"Frost", "grid-corridor", {5, 1}, true},
          {"Rocket", "grid-east", {0, 6}, false},
          {"Rocket", "grid-west", {3, 6}, true},
          {"Mortar", "grid-west", {2, 9}, false},
          {"Rocket", "grid-east", {0, 3}, true}}},
    };
    return plans;
}

}  // namespace

// Plays in three stages: build with the starting money, start the waves, then spend and step until
// the level ends. The session lives as long as this call, so each level starts from a fresh one.
int PlayDefenceLevel(const SessionOptions& options, const std::vector<DefenceBuild>& plan, std::ostream& out) {
    GameSession session(options);
    session.Step();
    session.Step();
    DefencePlayer bot(session, out);
    if (!bot.Setup()) {
        out << "defence: " << options.scene << " has no tower-defence level with its interface\n";
        return 1;
    }
    const std::string scene = bot.scene();
    out << "defence: " << scene << " with " << bot.level().towerLibrary->Count() << " towers to build, "
        << bot.level().waveManager()->totalWaves() << " waves and " << bot.balance() << " to spend\n";

    // Starts at 0 although the first entry is built just below: that tower is sold again, and
    // buildNext then builds it for good.
    std::size_t next = 0;
    // True when the plan has moved on, even if the build failed; false when the plan is finished
    // or its next tower costs more than the balance. A failed entry is reported and not tried
    // again.
    auto buildNext = [&] {
        if (next >= plan.size() || bot.TowerCost(plan[next].tower) > bot.balance()) return false;
        if (std::string why = bot.Build(plan[next]); !why.empty()) {
            out << "  t=" << bot.now() << "s could not build " << plan[next].tower << " on " << plan[next].area << " ("
                << why << "); skipping it\n";
        }
        ++next;
        return true;
    };
    // While building: the first tower, sold (everything back) and built again, then what the start money buys.
    if (!plan.empty() && bot.Build(plan.front()).empty()) {
        if (Tower* first = bot.AnyPlacedTower()) bot.Sell(*first);
    }
    // Ends by itself, because every true result advances the plan by one entry.
    while (buildNext()) {
    }
    bot.SetSpeed(2);
    if (!bot.TapWidget("hud-start")) out << "  the start button cannot be touched\n";
    out << "  t=" << bot.now() << "s started the waves\n";

    int waveShown = 0;
    bool paused = false;
    // The first decision is due at once.
    float nextDecision = bot.now();
    // A level that runs into the time limit or a quit request has not reached the Win state, so it
    // is reported as lost below.
    while (!bot.level().isGameOver() && bot.now() < k_GameTimeLimit && !session.QuitRequested()) {
        const int wave = bot.level().waveManager()->waveNumber();
        // Each step sees the same wave number again; remembering the last one printed gives a
        // single line per wave.
        if (bot.level().levelState() != LevelState::Building && wave != waveShown) {
            waveShown = wave;
            out << "  t=" << bot.now() << "s wave " << wave << "/" << bot.level().waveManager()->totalWaves()
                << " (currency " << bot.balance() << ", home bases " << bot.level().GetAllHomeBasesHealth() << ")\n";
        }
        // Tried once: the "|| true" sets the flag whatever the outcome, so a failed pause is not
        // repeated every frame.
        if (!paused && wave == 1 && bot.now() > 4) paused = bot.PauseAndResume() || true;
        if (bot.now() >= nextDecision && bot.ui().state() == GameUIState::Normal) {
            // Set before spending, whose taps take game time themselves. A decision at 10.0 puts
            // the next at 10.5, and if the build lasts longer than that, the next is due as soon
            // as it ends. While the interface is busy the decision stays due and is not lost.
            nextDecision = bot.now() + k_DecisionInterval;
            // Spend as soon as possible: the next planned tower, else the cheapest upgrade that is cheaper than it.
            if (!buildNext())
                if (Tower* t = bot.AffordableUpgrade();
                    t && (next >= plan.size() || t->GetCostForNextLevel() < bot.TowerCost(plan[next].tower)))
                    bot.Upgrade(*t);
        }
        // Also runs when nothing was bought, so the level always advances.
        session.Step();
    }
    for (int i = 0; i < 10; ++i) session.Step();  // the end screen opens and records the result

    // Read after the extra steps, as is the score, which the end screen holds.
    const bool won = bot.level().levelState() == LevelState::Win;
    const int stars = bot.endScreen().finalScore();
    out << "  t=" << bot.now() << "s home bases " << bot.level().GetAllHomeBasesHealth() << " left\n";
    if (auto* manager = Core::Game::GameManager::instance()) {
        // Null for a scene that is not in the game's level list; the line about the recorded stars
        // is then left out.
        if (const Core::Game::LevelItem* item = manager->GetLevelForCurrentScene())
            out << "  recorded: " << item->id << " with " << manager->GetStarsForLevel(item->id) << " stars\n";
    }
    if (won) out << "defence: " << scene << " won stars " << stars << "\n";
    else out << "defence: " << scene << " lost\n";
    return won ? 0 : 1;
}

namespace {

int PlayDefence(const SessionOptions& base, std::ostream& out) {
    std::vector<std::string> scenes;
    // A scene named on the command line is played alone, even one without a plan; otherwise every
    // level with a plan is played.
    if (!base.scene.empty()) scenes.push_back(base.scene);
    else
        for (const auto& [name, plan] : Plans()) scenes.push_back(name);
    int rc = 0;
    for (const std::string& scene : scenes) {
        SessionOptions options = base;
        options.scene = scene;
        auto plan = Plans().find(scene);
        // A level without a plan gets an empty one: the bot builds and upgrades nothing and just
        // lets the waves run. With "|=" one lost level makes the whole run return 1, while the
        // remaining levels are still played.
        rc |= PlayDefenceLevel(options, plan == Plans().end() ? std::vector<DefenceBuild>{} : plan->second, out);
    }
    return rc;
}

}  // namespace
}  // namespace app

// PlayDefence sits in an unnamed namespace, so it can be named in this source file alone and has
// to be registered here.
BW_AUTOPLAY_MODE("defence", "plays Defence1..3 (or LEVEL) by touch: builds, sells, upgrades, waves; prints the stars",
                 app::PlayDefence);
