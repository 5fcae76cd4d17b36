/*
 * Runs the player's building and selecting as a state machine: towers are selected in Normal,
 * placed in Building or BuildingWithDrag, and time stands still in Paused and GameOver. SetState
 * makes the transitions, sets the time scale and raises stateChanged. A placement takes a kept
 * ghost, follows the pointer to an area and cell held in m_CurrentArea and m_GridPosition, buys
 * there and cancels back to Normal. Many methods throw when called in the wrong state, so callers
 * must check the state first.
 */
#include "towerdefense/ui/GameUI.h"

#include <array>

#include "core/collections/Errors.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/PlacementAreaBehaviour.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLibrary.h"
#include "towerdefense/towers/TowerPurchase.h"
#include "towerdefense/towers/TowerStock.h"
#include "towerdefense/ui/BuildInfoUI.h"
#include "towerdefense/ui/RadiusVisualizerController.h"
#include "towerdefense/ui/TowerPlacementGhost.h"
#include "towerdefense/ui/TowerUI.h"

namespace TowerDefense::UI {

using Core::Utilities::ArgumentError;
using Core::Utilities::InvalidOperationError;
using Towers::Tower;
using Towers::TowerFitStatus;

namespace {

// Null when there is no level manager or it has no currency; callers then skip the subscription or
// treat the tower as not affordable.
Core::Economy::Currency* LevelCurrency() {
    auto* level = Level::LevelManager::instance();
    return level ? level->currency() : nullptr;
}

}  // namespace

// ---- Life cycle ---------------------------------------------------------------------------------------------

void GameUI::OnCreate() {
    Singleton::OnCreate();
    // A second instance stops here, without looking up a camera.
    if (instance() != this) return;
    m_State = State::Normal;
    m_Camera = GetComponent<engine::Camera>();
}

void GameUI::OnEnable() { SubscribeCurrency(true); }

// The level manager may come later in the scene file than this component.
void GameUI::OnStart() {
    // Does nothing if OnEnable already subscribed, as m_CurrencySubscribed records it.
    SubscribeCurrency(true);
    if (instance() == this) PrepareForTheLevelsTowers();
}

// Makes the ghosts of the library's towers while the level starts, so that a later placement finds
// its ghost in m_Ghosts instead of copying a template in play.
void GameUI::PrepareForTheLevelsTowers() {
    auto* level = Level::LevelManager::instance();
    if (!level || !level->towerLibrary) return;
    const Towers::TowerLibrary& library = *level->towerLibrary;
    if (radiusVisualizerController) radiusVisualizerController->Prepare(library);
    // One place per tower is enough, since towers that share a template also share its ghost.
    m_Ghosts.reserve(m_Ghosts.size() + static_cast<std::size_t>(library.Count()));
    for (const engine::Ref<Tower>& tower : library) {
        if (!tower) continue;
        engine::GameObject* ghostTemplate = tower->towerGhostPrefab();
        // A template without the ghost component is passed over here, because GhostFrom would
        // throw and end the preparation for the towers after it.
        if (!ghostTemplate || !ghostTemplate->GetComponent<TowerPlacementGhost>()) continue;
        // Set up once as a placement would, so that its parts are found and its circles have a place on it.
        TowerPlacementGhost& ghost = GhostFrom(*ghostTemplate);
        ghost.Initialize(tower.get());
        if (radiusVisualizerController) radiusVisualizerController->HideRadiusVisualizers();
        ghost.Hide();
    }
}

// Returns the one ghost kept for a template, matched by the template's address, and makes it on
// first use. A kept ghost that has since been destroyed is replaced by a new copy.
TowerPlacementGhost& GameUI::GhostFrom(engine::GameObject& ghostTemplate) {
    for (const KeptGhost& kept : m_Ghosts)
        if (kept.source.get() == &ghostTemplate && kept.ghost) return *kept.ghost;
    engine::GameObject* copy = engine::World::Current().Instantiate(ghostTemplate);
    auto* ghost = copy->GetComponent<TowerPlacementGhost>();
    if (!ghost) {
        // The useless copy is removed before throwing, so a failed call leaves nothing in the
        // scene.
        engine::World::Current().Destroy(copy);
        throw ArgumentError("towerToBuild", "The tower's ghost template has no TowerPlacementGhost");
    }
    ghost->Hide();
    // This point is reached only when the template has no live ghost, so what is erased is an
    // entry whose ghost has gone. Without this, dead entries would pile up beside the new one.
    std::erase_if(m_Ghosts, [&](const KeptGhost& kept) { return kept.source.get() == &ghostTemplate; });
    m_Ghosts.push_back({engine::Ref<engine::GameObject>(&ghostTemplate), engine::Ref<TowerPlacementGhost>(ghost)});
    return *ghost;
}

void GameUI::OnDisable() { SubscribeCurrency(false); }

void GameUI::OnDestroy() {
    SubscribeCurrency(false);
    // Only the current instance resets the time scale; a duplicate being destroyed must not
    // restart a game that is paused.
    if (instance() == this) engine::Time::SetTimeScale(1);
    Singleton::OnDestroy();
}

// Keeps at most one subscription, however often the life cycle methods call it. Without a currency
// it returns before touching the flag, so a later call can still subscribe.
void GameUI::SubscribeCurrency(bool subscribe) {
    Core::Economy::Currency* currency = LevelCurrency();
    if (!currency) return;
    if (subscribe && !m_CurrencySubscribed) currency->currencyChanged.Subscribe(this, &GameUI::OnCurrencyChanged);
    if (!subscribe && m_CurrencySubscribed) currency->currencyChanged.Unsubscribe(this, &GameUI::OnCurrencyChanged);
    m_CurrencySubscribed = subscribe;
}

// Prefers the camera on this object and falls back to the main camera.
engine::Camera* GameUI::gameCamera() const { return m_Camera ? m_Camera.get() : engine::Camera::main(); }

void GameUI::RequireBuilding(const char* message) const {
    if (!isBuilding()) throw InvalidOperationError(message);
}

void GameUI::RequireNormal(const char* message) const {
    if (m_State != State::Normal) throw InvalidOperationError(message);
}

// ---- State changes ------------------------------------------------------------------------------------------

void GameUI::SetState(State newState) {
    // Setting the current state again raises no event and leaves the time scale alone.
    if (newState == m_State) return;
    const int value = static_cast<int>(newState);
    // Numbers outside 0 to 4 can only come from a cast, and are refused before the time scale or
    // the state changes.
    if (value < 0 || value > 4) throw ArgumentError("newState", "Specified argument was out of the range of valid values.");
    const State old = m_State;
    // Leaving a stopped state brings back the chosen speed. Going from Paused to GameOver passes
    // through here too, and the block below stops time again.
    if (old == State::Paused || old == State::GameOver) engine::Time::SetTimeScale(m_GameSpeed);
    if (newState == State::Paused || newState == State::GameOver) {
        // Cancelling requires a building state, so it must come before m_State changes. It goes
        // through Normal with a stateChanged event of its own; the event raised at the end still
        // names the building state as the old one.
        if (old == State::Building || old == State::BuildingWithDrag) CancelGhostPlacement();
        engine::Time::SetTimeScale(0);
    }
    // State and frame are stored before the event, so subscribers that ask already read the new
    // values.
    m_State = newState;
    m_LastStateChangeFrame = engine::Time::frameCount();
    stateChanged.Raise(old, newState);
}

void GameUI::SetGameSpeed(float speed) {
    // Zero, negative and NaN speeds become 1; stopping time is left to the Paused and GameOver
    // states.
    m_GameSpeed = speed > 0 ? speed : 1;
    // While time is stopped the speed is only remembered: 2 set during a pause takes effect when
    // SetState leaves Paused.
    if (m_State != State::Paused && m_State != State::GameOver) engine::Time::SetTimeScale(m_GameSpeed);
}

void GameUI::SetToBuildMode(Tower* towerToBuild) {
    RequireNormal("Trying to enter Build mode when not in Normal mode");
    if (m_CurrentTower) CancelGhostPlacement();
    // The ghost is set up before the state changes. A tower that is null or has no ghost template
    // throws here and leaves the state at Normal, and subscribers to the change find the ghost in
    // place.
    SetUpGhostTower(towerToBuild);
    SetState(State::Building);
}

void GameUI::SetToDragMode(Tower* towerToBuild) {
    RequireNormal("Trying to enter drag mode when not in Normal mode");
    if (m_CurrentTower) CancelGhostPlacement();
    SetUpGhostTower(towerToBuild);
    // From here the placement differs from build mode only in its state; the ghost is set up in
    // the same way.
    SetState(State::BuildingWithDrag);
}

void GameUI::ChangeToDragMode() {
    RequireBuilding("Trying to return to Build With Dragging Mode when not in Build Mode");
    // Moving between the two building states keeps the ghost, its area and its cell, because
    // SetState cancels only on the way to Paused or GameOver.
    SetState(State::BuildingWithDrag);
}

void GameUI::ReturnToBuildMode() {
    RequireBuilding("Trying to return to Build Mode when not in Drag Mode");
    SetState(State::Building);
}

// Ends a placement, whether it was given up or has just been built, and returns to Normal with
// nothing selected.
void GameUI::CancelGhostPlacement() {
    RequireBuilding("Can't cancel out of ghost placement when not in the building state.");
    if (buildInfoUI) buildInfoUI->Hide();
    // The range circles live on the ghost while it is shown; they go back to their controller, not with the ghost.
    if (radiusVisualizerController) radiusVisualizerController->HideRadiusVisualizers();
    if (m_CurrentTower) m_CurrentTower->Hide();  // kept for the next placement
    m_CurrentTower = {};
    m_CurrentArea = {};
    // Normal must be set before DeselectTower, which throws in any other state. The ghost and area
    // are cleared earlier, so subscribers to the change no longer find a placement.
    SetState(State::Normal);
    DeselectTower();
}

// ---- The ghost ----------------------------------------------------------------------------------------------

void GameUI::SetUpGhostTower(Tower* towerToBuild) {
    if (!towerToBuild) throw ArgumentError("towerToBuild", "Value cannot be null. (Parameter 'towerToBuild')");
    // Both template checks come before any member changes, so a tower that cannot be shown leaves
    // the fields as they were.
    engine::GameObject* ghostTemplate = towerToBuild->towerGhostPrefab();
    if (!ghostTemplate) throw ArgumentError("towerToBuild", "The tower's first level has no ghost template");
    TowerPlacementGhost* ghost = &GhostFrom(*ghostTemplate);
    m_CurrentTower = ghost;
    // An area left from an earlier placement must not count for this ghost, so there is no valid
    // position until a move finds one.
    m_CurrentArea = {};
    m_GhostPlacementPossible = false;
    ghost->Initialize(towerToBuild);
    // The ghost stays out of sight until a move gives it a place.
    ghost->Hide();
    if (buildInfoUI) buildInfoUI->Show(towerToBuild);
}

void GameUI::TryMoveGhost(Input::PointerInfo& pointerInfo, bool hideWhenInvalid) {
    if (!m_CurrentTower) throw InvalidOperationError("Trying to move the tower ghost when we don't have one");
    UIPointer pointer = WrapPointer(pointerInfo);
    // With hideWhenInvalid, a pointer over a widget hides the ghost rather than moving it about
    // behind the interface.
    if (hideWhenInvalid && pointer.overUI) {
        m_CurrentTower->Hide();
        return;
    }
    MoveGhost(pointer, hideWhenInvalid);
}

void GameUI::MoveGhost(UIPointer& pointer, bool hideWhenInvalid) {
    if (!m_CurrentTower || !isBuilding())
        throw InvalidOperationError("Trying to position a tower ghost while the UI is not currently in the building state.");
    // A placement area under the pointer comes first; only when the ray meets none does the ghost
    // follow the rest of the world.
    PlacementAreaRaycast(pointer);
    if (pointer.raycast && pointer.raycast->collider) MoveGhostWithRaycastHit(*pointer.raycast);
    else MoveGhostOntoWorld(pointer.ray, hideWhenInvalid);
}

void GameUI::PlacementAreaRaycast(UIPointer& pointer) const {
    // The old hit is dropped first, so a miss leaves the pointer without one. Trigger colliders
    // count as hits, so an area may use one.
    pointer.raycast.reset();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(pointer.ray, hit, engine::Physics::k_infinity, placementAreaMask,
                                 engine::QueryTriggerInteraction::Collide))
        pointer.raycast = hit;
}

