#pragma once
// A rectangular grid of cells (local x and z) on which towers of any footprint are placed, one tile per cell.
#include <vector>

#include "towerdefense/towers/PlacementAreaBehaviour.h"
#include "towerdefense/towers/PlacementTile.h"

namespace TowerDefense::Towers {

class TowerPlacementGrid : public PlacementAreaBehaviour {
public:
    engine::Ref<PlacementTile> placementTilePrefab;
    engine::Ref<PlacementTile> placementTilePrefabMobile;  // the one this build uses
    // Refused at load: fewer than 1 or more than k_MaxCellsPerSide cells along a side, a cell edge not above 0.
    static constexpr int k_MaxCellsPerSide = 256;
    IntVector2 dimensions{10, 10};
    float gridSize = 1;

    void OnCreate() override;

    IntVector2 WorldToGrid(engine::Vector3 worldPosition, IntVector2 sizeOffset) const override;
    engine::Vector3 GridToWorld(IntVector2 gridPosition, IntVector2 sizeOffset) const override;
    TowerFitStatus Fits(IntVector2 gridPos, IntVector2 size) const override;
    void Occupy(IntVector2 gridPos, IntVector2 size) override;
    void Clear(IntVector2 gridPos, IntVector2 size) override;

    bool IsOccupied(IntVector2 cell) const;
    PlacementTile* TileAt(IntVector2 cell) const;

private:
    void SetCells(IntVector2 gridPos, IntVector2 size, bool occupied);
    std::size_t Index(IntVector2 cell) const {
        return static_cast<std::size_t>(cell.x) * static_cast<std::size_t>(dimensions.y) + static_cast<std::size_t>(cell.y);
    }

    float m_InvGridSize = 1;
    std::vector<bool> m_AvailableCells;  // [x, y] flattened; true = occupied
    std::vector<engine::Ref<PlacementTile>> m_Tiles;
};

}  // namespace TowerDefense::Towers
