// The player's side of a shipped level (Defence1 with its interface): the end screen's star tiers, the pause
// menu, pausing that stops the waves and the income, sale refunds before and after the first wave, the touch
// scheme's floating confirm and cancel panels, the Escape key, and the build interface's ghosts and range circles
// made with the level and reused.
#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"
#include "menus/UiBehaviours.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/TowerPlacementGrid.h"
#include "towerdefense/towers/TowerPurchase.h"
#include "towerdefense/ui/BuildSidebar.h"
#include "towerdefense/ui/EndGameScreen.h"
#include "towerdefense/ui/GameUI.h"
#include "towerdefense/ui/PauseMenu.h"
#include "towerdefense/ui/RadiusVisualizerController.h"
#include "towerdefense/ui/TowerPlacementGhost.h"
#include "towerdefense/towers/Affector.h"
#include "towerdefense/towers/TowerLibrary.h"
#include "towerdefense/towers/TowerStock.h"
#include "towerdefense/ui/TowerDefenseTouchInput.h"
#include "towerdefense/ui/TowerSpawnButton.h"

using namespace TowerDefense;

using engine::Vector2;
using menus_testing::MenuSession;
using UI::GameUIState;

// The stars follow the share of health left. The rows pin the borders: 98 of 200 is still 1 star
// and 100 of 200 already 2, while 199 of 200 stays at 2 because 3 is kept for health that is full
// within rounding.
TEST(EndGameScreenStars, TiersByTheHealthLeft) {
    struct Case {
        float remaining, maximum;
        int stars;
    };
    const Case cases[] = {
        {200, 200, 3},        // full health
        {199.9999f, 200, 3},  // approximately full
        {190, 200, 2},        // above 0.9, below full: the nearest tier below full health
        {199, 200, 2},
        {180, 200, 2},        // 0.9
        {100, 200, 2},        // 0.5 (two bases of 100, one at 100 and one at 0)
        {98, 200, 1},         // 0.49
        {1, 200, 1},
        {0, 200, 0},          // a loss
        {-5, 200, 0},
        {0, 0, 0},            // no home bases: not a number
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI::EndGameScreen::CalculateScore(c.remaining, c.maximum), c.stars) << c.remaining << " of " << c.maximum;
}

namespace {

// A running Defence1 with shortcuts for tapping its interface. Members are initialised in the
// order they are declared, so s has to stay first: the two instance() calls look up objects of the
// level it loads. ui and level are borrowed and hold only as long as that level does.
struct DefenceSession {
    MenuSession s{"Defence1"};
    UI::GameUI* ui = UI::GameUI::instance();
    Level::LevelManager* level = Level::LevelManager::instance();