void GameUI::MoveGhostWithRaycastHit(const engine::RaycastHit& hit) {
    auto* area = hit.collider->GetComponent<Towers::PlacementAreaBehaviour>();
    // Stored even when null, so a collider without an area also clears the previous one and
    // nothing can be bought there.
    m_CurrentArea = area;
    if (!area) {
        engine::Log::Error("There is not an IPlacementArea attached to the collider found on the m_PlacementAreaMask");
        return;
    }
    const Towers::IntVector2 size = m_CurrentTower->controller->dimensions;
    m_GridPosition = area->WorldToGrid(hit.point, size);
    // Building here needs both room for the tower's dimensions and enough currency. The ghost is
    // shown on the cell either way, and Move is told which case it is.
    m_GhostPlacementPossible = area->Fits(m_GridPosition, size) == TowerFitStatus::Fits && IsValidPurchase();
    m_CurrentTower->Show();
    m_CurrentTower->Move(area->GridToWorld(m_GridPosition, size), area->transform().rotation(), m_GhostPlacementPossible);
}

void GameUI::MoveGhostOntoWorld(const engine::Ray& ray, bool hideWhenInvalid) {
    // Off the placement areas there is nowhere to build; an empty area makes
    // IsGhostAtValidPosition return false.
    m_CurrentArea = {};
    if (hideWhenInvalid) {
        m_CurrentTower->Hide();
        return;
    }
    engine::RaycastHit hit;
    // When the sphere meets nothing, the ghost keeps its last place and visibility.
    if (!engine::Physics::SphereCast(ray, sphereCastRadius, hit, engine::Physics::k_infinity, ghostWorldPlacementMask) ||
        !hit.collider)
        return;
    m_CurrentTower->Show();
    m_CurrentTower->Move(hit.point, hit.collider->transform().rotation(), false);
}

