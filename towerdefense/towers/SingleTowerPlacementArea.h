#pragma once
// A placement slot that holds exactly one tower of any size; its only cell is (0, 0).
#include "towerdefense/towers/PlacementAreaBehaviour.h"
#include "towerdefense/towers/PlacementTile.h"

namespace TowerDefense::Towers {

class SingleTowerPlacementArea : public PlacementAreaBehaviour {
public:
    engine::Ref<PlacementTile> placementTilePrefab;
    engine::Ref<PlacementTile> placementTilePrefabMobile;  // the one this build uses

    void OnCreate() override;

    IntVector2 WorldToGrid(engine::Vector3, IntVector2) const override { return IntVector2::zero(); }
    engine::Vector3 GridToWorld(IntVector2, IntVector2) const override { return transform().position(); }
    TowerFitStatus Fits(IntVector2, IntVector2) const override {
        return m_IsOccupied ? TowerFitStatus::Overlaps : TowerFitStatus::Fits;
    }
    void Occupy(IntVector2, IntVector2) override { SetOccupied(true); }
    void Clear(IntVector2, IntVector2) override { SetOccupied(false); }
    bool isOccupied() const { return m_IsOccupied; }

private:
    void SetOccupied(bool occupied);

    engine::Ref<PlacementTile> m_SpawnedTile;
    bool m_IsOccupied = false;
};

}  // namespace TowerDefense::Towers
