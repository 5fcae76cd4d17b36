// The build interface: its errors table, pausing and game over while building, the ghost over free, occupied and
// out-of-bounds cells and off the grid, purchases the currency cannot cover (and the sidebar button showing it),
// selection, upgrade and sale through the level currency.
#include <gtest/gtest.h>

#include <functional>

#include "core/collections/Errors.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"
#include "towerdefense/input/PointerInfo.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLibrary.h"
#include "towerdefense/towers/TowerPlacementGrid.h"
#include "towerdefense/ui/BuildSidebar.h"
#include "towerdefense/ui/GameUI.h"
#include "towerdefense/ui/TowerPlacementGhost.h"
#include "towerdefense/ui/TowerSpawnButton.h"

using namespace TowerDefense;
using Core::Utilities::ArgumentError;
using Core::Utilities::InvalidOperationError;
using testing_support::EventRecorder;
using testing_support::FixturePath;
using testing_support::TestWorld;
using UI::GameUI;
using UI::GameUIState;

namespace {

// Every test here builds a fresh world from the BuildUI scene and drives GameUI through its public
// calls, then reads back the state, the ghost, the level currency and the towers in the world.
// BuildWorld turns grid cells into screen touches through the main camera, so a placement runs
// from pointer to cell as it does in play. Its Build helper goes from Normal into build mode and,
// when the purchase succeeds, back to Normal. World steps between calls are part of the setup,
// because colliders join the physics world, and sold towers leave the game, during a step.
engine::WorldOptions FixtureContent() {
    engine::WorldOptions options;
    options.contentFolders.push_back(FixturePath("towerdefense/content"));
    return options;
}

// The raw pointers are borrowed from the scene that w owns, so none of them may outlive this
// struct. cheap and big are library entries, not placed towers: towersBuilt() is still 0 while
// both exist. The level starts with 100; cheap costs 50 and big costs 200, and the balances
// expected below rest on these prices.
struct BuildWorld {
    TestWorld w{1.0f / 60.0f, FixtureContent()};
    GameUI* ui = nullptr;
    Level::LevelManager* level = nullptr;
    Towers::TowerPlacementGrid* grid = nullptr;
    Towers::Tower* cheap = nullptr;
    Towers::Tower* big = nullptr;

    // The screen is static state shared by the tests, so it is reset before the scene loads. The
    // instances are read after the load and the steps, since the scene is what supplies them.
    // Library order matters: entry 0 must be the 50 tower and entry 1 the 200 one with the larger
    // footprint.
    BuildWorld() {
        engine::Screen::ResetForTesting();
        w.world().LoadSceneNow("BuildUI");
        w.Step(2);  // scene start, then a fixed step so the grid's collider is in the physics world
        ui = GameUI::instance();
        level = Level::LevelManager::instance();
        grid = w.Find<Towers::TowerPlacementGrid>("grid");
        cheap = (*level->towerLibrary)[0];
        big = (*level->towerLibrary)[1];
    }