void GameUI::MoveGhostToCenter() {
    if (m_State != State::Building) throw InvalidOperationError("Trying to move ghost when not in Build Mode");
    engine::Camera* camera = gameCamera();
    if (!camera || !m_CurrentTower) return;
    // The ray goes through the middle of the screen, for example (960, 540) on a 1920 by 1080
    // screen.
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector2{static_cast<float>(engine::Screen::width()) * 0.5f,
                                                                     static_cast<float>(engine::Screen::height()) * 0.5f});
    engine::RaycastHit hit;
    // A sphere is cast instead of a thin ray, so an area close to the centre is found as well.
    // Failing that, the ghost goes onto the world and is not hidden.
    if (engine::Physics::SphereCast(ray, sphereCastRadius, hit, engine::Physics::k_infinity, placementAreaMask,
                                    engine::QueryTriggerInteraction::Collide) &&
        hit.collider)
        MoveGhostWithRaycastHit(hit);
    else
        MoveGhostOntoWorld(ray, false);
}

engine::Vector3 GameUI::GetGhostPosition() const {
    if (!isBuilding()) throw InvalidOperationError("Trying to get ghost position when not in a Build Mode");
    if (!m_CurrentTower) throw InvalidOperationError("Trying to get ghost position for an object that does not exist");
    return m_CurrentTower->transform().position();
}

