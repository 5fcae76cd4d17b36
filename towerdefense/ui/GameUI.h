#pragma once
// The build interface of a tower-defence level (the scene's single instance): a small state machine (Normal,
// Building, BuildingWithDrag, Paused, GameOver), the translucent ghost of the tower being placed and the grid
// cell under it, buying and placing towers, the selected tower with its upgrade and sale, and the game's time
// scale. Input schemes and HUD widgets call it; the pause menu and the end screen switch it to Paused and
// GameOver.
//
// Contract:
// - Paused and GameOver stop game time (time scale 0); leaving them restarts it at the chosen game speed
//   (1x unless the speed control changed it). Entering either while building cancels the placement first.
// - A ghost is shown exactly in Building and BuildingWithDrag. Ghosts are made when the interface starts, one per
//   ghost template of the level's towers, and reused: ending a placement hides its ghost for the next one (the
//   range circles and the texts of the panels are made then too), so building allocates nothing in the interface.
// - Calls in the wrong state throw InvalidOperationError with their fixed message (see GameUI.cpp); a pointer
//   that is neither a touch nor the mouse throws ArgumentError.
// - Every purchase, upgrade and sale goes through TowerPurchase and the level currency: a build is paid only
//   when the tower is placed, so a placement that turns out not to fit costs nothing.
#include <optional>
#include <vector>

#include "core/utilities/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "towerdefense/input/PointerInfo.h"
#include "platform/render/Camera.h"
#include "towerdefense/towers/IntVector2.h"
#include "towerdefense/towers/PlacementAreaBehaviour.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/ui/GameUIState.h"
#include "towerdefense/ui/TowerPlacementGhost.h"

namespace TowerDefense::UI {

class BuildInfoUI;
class RadiusVisualizerController;
class TowerUI;

// One pointer for one operation: the pointer, the camera ray through it, its hit on a placement area, and
// whether it is over a screen widget.
struct UIPointer {
    Input::PointerInfo* pointer = nullptr;
    engine::Ray ray;
    std::optional<engine::RaycastHit> raycast;
    bool overUI = false;
};

class GameUI : public Core::Utilities::Singleton<GameUI> {
public:
    using State = GameUIState;

    // Settings.
    int placementAreaMask = 0;
    int towerSelectionLayer = 0;
    int ghostWorldPlacementMask = 0;
    float sphereCastRadius = 1;
    engine::Ref<RadiusVisualizerController> radiusVisualizerController;
    engine::Ref<TowerUI> towerUI;
    engine::Ref<BuildInfoUI> buildInfoUI;

    engine::Event<State, State> stateChanged;  // (old, new)
    engine::Event<> ghostBecameValid;
    engine::Event<Towers::Tower*> selectionChanged;  // the newly selected tower, or null

    State state() const { return m_State; }
    bool isTowerSelected() const { return static_cast<bool>(currentSelectedTower); }
    bool isBuilding() const { return m_State == State::Building || m_State == State::BuildingWithDrag; }
    Towers::Tower* selectedTower() const { return currentSelectedTower.get(); }
    TowerPlacementGhost* currentGhost() const { return m_CurrentTower.get(); }
    Towers::PlacementAreaBehaviour* currentArea() const { return m_CurrentArea.get(); }
    Towers::IntVector2 gridPosition() const { return m_GridPosition; }
    // The frame of the last state change (so one key press does not act twice in a frame).
    std::uint64_t lastStateChangeFrame() const { return m_LastStateChangeFrame; }

    // Game speed (1, 2, 3, ...): the time scale while the game runs; Paused and GameOver still stop time.
    float gameSpeed() const { return m_GameSpeed; }
    void SetGameSpeed(float speed);

    // State changes.
    void SetState(State newState);
    void Pause() { SetState(State::Paused); }
    void Unpause() { SetState(State::Normal); }
    void GameOver() { SetState(State::GameOver); }
    void SetToBuildMode(Towers::Tower* towerToBuild);
    void SetToDragMode(Towers::Tower* towerToBuild);
    void ChangeToDragMode();
    void ReturnToBuildMode();
    void CancelGhostPlacement();

    // The ghost.
    void TryMoveGhost(Input::PointerInfo& pointerInfo, bool hideWhenInvalid = true);
    void MoveGhost(UIPointer& pointer, bool hideWhenInvalid = true);
    void MoveGhostToCenter();
    engine::Vector3 GetGhostPosition() const;
    bool IsPointerOverGhost(Input::PointerInfo& pointerInfo);

    // Purchase and placement.
    bool IsGhostAtValidPosition() const;
    bool IsValidPurchase() const;
    void BuyTower();
    void TryPlaceTower(Input::PointerInfo& pointerInfo);
    void BuyTower(UIPointer& pointer);
    void PlaceTower();
    void PlaceGhost(UIPointer& pointer);

    // Selection.
    void TrySelectTower(Input::PointerInfo& pointerInfo);
    void SelectTower(Towers::Tower* tower);
    void DeselectTower();
    void UpgradeSelectedTower();
    void SellSelectedTower();

    // Pointers.
    UIPointer WrapPointer(Input::PointerInfo& pointerInfo) const;
    bool IsOverUI(const Input::PointerInfo& pointerInfo) const;
    engine::Camera* gameCamera() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void SetUpGhostTower(Towers::Tower* towerToBuild);
    void PlacementAreaRaycast(UIPointer& pointer) const;
    virtual void MoveGhostWithRaycastHit(const engine::RaycastHit& hit);
    virtual void MoveGhostOntoWorld(const engine::Ray& ray, bool hideWhenInvalid);
    virtual void OnCurrencyChanged();
    void OnTowerDied(Core::Health::DamageableBehaviour* tower);

private:
    // A ghost kept for reuse and the template it was made from.
    struct KeptGhost {
        engine::Ref<engine::GameObject> source;
        engine::Ref<TowerPlacementGhost> ghost;
    };
    // Makes the ghosts and range circles of the level's towers, and has their level templates find their parts.
    void PrepareForTheLevelsTowers();
    // The kept ghost of a template, made (and kept) when there is none; ArgumentError when the template has no
    // TowerPlacementGhost.
    TowerPlacementGhost& GhostFrom(engine::GameObject& ghostTemplate);
    // Builds the ghost's tower at the ghost's cell through the level currency; true when it was placed.
    bool BuildAtGhost();
    void RequireBuilding(const char* message) const;
    void RequireNormal(const char* message) const;
    void SubscribeCurrency(bool subscribe);

    State m_State = State::Normal;
    engine::Ref<Towers::PlacementAreaBehaviour> m_CurrentArea;
    Towers::IntVector2 m_GridPosition;
    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<TowerPlacementGhost> m_CurrentTower;
    bool m_GhostPlacementPossible = false;
    engine::Ref<Towers::Tower> currentSelectedTower;
    float m_GameSpeed = 1;
    std::uint64_t m_LastStateChangeFrame = 0;
    bool m_CurrencySubscribed = false;
    std::vector<KeptGhost> m_Ghosts;
};

}  // namespace TowerDefense::UI
