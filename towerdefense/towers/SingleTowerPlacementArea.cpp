/*
 * Spawns the slot's single marker tile and keeps its material in step with the occupied flag,
 * which Occupy and Clear change through SetOccupied.
 */
#include "towerdefense/towers/SingleTowerPlacementArea.h"

namespace TowerDefense::Towers {

void SingleTowerPlacementArea::OnCreate() {
    // The mobile tile wins when both are set; with neither, the slot works without a marker.
    const engine::Ref<PlacementTile>& tile = placementTilePrefabMobile ? placementTilePrefabMobile : placementTilePrefab;
    if (!tile) return;
    engine::GameObject* copy = engine::World::Current().Instantiate(tile->gameObject(), &transform());
    copy->transform().SetLocalPosition({0, 0.05f, 0});
    m_SpawnedTile = engine::Ref<PlacementTile>(copy->GetComponent<PlacementTile>());
    if (m_SpawnedTile) m_SpawnedTile->SetState(PlacementTileState::Empty);
}

void SingleTowerPlacementArea::SetOccupied(bool occupied) {
    // Fits reads this flag, not the tile, so a slot without a tile still reports Overlaps for a
    // second tower.
    m_IsOccupied = occupied;
    if (m_SpawnedTile) m_SpawnedTile->SetState(occupied ? PlacementTileState::Filled : PlacementTileState::Empty);
}

BW_COMPONENT(SingleTowerPlacementArea, "SingleTowerPlacementArea") {
    t.Base<PlacementAreaBehaviour>();
    t.Setting("placementTilePrefab", &SingleTowerPlacementArea::placementTilePrefab);
    t.Setting("placementTilePrefabMobile", &SingleTowerPlacementArea::placementTilePrefabMobile);
    t.Property("isOccupied", &SingleTowerPlacementArea::isOccupied);
}

}  // namespace TowerDefense::Towers