bool GameUI::IsPointerOverGhost(Input::PointerInfo& pointerInfo) {
    if (m_State != State::Building) throw InvalidOperationError("Trying to tap on ghost tower when not in Build Mode");
    // A ghost that is hidden by being inactive, or has no collider, cannot be under the pointer.
    if (!m_CurrentTower || !m_CurrentTower->ghostCollider() || !m_CurrentTower->gameObject().activeInHierarchy())
        return false;
    UIPointer pointer = WrapPointer(pointerInfo);
    // Only the ghost's own layer can hold the ghost: the few colliders there fit a buffer kept on the stack.
    constexpr int k_Hits = 16;
    std::array<engine::RaycastHit, k_Hits> hits;
    const int layer = m_CurrentTower->ghostCollider()->gameObject().layer();
    // Shifting 1 by the layer number makes a mask of that layer alone: layer 8 gives 256. All hits
    // up to the buffer's size are compared, so another collider in front does not mask the ghost.
    const int count = engine::Physics::RaycastNonAlloc(pointer.ray, hits.data(), k_Hits, engine::Physics::k_infinity,
                                                       1 << layer, engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < count; ++i)
        if (hits[static_cast<std::size_t>(i)].collider == m_CurrentTower->ghostCollider()) return true;
    return false;
}