    // A touch over the centre of a footprint of the grid (or any world point).
    Input::TouchInfo TouchAt(engine::Vector3 world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        Input::TouchInfo touch;
        // Three equal positions describe a finger that has not moved, so the touch carries no
        // drag. The depth in s.z is dropped.
        touch.currentPosition = touch.previousPosition = touch.startPosition = {s.x, s.y};
        return touch;
    }
    // The size shifts the point: a 1 x 1 footprint at (0, 0) is touched at the middle of that
    // cell, a 2 x 2 one at the corner its four cells share. Passing the wrong size would make a
    // large ghost snap to another cell.
    Input::TouchInfo TouchAtCell(Towers::IntVector2 cell, Towers::IntVector2 size = Towers::IntVector2::one()) {
        return TouchAt(grid->GridToWorld(cell, size));
    }
    int balance() const { return level->currency()->currentCurrency(); }
    int towersBuilt() { return static_cast<int>(w.world().FindObjectsOfType<Towers::Tower>().size()); }
    // Places a tower through the interface as a player does: build mode, ghost to the cell, confirm.
    Towers::Tower* Build(Towers::Tower* tower, Towers::IntVector2 cell) {
        // Needs the interface in Normal state, or this call throws. If the purchase is refused the
        // result is null and the interface stays in build mode, so a caller has to check the
        // result before going on.
        ui->SetToBuildMode(tower);
        auto touch = TouchAtCell(cell, tower->dimensions);
        ui->TryMoveGhost(touch, false);
        ui->BuyTower();
        w.Step();
        // The placed tower is a separate object from the library entry passed in, so it is looked
        // up by cell and name after the step.
        for (Towers::Tower* t : w.world().FindObjectsOfType<Towers::Tower>())
            if (t->gridPosition() == cell && t->towerName == tower->towerName) return t;
        return nullptr;
    }
};

// Turns a call into text that can be compared. Exceptions of unrelated types pass through and fail
// the test, and "(no error)" matches no expected message, so a call that wrongly succeeds shows up
// as a plain difference.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const InvalidOperationError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

// One world serves every row, so each row first brings the interface into its own state.
// Operations listed twice also fix the order of the checks: UpgradeSelectedTower complains about
// the state while building, and about the missing selection once the state is Normal.
TEST(GameUIStates, EveryCallInTheWrongStateRaisesItsMessage) {
    BuildWorld b;
    GameUI& ui = *b.ui;
    // The rows capture touch, pointer and ui by reference, so these are made before the table and
    // have to live as long as it does.
    auto touch = b.TouchAtCell({0, 0});
    UI::UIPointer pointer = ui.WrapPointer(touch);
    struct Case {
        GameUIState state;
        const char* operation;
        std::function<void()> call;
        const char* message;
    };
    // The texts are compared in full, down to small differences: MoveGhost says "in the building
    // state" and PlaceGhost "in a building state". Rewording a message in the interface means
    // changing its row here.
    const Case cases[] = {
        {GameUIState::Normal, "CancelGhostPlacement", [&] { ui.CancelGhostPlacement(); }, "Can't cancel out of ghost placement when not in the building state."},
        {GameUIState::Normal, "ChangeToDragMode", [&] { ui.ChangeToDragMode(); }, "Trying to return to Build With Dragging Mode when not in Build Mode"},
        {GameUIState::Normal, "ReturnToBuildMode", [&] { ui.ReturnToBuildMode(); }, "Trying to return to Build Mode when not in Drag Mode"},
        {GameUIState::Building, "SetToBuildMode", [&] { ui.SetToBuildMode(b.cheap); }, "Trying to enter Build mode when not in Normal mode"},
        {GameUIState::Building, "SetToDragMode", [&] { ui.SetToDragMode(b.cheap); }, "Trying to enter drag mode when not in Normal mode"},
        {GameUIState::Normal, "TryMoveGhost", [&] { ui.TryMoveGhost(touch, false); }, "Trying to move the tower ghost when we don't have one"},
        {GameUIState::Normal, "MoveGhost", [&] { ui.MoveGhost(pointer, false); }, "Trying to position a tower ghost while the UI is not currently in the building state."},
        {GameUIState::Normal, "PlaceGhost", [&] { ui.PlaceGhost(pointer); }, "Trying to position a tower ghost while the UI is not currently in a building state."},
        {GameUIState::Building, "SelectTower", [&] { ui.SelectTower(nullptr); }, "Trying to select whilst not in a normal state"},
        {GameUIState::Building, "TrySelectTower", [&] { ui.TrySelectTower(touch); }, "Trying to select towers outside of Normal state"},
        {GameUIState::Building, "DeselectTower", [&] { ui.DeselectTower(); }, "Trying to deselect tower whilst not in Normal state"},
        {GameUIState::Building, "UpgradeSelectedTower", [&] { ui.UpgradeSelectedTower(); }, "Trying to upgrade whilst not in Normal state"},
        {GameUIState::Normal, "UpgradeSelectedTower without a selection", [&] { ui.UpgradeSelectedTower(); }, "Selected Tower is null"},
        {GameUIState::Building, "SellSelectedTower", [&] { ui.SellSelectedTower(); }, "Trying to sell tower whilst not in Normal state"},
        {GameUIState::Normal, "SellSelectedTower without a selection", [&] { ui.SellSelectedTower(); }, "Selected Tower is null"},
        {GameUIState::Normal, "BuyTower()", [&] { ui.BuyTower(); }, "Trying to buy towers when not in Build Mode"},
        {GameUIState::Normal, "BuyTower(pointer)", [&] { ui.BuyTower(pointer); }, "Trying to buy towers when not in a Build Mode"},
        {GameUIState::Normal, "PlaceTower", [&] { ui.PlaceTower(); }, "Trying to place tower when not in a Build Mode"},
        {GameUIState::Building, "PlaceTower off the grid", [&] { ui.PlaceTower(); }, "Trying to place tower on an invalid area"},
        {GameUIState::Normal, "IsGhostAtValidPosition", [&] { ui.IsGhostAtValidPosition(); }, "Trying to check ghost position when not in a build mode"},
        {GameUIState::Normal, "IsValidPurchase", [&] { ui.IsValidPurchase(); }, "Trying to check ghost position when not in a build mode"},
        {GameUIState::Normal, "GetGhostPosition", [&] { ui.GetGhostPosition(); }, "Trying to get ghost position when not in a Build Mode"},
        {GameUIState::BuildingWithDrag, "MoveGhostToCenter", [&] { ui.MoveGhostToCenter(); }, "Trying to move ghost when not in Build Mode"},
        {GameUIState::BuildingWithDrag, "IsPointerOverGhost", [&] { ui.IsPointerOverGhost(touch); }, "Trying to tap on ghost tower when not in Build Mode"},
    };
    for (const Case& c : cases) {
        // A row may leave build or drag mode behind, and both can be entered from Normal alone.
        // Cancelling first returns to Normal, which is also all the setup that the Normal rows
        // need.
        if (ui.isBuilding()) ui.CancelGhostPlacement();
        if (c.state == GameUIState::Building) ui.SetToBuildMode(b.cheap);
        if (c.state == GameUIState::BuildingWithDrag) ui.SetToDragMode(b.cheap);
        // Stops the test if the setup missed its state, since the message of the call would then
        // say nothing about the row.
        ASSERT_EQ(ui.state(), c.state) << c.operation;
        EXPECT_EQ(MessageOf(c.call), c.message) << c.operation;
    }

    // The last row ends in drag mode. Back in Normal, SetToBuildMode(nullptr) passes the state
    // check, so the null tower is what gets refused.
    if (ui.isBuilding()) ui.CancelGhostPlacement();
    Input::PointerInfo neither;
    EXPECT_THROW(ui.WrapPointer(neither), ArgumentError) << "a pointer that is neither a touch nor the mouse";
    EXPECT_THROW(ui.SetToBuildMode(nullptr), ArgumentError);
    // The cast produces a value that is no usable state, and SetState must reject it instead of
    // storing it.
    EXPECT_THROW(ui.SetState(static_cast<GameUIState>(7)), ArgumentError);
}

TEST(GameUIStates, PausingOrEndingWhileBuildingCancelsTheGhostAndStopsTime) {
    // Each stop state gets its own world and is paired with one building state: Paused with
    // Building, GameOver with BuildingWithDrag. Both ways of building are covered, but not all
    // four combinations.
    for (GameUIState stop : {GameUIState::Paused, GameUIState::GameOver}) {
        BuildWorld b;
        EventRecorder log;
        b.ui->stateChanged.Subscribe([&](GameUIState from, GameUIState to) {
            log.Record(engine::Str(static_cast<int>(from), "->", static_cast<int>(to)));
        });
        if (stop == GameUIState::Paused) b.ui->SetToBuildMode(b.cheap);
        else b.ui->SetToDragMode(b.cheap);
        const int building = static_cast<int>(b.ui->state());
        engine::GameObject* ghost = &b.ui->currentGhost()->gameObject();
        // The raw pointer cannot tell whether the object still exists. The Ref turns false once it
        // is destroyed, so it is tested before ghost is used again.
        engine::Ref<engine::GameObject> ghostHandle(ghost);
        // Drops the event of entering build mode, leaving just those that SetState(stop) raises.
        log.Clear();
        b.ui->SetState(stop);
        // Both events name the building state as their origin. The cancel reports building to
        // Normal (0), then the stop reports building to its own state, not 0 to that state.
        // Listeners that track the previous state depend on this.
        EXPECT_EQ(log.events(), (std::vector<std::string>{engine::Str(building, "->0"),
                                                          engine::Str(building, "->", static_cast<int>(stop))}));
        EXPECT_EQ(b.ui->currentGhost(), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        // Gives a delayed destruction the chance to happen; without the step the check on the
        // handle would prove little.
        b.w.Step();
        ASSERT_TRUE(ghostHandle) << "the ghost is kept for the next placement";
        EXPECT_FALSE(ghost->activeInHierarchy()) << "and hidden";
        b.ui->SetState(GameUIState::Normal);
        EXPECT_EQ(engine::Time::timeScale(), 1);

        // The chosen game speed comes back after a pause, not 1x.
        b.ui->SetGameSpeed(3);
        b.ui->Pause();
        EXPECT_EQ(engine::Time::timeScale(), 0);
        b.ui->Unpause();
        EXPECT_EQ(engine::Time::timeScale(), 3);
        // The time scale is static and outlives this world, so the speed goes back to 1 before the
        // next one is built.
        b.ui->SetGameSpeed(1);
    }
}

TEST(GameUIGhost, ValidOnlyOverAFreeCellInsideTheGrid) {
    BuildWorld b;
    // Occupies cell (1, 1) for the table below and takes the balance from 100 to 50. That is still
    // exactly the price of another cheap tower, so cost cannot be what makes a case invalid.
    ASSERT_NE(b.Build(b.cheap, {1, 1}), nullptr);
    EXPECT_EQ(b.balance(), 50);

    b.ui->SetToBuildMode(b.cheap);
    UI::TowerPlacementGhost* ghost = b.ui->currentGhost();
    EXPECT_FALSE(ghost->gameObject().activeSelf()) << "hidden until it has a spot";
    struct Case {
        const char* where;
        Input::TouchInfo touch;
        bool onGrid;
        bool valid;
    };
    // Valid and invalid spots alternate, so the ghost has to change its look both ways and cannot
    // pass by keeping an earlier result.
    const Case cases[] = {
        {"free cell", b.TouchAtCell({2, 0}), true, true},
        {"occupied cell", b.TouchAtCell({1, 1}), true, false},
        {"off the grid, over the ground", b.TouchAt({20, 0, 20}), false, false},
        {"free corner cell", b.TouchAtCell({3, 2}), true, true},
    };
    for (const Case& c : cases) {
        Input::TouchInfo touch = c.touch;
        b.ui->TryMoveGhost(touch, false);
        // The area and the validity are separate answers: over the occupied cell there is an area
        // but no valid position, and over the bare ground there is neither.
        EXPECT_EQ(b.ui->currentArea() != nullptr, c.onGrid) << c.where;
        EXPECT_EQ(b.ui->IsGhostAtValidPosition(), c.valid) << c.where;
        EXPECT_EQ(ghost->showsValid(), c.valid) << c.where;
        EXPECT_TRUE(ghost->gameObject().activeSelf()) << c.where;
    }
    // In drag mode a pointer off every placement area hides the ghost.
    b.ui->ChangeToDragMode();
    auto away = b.TouchAt({20, 0, 20});
    // The same ground point as in the third case. There the ghost stayed visible and looked
    // invalid; in drag mode, with true as the second argument, it disappears.
    b.ui->TryMoveGhost(away, true);
    EXPECT_FALSE(ghost->gameObject().activeSelf());
    EXPECT_FALSE(b.ui->IsGhostAtValidPosition());
    b.ui->CancelGhostPlacement();

    // A 2 x 2 footprint around the far corner of the 4 x 3 grid sticks out of it (it snaps to cell (3, 2)).
    b.level->currency()->AddCurrency(500);
    // The balance is now 50 + 500 = 550, well above the price of 200, so the footprint is the one
    // reason left to refuse the purchase.
    b.ui->SetToBuildMode(b.big);
    // Half a cell further on both axes is the middle of a 2 x 2 footprint that starts at (3, 2).
    // It covers columns 3 and 4 and rows 2 and 3, while the grid ends at column 3 and row 2.
    auto edge = b.TouchAt(b.grid->GridToWorld({3, 2}, Towers::IntVector2::one()) + engine::Vector3{0.5f, 0, 0.5f});
    b.ui->TryMoveGhost(edge, false);
    // The snapped cell is reported as it is, not pulled back to (2, 1) where the footprint would
    // fit.
    EXPECT_EQ(b.ui->gridPosition(), (Towers::IntVector2{3, 2}));
    EXPECT_EQ(b.grid->Fits(b.ui->gridPosition(), b.big->dimensions), Towers::TowerFitStatus::OutOfBounds);
    EXPECT_FALSE(b.ui->IsGhostAtValidPosition());
    b.ui->BuyTower();
    EXPECT_TRUE(b.ui->isBuilding()) << "an invalid spot buys nothing";
    EXPECT_EQ(b.balance(), 550);
}

TEST(GameUIPurchase, ShortCurrencyRefusesTheTowerAndTheSidebarShowsIt) {
    BuildWorld b;
    auto* sidebar = b.w.Find<UI::BuildSidebar>("hud");
    ASSERT_EQ(sidebar->buttonCount(), 2) << "one button per library tower, in library order";
    UI::TowerSpawnButton* bigButton = sidebar->buttons()[1].get();
    EXPECT_EQ(bigButton->tower(), b.big);
    EXPECT_FALSE(bigButton->buyButton->interactable) << "200 is more than the 100 the level starts with";
    EXPECT_EQ(bigButton->energyIcon->color, bigButton->energyInvalidColor);
    EXPECT_TRUE(sidebar->buttons()[0]->buyButton->interactable);

    // Build mode can be entered with a tower the player cannot pay for; the price counts when the
    // ghost is shown and when the purchase is made.
    b.ui->SetToBuildMode(b.big);
    auto touch = b.TouchAtCell({0, 0}, b.big->dimensions);
    b.ui->TryMoveGhost(touch, false);
    EXPECT_TRUE(b.ui->IsGhostAtValidPosition()) << "the spot is fine";
    // Position and price are checked apart, and the ghost looks valid when both pass. Here the
    // place is free but 100 does not cover 200.
    EXPECT_FALSE(b.ui->IsValidPurchase());
    EXPECT_FALSE(b.ui->currentGhost()->showsValid()) << "the ghost shows the price cannot be paid";
    // The refused purchase keeps build mode and the ghost's place, which is why the second
    // BuyTower below needs no new move.
    b.ui->BuyTower();
    EXPECT_EQ(b.balance(), 100);
    EXPECT_EQ(b.towersBuilt(), 0);

    // Income that covers the price turns the button on and the ghost valid, and announces it.
    int becameValid = 0;
    b.ui->ghostBecameValid.Subscribe([&] { ++becameValid; });
    // The balance reaches 100 + 100 = 200. No step follows, so the button, its icon and the ghost
    // must all react within this call, and the ghost without any pointer movement. The counter
    // shows that the change to valid is announced once.
    b.level->currency()->AddCurrency(100);
    EXPECT_TRUE(bigButton->buyButton->interactable);
    EXPECT_EQ(bigButton->energyIcon->color, bigButton->energyDefaultColor);
    EXPECT_TRUE(b.ui->currentGhost()->showsValid());
    EXPECT_EQ(becameValid, 1);
    b.ui->BuyTower();
    // A balance equal to the price is enough: 200 - 200 = 0. A strict comparison would refuse this
    // purchase.
    EXPECT_EQ(b.balance(), 0) << "exactly the price buys it";
    EXPECT_EQ(b.ui->state(), GameUIState::Normal);
    b.w.Step();
    EXPECT_EQ(b.towersBuilt(), 1);
}

TEST(GameUISelection, UpgradeAndSellThroughTheCurrencyAndAlwaysDeselect) {
    BuildWorld b;
    Towers::Tower* tower = b.Build(b.cheap, {0, 0});
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(b.balance(), 50);
    b.w.Step();  // the tower's collider joins the physics world

    auto touch = b.TouchAtCell({0, 0});
    // The tap finds the tower through its collider, so without the step above there would be
    // nothing to hit.
    b.ui->TrySelectTower(touch);
    EXPECT_EQ(b.ui->selectedTower(), tower) << "a tap on a tower selects it";

    // 80 for the upgrade is more than the 50 left: nothing happens to the tower, but the panel closes.
    b.ui->UpgradeSelectedTower();
    EXPECT_EQ(tower->currentLevel(), 0);
    EXPECT_FALSE(b.ui->isTowerSelected());
    EXPECT_EQ(b.balance(), 50);

    b.level->currency()->AddCurrency(30);
    // The refused upgrade also cleared the selection, so the tower is selected again. The balance
    // is now 50 + 30 = 80, exactly the price of the upgrade.
    b.ui->SelectTower(tower);
    b.ui->UpgradeSelectedTower();
    EXPECT_EQ(tower->currentLevel(), 1);
    EXPECT_EQ(b.balance(), 0);
    EXPECT_FALSE(b.ui->isTowerSelected());

    // While building, a sale refunds everything paid: 50 + 80.
    engine::Ref<Towers::Tower> handle(tower);
    b.ui->SelectTower(tower);
    b.ui->SellSelectedTower();
    // The upgrade left 0, so the whole balance is the refund.
    EXPECT_EQ(b.balance(), 130);
    EXPECT_FALSE(b.ui->isTowerSelected());
    // The sold tower is gone after this step. From here on tower dangles, and handle is what can
    // still be asked.
    b.w.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(b.grid->Fits({0, 0}, Towers::IntVector2::one()), Towers::TowerFitStatus::Fits) << "its cell is free again";
}