    DefenceSession() { s.Step(2); }
    int balance() const { return level->currentCurrency(); }
    // Searches only below the interface's own object, so objects of the level outside it are not
    // found by name.
    engine::GameObject* Named(const std::string& name) { return Find(ui->transform(), name); }
    // Depth first, a parent before its children, and the first match wins, so with two objects of
    // one name the earlier branch is returned. Null when the name is absent.
    static engine::GameObject* Find(engine::Transform& t, const std::string& name) {
        if (t.gameObject().name() == name) return &t.gameObject();
        for (engine::Transform* c : t.children())
            if (auto* found = Find(*c, name)) return found;
        return nullptr;
    }
    // Goes through the main camera and drops the depth, which leaves the pixel position that the
    // touch feed takes.
    Vector2 ScreenOf(engine::Vector3 world) {
        engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vector2 CellPoint(const std::string& grid, Towers::IntVector2 cell) {
        return ScreenOf(s.Find<Towers::TowerPlacementGrid>(grid)->GridToWorld(cell, Towers::IntVector2::one()));
    }
    // Down and up at one point with a single frame between, which reads as a tap and not a drag or
    // a hold. The two frames after the release let its effects happen before the caller checks
    // them.
    void Tap(Vector2 p) {
        engine::Input::FeedTouchDown(0, p);
        s.Step();
        engine::Input::FeedTouchUp(0, p);
        s.Step(2);
    }
    // Presses the widget through the touch input at the middle of its screen rectangle instead of
    // calling its handler, so it must also be laid out where a finger can reach it. The name must
    // exist and carry a RectTransform, as neither lookup is checked for null.
    void TapWidget(const std::string& name) {
        Tap(Named(name)->GetComponent<engine::RectTransform>()->screenRect().center());
    }
};

}  // namespace

TEST(DefencePlay, PauseMenuFollowsThePauseWithTheLevelAndConfirmations) {
    DefenceSession d;
    auto* menu = d.s.world().FindFirstObjectOfType<UI::PauseMenu>(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->state(), UI::PauseMenu::State::Closed);

    d.s.PressKey("Escape");
    EXPECT_EQ(d.ui->state(), GameUIState::Paused) << "Escape with nothing selected pauses";
    // Pausing works by setting the time scale to 0; the checks after resuming expect it back at 1.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(menu->state(), UI::PauseMenu::State::Open);
    EXPECT_EQ(menu->titleText->text, "Forked Road");
    EXPECT_TRUE(menu->pauseMenuCanvas->enabled());

    // The button is a toggle. The first press shows the confirmation, blocks the restart button
    // and dims the top panel; the second undoes that, so one question is open at a time.
    menu->LevelSelectPressed();
    EXPECT_EQ(menu->state(), UI::PauseMenu::State::LevelSelectPressed);
    EXPECT_TRUE(menu->levelSelectConfirmButton->gameObject().activeSelf());
    EXPECT_FALSE(menu->restartButton->interactable);
    EXPECT_EQ(menu->topPanel->color, menu->topPanelDisabledColor);
    menu->LevelSelectPressed();
    EXPECT_EQ(menu->state(), UI::PauseMenu::State::Open) << "a second press takes the confirmation back";
    EXPECT_FALSE(menu->levelSelectConfirmButton->gameObject().activeSelf());
    EXPECT_TRUE(menu->restartButton->interactable);

    // The restart question is left open on purpose, so that Escape has something to reset. It
    // resumes the game at once instead of only closing the question.
    menu->RestartPressed();
    EXPECT_TRUE(menu->restartConfirmButton->gameObject().activeSelf());
    d.s.PressKey("Escape");
    EXPECT_EQ(d.ui->state(), GameUIState::Normal) << "Escape in a later frame resumes";
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(menu->state(), UI::PauseMenu::State::Closed);
    EXPECT_FALSE(menu->restartConfirmButton->gameObject().activeSelf()) << "leaving the pause resets the confirmations";
    EXPECT_TRUE(menu->levelSelectButton->interactable);
    EXPECT_FALSE(menu->pauseMenuCanvas->enabled());
}

TEST(DefencePlay, PauseStopsTheWavesAndTheIncome) {
    DefenceSession d;
    // Ends the building phase, which starts the waves; 3 seconds are enough for a first enemy to
    // appear.
    d.level->BuildingCompleted();
    d.s.session().StepSeconds(3);
    ASSERT_GT(d.level->numberOfEnemies(), 0);
    const int enemies = d.level->numberOfEnemies();
    const int currency = d.balance();
    // Compared for exact equality while paused, which works for a float because nothing may be
    // added to it at all.
    const float progress = d.level->waveManager()->waveProgress();
    d.TapWidget("hud-pause");
    ASSERT_EQ(d.ui->state(), GameUIState::Paused);
    // Frames go on for 5 seconds with the time scale at 0, so whatever still advanced here would
    // not be running on scaled time.
    d.s.session().StepSeconds(5);
    EXPECT_EQ(d.level->numberOfEnemies(), enemies);
    EXPECT_EQ(d.balance(), currency) << "no income while paused";
    EXPECT_EQ(d.level->waveManager()->waveProgress(), progress);
    // The resume button is tapped while the time scale is 0, so touch input has to work without
    // game time passing.
    d.TapWidget("pause-resume");
    d.s.session().StepSeconds(3);
    EXPECT_GT(d.balance(), currency) << "income again";
    EXPECT_GT(d.level->waveManager()->waveProgress(), progress);
}

TEST(DefencePlay, SaleRefundsEverythingWhileBuildingAndTheSellValueAfterTheFirstWave) {
    DefenceSession d;
    auto* west = d.s.Find<Towers::TowerPlacementGrid>("grid-west");
    const int start = d.balance();
    Towers::Tower* laser = Towers::TowerPurchase::BuyAndPlace("Laser", *west, {3, 8});
    ASSERT_NE(laser, nullptr);
    const int cost = laser->purchaseCost();
    EXPECT_EQ(d.balance(), start - cost);
    // The sale acts on the selected tower, so selecting comes first.
    d.ui->SelectTower(laser);
    d.ui->SellSelectedTower();
    EXPECT_EQ(d.balance(), start) << "while building a sale gives back all that was paid";
    // A frame for the sold tower to go before the same cell is built on again.
    d.s.Step();

    laser = Towers::TowerPurchase::BuyAndPlace("Laser", *west, {3, 8});
    ASSERT_NE(laser, nullptr);
    // Read before the sale, since the tower and its level are gone afterwards. It has to be below
    // the cost, or the two refund rules would give the same sum and the test could not tell them
    // apart.
    const int sellValue = laser->currentTowerLevel()->sell();
    ASSERT_LT(sellValue, cost);
    d.level->BuildingCompleted();
    d.s.Step();
    // Taken after the waves have started and right before the sale. No frame runs between here and
    // the check, so income cannot blur the refund.
    const int before = d.balance();
    d.ui->SelectTower(laser);
    d.ui->SellSelectedTower();
    EXPECT_EQ(d.balance(), before + sellValue) << "once the waves run, the level's sell value";
}

TEST(DefencePlay, TapsWhileBuildingShowTheConfirmOrTheCancelPanelAtTheTap) {
    DefenceSession d;
    auto* touch = d.s.world().FindFirstObjectOfType<UI::TowerDefenseTouchInput>();
    ASSERT_NE(touch, nullptr);
    EXPECT_FLOAT_EQ(touch->edgeBand(), 216) << "a fifth of a 1080-pixel-wide screen";
    auto* west = d.s.Find<Towers::TowerPlacementGrid>("grid-west");
    // Occupies cell {3, 8}, which is tapped later as the place where building is not allowed.
    ASSERT_NE(Towers::TowerPurchase::BuyAndPlace("Laser", *west, {3, 8}), nullptr);

    auto* sidebar = d.s.world().FindFirstObjectOfType<UI::BuildSidebar>();
    // The second button of the sidebar, the Rocket, whose price of 90 is checked at the end.
    engine::GameObject* rocket = &sidebar->buttons()[1]->gameObject();
    d.Tap(rocket->GetComponent<engine::RectTransform>()->screenRect().center());
    ASSERT_EQ(d.ui->state(), GameUIState::Building) << "a tap on a sidebar button starts building";

    const Vector2 free = d.CellPoint("grid-west", {3, 1});
    d.Tap(free);
    EXPECT_TRUE(touch->confirmationButtons->canvasEnabled());
    EXPECT_FALSE(touch->invalidButtons->canvasEnabled());
    // The rectangle is in screen pixels with y growing upwards, the same as the tapped point, so
    // the two can be compared directly.
    const engine::Rect panel = touch->confirmationButtons->content->screenRect();
    EXPECT_NEAR(panel.center().x, free.x, 1) << "the panel floats at the tap";
    EXPECT_GT(panel.center().y, free.y) << "just above it";

    d.Tap(d.CellPoint("grid-west", {3, 8}));
    EXPECT_FALSE(d.ui->IsGhostAtValidPosition()) << "an occupied cell";
    EXPECT_TRUE(touch->invalidButtons->canvasEnabled());
    EXPECT_FALSE(touch->confirmationButtons->canvasEnabled());

    // Spend the money: the free cell is then valid but not affordable; income that covers it swaps the panels.
    d.Tap(free);
    // Takes away exactly what is there, leaving 0. The tap on the same cell that follows makes the
    // interface judge the placement again with no money.
    d.level->currency()->ChangeCurrency(-d.balance());
    d.Tap(free);
    EXPECT_TRUE(touch->invalidButtons->canvasEnabled()) << "unaffordable";
    // 200 covers the price of 90. No frame is stepped before the checks, so the panels must swap
    // as a direct result of the balance changing.
    d.level->currency()->AddCurrency(200);
    EXPECT_TRUE(touch->confirmationButtons->canvasEnabled());
    EXPECT_FALSE(touch->invalidButtons->canvasEnabled());

    const int before = d.balance();
    // The ghost still stands on the free cell from the last tap, and that is where the tower is
    // bought.
    d.TapWidget("confirm-ok");
    EXPECT_EQ(d.ui->state(), GameUIState::Normal);
    EXPECT_EQ(d.balance(), before - 90) << "the confirm button buys the Rocket";
    EXPECT_NE(Towers::TowerPurchase::FindTowerAt(*west, {3, 1}), nullptr);
}

// Each press of Escape does one thing, chosen by the current state: with a tower selected it only
// deselects, with nothing selected it pauses, when paused it resumes, and while placing it
// cancels.
TEST(DefencePlay, EscapeCancelsThenDeselectsThenPauses) {
    DefenceSession d;
    auto* west = d.s.Find<Towers::TowerPlacementGrid>("grid-west");
    Towers::Tower* laser = Towers::TowerPurchase::BuyAndPlace("Laser", *west, {3, 8});
    d.s.Step();
    // Aims 0.6 units above the tower's position, so that the tap lands on the tower rather than on
    // the floor at its foot.
    d.Tap(d.ScreenOf(laser->position() + engine::Vector3{0, 0.6f, 0}));
    ASSERT_EQ(d.ui->selectedTower(), laser) << "a tap on a tower selects it";
    d.s.PressKey("Escape");
    EXPECT_FALSE(d.ui->isTowerSelected());
    EXPECT_EQ(d.ui->state(), GameUIState::Normal);
    d.s.PressKey("Escape");
    EXPECT_EQ(d.ui->state(), GameUIState::Paused);
    // Leaves the pause again, so that the placement below starts from the normal state.
    d.s.PressKey("Escape");
    d.ui->SetToBuildMode(laser);
    d.s.PressKey("Escape");
    EXPECT_EQ(d.ui->state(), GameUIState::Normal) << "Escape cancels a placement";
}

// The ghosts and range circles are made with the level, one ghost per tower of the sidebar, and every placement,
// cancel and selection reuses them: none is made later. Circles round a placed tower stand where they would as its
// children, without being added to it.
TEST(DefencePlay, GhostsAndRangeCirclesAreMadeWithTheLevelAndReused) {
    DefenceSession d;
    // The true argument takes in inactive objects. Without it the ghosts would be missing from the
    // count, since they are inactive until a placement uses them.
    auto ghosts = [&] { return d.s.world().FindObjectsOfType<UI::TowerPlacementGhost>(true); };
    auto* circles = d.ui->radiusVisualizerController.get();
    ASSERT_NE(circles, nullptr);
    // The circles among the controller's children (its object holds the rest of the interface too).
    auto circlesMade = [&] {
        std::vector<const engine::Transform*> out;
        for (const engine::Transform* c : circles->transform().children())
            if (c->gameObject().name().find("range-circle") != std::string::npos) out.push_back(c);
        return out;
    };
    // The counts of ghosts and circles taken here, before anything is placed, are compared with
    // those at the very end, so one made in between shows up as a difference.
    const auto madeGhosts = ghosts();
    EXPECT_EQ(static_cast<int>(madeGhosts.size()), d.level->towerLibrary->Count()) << "one per tower, before any placement";
    for (const UI::TowerPlacementGhost* ghost : madeGhosts) EXPECT_FALSE(ghost->gameObject().activeSelf());
    const std::size_t madeCircles = circlesMade().size();
    EXPECT_GE(madeCircles, 1u) << "as many as the towers' levels can show at once";
    EXPECT_EQ(circles->shownCount(), 0);

    auto* sidebar = d.s.world().FindFirstObjectOfType<UI::BuildSidebar>();
    std::vector<UI::TowerPlacementGhost*> used;
    for (const auto& button : sidebar->buttons()) {
        d.Tap(button->GetComponent<engine::RectTransform>()->screenRect().center());
        ASSERT_EQ(d.ui->state(), GameUIState::Building) << button->tower()->towerName;
        // Taken while the placement is still on, before Escape ends it. The list follows the order
        // of the buttons, so used[0] belongs to the first button.
        used.push_back(d.ui->currentGhost());
        d.s.PressKey("Escape");
        ASSERT_EQ(d.ui->state(), GameUIState::Normal);
    }
    d.Tap(sidebar->buttons()[0]->GetComponent<engine::RectTransform>()->screenRect().center());
    EXPECT_EQ(d.ui->currentGhost(), used[0]) << "the same tower's placement takes the same ghost again";
    d.s.PressKey("Escape");
    for (std::size_t i = 1; i < used.size(); ++i) EXPECT_NE(used[i], used[0]) << "each tower its own ghost";

    auto* west = d.s.Find<Towers::TowerPlacementGrid>("grid-west");
    Towers::Tower* laser = Towers::TowerPurchase::BuyAndPlace("Laser", *west, {3, 8});
    ASSERT_NE(laser, nullptr);
    d.s.Step();
    // Counted after the tower is complete but before it is selected, so the only thing that could
    // change it is the selection's circles.
    const int towerChildren = laser->transform().childCount();
    d.Tap(d.ScreenOf(laser->position() + engine::Vector3{0, 0.6f, 0}));
    ASSERT_EQ(d.ui->selectedTower(), laser);
    ASSERT_EQ(circles->shownCount(), UI::RadiusVisualizerController::RangeProviderCount(*laser->currentTowerLevel()));
    EXPECT_EQ(laser->transform().childCount(), towerChildren) << "the circles are not added to the tower";
    const engine::Transform* circle = nullptr;
    for (const engine::Transform* c : circlesMade())
        if (c->gameObject().activeSelf()) circle = c;
    ASSERT_NE(circle, nullptr);
    // Turns a point above the tower's own origin into world space, which is where a child with
    // that local position would stand.
    const engine::Vector3 where = laser->transform().TransformPoint({0, circles->radiusVisualizerHeight, 0});
    EXPECT_LT(engine::Vector3::Distance(circle->position(), where), 1e-4f);
    float radius = 0;
    // Not every affector has to have a range; the cast gives null for those without one and they
    // are passed over.
    for (Towers::Affector* affector : laser->currentTowerLevel()->Affectors())
        if (auto* provider = dynamic_cast<Towers::ITowerRadiusProvider*>(affector)) radius = provider->effectRadius();
    // lossyScale is the scale in the world, parents included, so the circle must come out right
    // whatever it hangs under. A radius of 3 would need a scale of 6.
    EXPECT_NEAR(circle->lossyScale().x, 2 * radius, 1e-4f) << "the diameter of the range";
    d.s.PressKey("Escape");
    EXPECT_EQ(circles->shownCount(), 0);

    EXPECT_EQ(ghosts().size(), madeGhosts.size()) << "no ghost made after the start";
    EXPECT_EQ(circlesMade().size(), madeCircles) << "no circle made after the start";
}

// Towers and their levels come from the level's stock of fresh copies, in the order they were made: each serves
// once (a sold tower is not handed out again), stands where it is built, starts at level 0 with full health, and
// carries its level as a child. Past the stock a copy is made on the spot.
TEST(DefencePlay, TowersAndTheirLevelsComeFromTheLevelsStockOnce) {
    DefenceSession d;
    auto* stock = Towers::TowerStock::instance();
    ASSERT_NE(stock, nullptr);
    auto* west = d.s.Find<Towers::TowerPlacementGrid>("grid-west");
    Towers::Tower* laserTemplate = d.level->towerLibrary->Find("Laser");
    ASSERT_NE(laserTemplate, nullptr);
    // The stock counts its copies by template object, the tower and each of its levels separately,
    // so these references serve as the keys for the counts below.
    const engine::GameObject& towerTemplate = laserTemplate->gameObject();
    const engine::GameObject& firstLevel = laserTemplate->levels[0]->gameObject();
    const engine::GameObject& secondLevel = laserTemplate->levels[1]->gameObject();
    const int copies = stock->copiesOfEach;
    // The test takes two towers out of the stock before it goes past it, so there must be at least
    // two.
    ASSERT_GE(copies, 2);
    EXPECT_EQ(stock->CountLeft(towerTemplate), copies);
    EXPECT_EQ(stock->CountLeft(secondLevel), copies);

    // Plenty of money, so that a refused purchase points to the stock or the cell and not to the
    // price.
    d.level->currency()->AddCurrency(5000);
    Towers::Tower* laser = Towers::TowerPurchase::BuyAndPlace("Laser", *west, {3, 8});
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(stock->CountLeft(towerTemplate), copies - 1);
    EXPECT_EQ(stock->CountLeft(firstLevel), copies - 1);
    EXPECT_TRUE(laser->gameObject().activeInHierarchy());
    // The expected place is worked out from the tower's own dimensions, because the footprint
    // affects where its position lies over the cell.
    EXPECT_LT(engine::Vector3::Distance(laser->position(), west->GridToWorld({3, 8}, laser->dimensions)), 1e-4f);
    EXPECT_EQ(laser->currentLevel(), 0);
    EXPECT_EQ(laser->currentHealth(), laser->configuration.maxHealth);
    ASSERT_NE(laser->currentTowerLevel(), nullptr);
    EXPECT_EQ(laser->currentTowerLevel()->transform().parent(), &laser->transform());
    EXPECT_TRUE(laser->currentTowerLevel()->gameObject().activeInHierarchy());

    // Moves the tower from level 0 to level 1, so this time it is the second level's copies that
    // go down by one.
    ASSERT_EQ(Towers::TowerPurchase::Upgrade(*laser), Towers::TowerPurchaseResult::Done);
    EXPECT_EQ(stock->CountLeft(secondLevel), copies - 1) << "the upgrade's level came from the stock";
    EXPECT_EQ(laser->currentTowerLevel()->transform().parent(), &laser->transform());

    // A Ref turns false once its object is destroyed, which the raw pointer could not show. The
    // destruction is complete only after a frame, hence the step before the check.
    engine::Ref<Towers::Tower> sold(laser);
    ASSERT_EQ(Towers::TowerPurchase::Sell(*laser), Towers::TowerPurchaseResult::Done);
    d.s.Step();
    EXPECT_FALSE(sold) << "a sold tower is gone, not kept for another build";
    Towers::Tower* again = Towers::TowerPurchase::BuyAndPlace("Laser", *west, {3, 8});
    ASSERT_NE(again, nullptr);
    // Two towers built and one sold leave copies - 2; had the sold one gone back to the stock, it
    // would be copies - 1.
    EXPECT_EQ(stock->CountLeft(towerTemplate), copies - 2) << "a fresh copy, the next one made";
    EXPECT_EQ(again->currentLevel(), 0);

    // Past the stock: every build still stands.
    int built = 2;
    // Builds until two more towers than the stock held have been made. With 4 copies that is four
    // more: two from the stock and two made on the spot. Cells are filled in rows of four, so x =
    // 5 gives {1, 1}; cell {3, 8}, already taken, would come up at x = 35, so the stock must stay
    // below 36 copies.
    for (int x = 0; built < copies + 2; ++x, ++built)
        ASSERT_NE(Towers::TowerPurchase::BuyAndPlace("Laser", *west, {x % 4, x / 4}), nullptr) << built;
    // The count stops at 0 and does not go negative for the towers made beyond the stock.
    EXPECT_EQ(stock->CountLeft(towerTemplate), 0);
}