// ---- Purchase and placement ---------------------------------------------------------------------------------

bool GameUI::IsGhostAtValidPosition() const {
    if (!isBuilding()) throw InvalidOperationError("Trying to check ghost position when not in a build mode");
    if (!m_CurrentTower || !m_CurrentArea) return false;
    // The area is asked afresh each time, because another tower may have taken the cell since the
    // ghost last moved. Currency plays no part here; IsValidPurchase covers that.
    return m_CurrentArea->Fits(m_GridPosition, m_CurrentTower->controller->dimensions) == TowerFitStatus::Fits;
}

bool GameUI::IsValidPurchase() const {
    if (!isBuilding()) throw InvalidOperationError("Trying to check ghost position when not in a build mode");
    // A missing ghost, controller or currency counts as not affordable instead of throwing.
    if (!m_CurrentTower || !m_CurrentTower->controller) return false;
    Core::Economy::Currency* currency = LevelCurrency();
    return currency && currency->CanAfford(m_CurrentTower->controller->purchaseCost());
}

// Needs a ghost and an area, which callers make sure of first. Fit and price are settled by
// BuyAndPlace, and a refusal leaves the ghost where it is, so the player can try again.
bool GameUI::BuildAtGhost() {
    Tower* built = Towers::TowerPurchase::BuyAndPlace(*m_CurrentTower->controller, *m_CurrentArea, m_GridPosition);
    if (!built) return false;
    // Comes after the purchase, because cancelling clears the tower and the area the purchase
    // reads.
    CancelGhostPlacement();
    return true;
}

void GameUI::BuyTower() {
    if (!isBuilding()) throw InvalidOperationError("Trying to buy towers when not in Build Mode");
    if (!m_CurrentTower || !IsGhostAtValidPosition()) return;
    BuildAtGhost();
}

void GameUI::PlaceTower() {
    if (!isBuilding()) throw InvalidOperationError("Trying to place tower when not in a Build Mode");
    // Stricter than BuyTower, which quietly returns when the position is not valid.
    if (!IsGhostAtValidPosition()) throw InvalidOperationError("Trying to place tower on an invalid area");
    // Placement without payment: for callers that charged the price themselves.
    const engine::GameObject& original = m_CurrentTower->controller->gameObject();
    // The copy starts at the template's own position and rotation; Initialize then receives the
    // area and cell it is built on.
    engine::GameObject* copy = Towers::TowerStock::CopyOf(original, original.transform().position(),
                                                          original.transform().rotation());
    copy->GetComponent<Tower>()->Initialize(m_CurrentArea.get(), m_GridPosition);
    CancelGhostPlacement();
}

void GameUI::TryPlaceTower(Input::PointerInfo& pointerInfo) {
    UIPointer pointer = WrapPointer(pointerInfo);
    // A press on a widget belongs to the interface and buys nothing.
    if (!pointer.overUI) BuyTower(pointer);
}

void GameUI::BuyTower(UIPointer& pointer) {
    if (!isBuilding()) throw InvalidOperationError("Trying to buy towers when not in a Build Mode");
    if (!m_CurrentTower || !IsGhostAtValidPosition()) return;
    // The pointer is tested again where it is now: pressing away from every placement area gives
    // up the placement.
    PlacementAreaRaycast(pointer);
    if (!pointer.raycast || !pointer.raycast->collider) {
        CancelGhostPlacement();
        return;
    }
    PlaceGhost(pointer);
}

void GameUI::PlaceGhost(UIPointer& pointer) {
    if (!m_CurrentTower || !isBuilding())
        throw InvalidOperationError("Trying to position a tower ghost while the UI is not currently in a building state.");
    // The move can bring the ghost to another cell than the one BuyTower checked, so the fit is
    // tested again before building.
    MoveGhost(pointer, true);
    if (m_CurrentArea && m_CurrentArea->Fits(m_GridPosition, m_CurrentTower->controller->dimensions) == TowerFitStatus::Fits)
        BuildAtGhost();
}

// ---- Selection ----------------------------------------------------------------------------------------------

void GameUI::TrySelectTower(Input::PointerInfo& pointerInfo) {
    RequireNormal("Trying to select towers outside of Normal state");
    UIPointer pointer = WrapPointer(pointerInfo);
    engine::RaycastHit hit;
    // Tower colliders may be triggers. A press over a widget selects nothing, even with a tower
    // behind it.
    if (!engine::Physics::Raycast(pointer.ray, hit, engine::Physics::k_infinity, towerSelectionLayer,
                                  engine::QueryTriggerInteraction::Collide) ||
        pointer.overUI || !hit.collider)
        return;
    // The collider may sit on a child object, so the tower is looked for upwards from it.
    if (Tower* tower = hit.collider->GetComponentInParent<Tower>()) SelectTower(tower);
}

void GameUI::SelectTower(Tower* tower) {
    RequireNormal("Trying to select whilst not in a normal state");
    // Drops the previous tower's removed subscription first. Changing from one tower to another
    // therefore raises selectionChanged twice, with null and then with the new tower.
    DeselectTower();
    currentSelectedTower = tower;
    if (tower) {
        // Lets OnTowerDied clear the selection if the tower goes while it is selected.
        tower->removed.Subscribe(this, &GameUI::OnTowerDied);
        if (radiusVisualizerController) radiusVisualizerController->SetupRadiusVisualizers(tower);
    }
    selectionChanged.Raise(tower);
}

void GameUI::DeselectTower() {
    RequireNormal("Trying to deselect tower whilst not in Normal state");
    // The reference may be empty, with nothing selected or the tower gone; subscribers are still
    // told that the selection is null.
    if (Tower* tower = currentSelectedTower.get()) tower->removed.Unsubscribe(this, &GameUI::OnTowerDied);
    currentSelectedTower = {};
    selectionChanged.Raise(nullptr);
}

void GameUI::OnTowerDied(Core::Health::DamageableBehaviour* tower) {
    if (tower) tower->removed.Unsubscribe(this, &GameUI::OnTowerDied);
    // The panel is hidden rather than disabled, so it follows the next selected tower again.
    if (towerUI) towerUI->Hide();
    if (radiusVisualizerController) radiusVisualizerController->HideRadiusVisualizers();
    // A tower can die while the player is placing another one: then only the selection is dropped.
    if (m_State == State::Normal) {
        DeselectTower();
    } else {
        // DeselectTower would throw in this state. The subscription was already dropped above, so
        // clearing the reference and telling subscribers is all that remains.
        currentSelectedTower = {};
        selectionChanged.Raise(nullptr);
    }
}

void GameUI::UpgradeSelectedTower() {
    RequireNormal("Trying to upgrade whilst not in Normal state");
    Tower* tower = currentSelectedTower.get();
    if (!tower) throw InvalidOperationError("Selected Tower is null");
    // At the top level nothing happens, and the tower stays selected.
    if (tower->isAtMaxLevel()) return;
    Towers::TowerPurchase::Upgrade(*tower);
    if (towerUI) towerUI->Hide();
    DeselectTower();
}

void GameUI::SellSelectedTower() {
    RequireNormal("Trying to sell tower whilst not in Normal state");
    Tower* tower = currentSelectedTower.get();
    if (!tower) throw InvalidOperationError("Selected Tower is null");
    // A sell level below 1 means there is nothing to refund, so the tower stays and is only
    // deselected.
    if (tower->GetSellLevel() >= 1 && Level::LevelManager::instanceExists()) Towers::TowerPurchase::Sell(*tower);
    // The state is looked at again because the sale can set off handlers that change it, and
    // DeselectTower throws outside Normal. If the selection is already empty, this only reports
    // null once more.
    if (m_State == State::Normal) DeselectTower();
}

// ---- Pointers -----------------------------------------------------------------------------------------------

UIPointer GameUI::WrapPointer(Input::PointerInfo& pointerInfo) const {
    UIPointer pointer;
    pointer.pointer = &pointerInfo;
    pointer.overUI = IsOverUI(pointerInfo);
    // Without a camera the pointer keeps its default ray.
    if (engine::Camera* camera = gameCamera()) pointer.ray = camera->ScreenPointToRay(pointerInfo.currentPosition);
    return pointer;
}

// Each touch is looked up by its own id and any mouse input by the one mouse pointer. Without an
// event system nothing counts as over the interface, and other kinds of pointer throw.
bool GameUI::IsOverUI(const Input::PointerInfo& pointerInfo) const {
    auto* events = engine::World::Current().System<engine::EventSystem>();
    if (auto* touch = dynamic_cast<const Input::TouchInfo*>(&pointerInfo))
        return events && events->IsPointerOverWidget(touch->touchId);
    // A mouse button is the mouse pointer as much as the cursor is.
    if (dynamic_cast<const Input::MouseCursorInfo*>(&pointerInfo) || dynamic_cast<const Input::MouseButtonInfo*>(&pointerInfo))
        return events && events->IsPointerOverWidget(engine::EventSystem::k_MousePointer);
    throw ArgumentError("pointerInfo", "Passed pointerInfo is not a TouchInfo or MouseCursorInfo");
}

// ---- Currency -----------------------------------------------------------------------------------------------

void GameUI::OnCurrencyChanged() {
    // Currency matters to the ghost only during a placement and over an area.
    if (!isBuilding() || !m_CurrentTower || !m_CurrentArea) return;
    const Towers::IntVector2 size = m_CurrentTower->controller->dimensions;
    // Judges the same cell again with the new balance. For a tower costing 10, a rise from 8 to 12
    // makes a free cell possible, and the ghost is refreshed without the pointer moving.
    const bool possible = m_CurrentArea->Fits(m_GridPosition, size) == TowerFitStatus::Fits && IsValidPurchase();
    m_CurrentTower->Move(m_CurrentArea->GridToWorld(m_GridPosition, size), m_CurrentArea->transform().rotation(), possible);
    if (possible && !m_GhostPlacementPossible && ghostBecameValid.HasSubscribers()) {
        m_GhostPlacementPossible = true;
        ghostBecameValid.Raise();
    }
}

BW_ENUM(GameUIState, "GameUI.State",
        {{"Normal", GameUIState::Normal},
         {"Building", GameUIState::Building},
         {"Paused", GameUIState::Paused},
         {"GameOver", GameUIState::GameOver},
         {"BuildingWithDrag", GameUIState::BuildingWithDrag}});

BW_COMPONENT(GameUI, "GameUI") {
    t.Setting("placementAreaMask", &GameUI::placementAreaMask);
    t.Setting("towerSelectionLayer", &GameUI::towerSelectionLayer);
    t.Setting("ghostWorldPlacementMask", &GameUI::ghostWorldPlacementMask);
    t.Setting("sphereCastRadius", &GameUI::sphereCastRadius);
    t.Setting("radiusVisualizerController", &GameUI::radiusVisualizerController);
    t.Setting("towerUI", &GameUI::towerUI);
    t.Setting("buildInfoUI", &GameUI::buildInfoUI);
    t.Property("state", &GameUI::state);
    t.Property("isTowerSelected", &GameUI::isTowerSelected);
    t.Property("isBuilding", &GameUI::isBuilding);
    t.Property("gameSpeed", &GameUI::gameSpeed);
    t.Method("Pause", &GameUI::Pause);
    t.Method("Unpause", &GameUI::Unpause);
    t.Method("SetGameSpeed", &GameUI::SetGameSpeed);
}

}  // namespace TowerDefense::UI
