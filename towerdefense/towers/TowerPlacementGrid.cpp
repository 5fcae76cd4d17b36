/*
 * Turns world positions into cells and back, and remembers which cells are taken. OnCreate sizes
 * the collider, the flags and the tiles from `dimensions`. Fits only reads the flags, while Occupy
 * and Clear share SetCells, which changes flag and tile together. Occupy does not look for
 * overlaps, so a caller asks Fits first.
 */
#include "towerdefense/towers/TowerPlacementGrid.h"

#include <cmath>

#include "core/collections/Errors.h"
#include "platform/physics/Collider.h"

namespace TowerDefense::Towers {

void TowerPlacementGrid::OnCreate() {
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        // The local origin is a corner of the grid, so the flat box is shifted by half its size:
        // 10 by 10 cells of edge 1 put its centre at (5, 0, 5).
        box->SetSize({static_cast<float>(dimensions.x) * gridSize, 0, static_cast<float>(dimensions.y) * gridSize});
        box->SetCenter(box->size() * 0.5f);
    }
    // The max keeps a negative side from turning into a huge unsigned count. Every cell starts
    // free.
    m_AvailableCells.assign(static_cast<std::size_t>(std::max(dimensions.x, 0)) * static_cast<std::size_t>(std::max(dimensions.y, 0)), false);
    // WorldToGrid multiplies by this, so it must follow any change of gridSize.
    m_InvGridSize = 1.0f / gridSize;
    const engine::Ref<PlacementTile>& tile = placementTilePrefabMobile ? placementTilePrefabMobile : placementTilePrefab;
    // A grid without a tile prefab still works: m_Tiles stays empty and TileAt returns null.
    if (!tile) return;
    engine::World& world = engine::World::Current();
    engine::GameObject* container = world.CreateObject("Container", &transform());
    container->transform().SetLocalPosition({0, 0, 0});
    container->transform().SetLocalRotation(engine::Quaternion::identity());
    // Sized before the loops, which write by index.
    m_Tiles.assign(m_AvailableCells.size(), {});
    for (int x = 0; x < dimensions.x; ++x)
        for (int y = 0; y < dimensions.y; ++y) {
            engine::GameObject* copy = world.Instantiate(tile->gameObject(), &container->transform());
            // A footprint of one puts the tile at the cell's centre: cell (2, 3) with edge 1 lies
            // at local (2.5, 0, 3.5).
            copy->transform().SetPosition(GridToWorld({x, y}, IntVector2::one()));
            copy->transform().SetRotation(engine::Quaternion::identity());
            auto* placed = copy->GetComponent<PlacementTile>();
            m_Tiles[Index({x, y})] = engine::Ref<PlacementTile>(placed);
            if (placed) placed->SetState(PlacementTileState::Empty);
        }
}

// Takes the point as the footprint's middle and returns its lowest cell. With edge 1 and a width
// of 2, local x 4.2 gives 4.2 - 1 = 3.2, so cell 3, and the tower covers 3 and 4. The result is
// not clamped and can lie off the grid, which Fits then reports.
IntVector2 TowerPlacementGrid::WorldToGrid(engine::Vector3 worldPosition, IntVector2 sizeOffset) const {
    const engine::Vector3 local = transform().InverseTransformPoint(worldPosition);
    // Halves go to the even neighbour (the default rounding mode).
    const int x = engine::Mathf::RoundToInt(local.x * m_InvGridSize - static_cast<float>(sizeOffset.x) * 0.5f);
    const int y = engine::Mathf::RoundToInt(local.z * m_InvGridSize - static_cast<float>(sizeOffset.y) * 0.5f);
    return {x, y};
}

// Goes the other way, from the lowest cell to the footprint's middle: cell 3 with width 2 and edge
// 1 gives local x 3 + 1 = 4.
engine::Vector3 TowerPlacementGrid::GridToWorld(IntVector2 gridPosition, IntVector2 sizeOffset) const {
    const engine::Vector3 local{(static_cast<float>(gridPosition.x) + static_cast<float>(sizeOffset.x) * 0.5f) * gridSize, 0,
                                (static_cast<float>(gridPosition.y) + static_cast<float>(sizeOffset.y) * 0.5f) * gridSize};
    return transform().TransformPoint(local);
}

TowerFitStatus TowerPlacementGrid::Fits(IntVector2 gridPos, IntVector2 size) const {
    if (size.x > dimensions.x || size.y > dimensions.y) return TowerFitStatus::OutOfBounds;
    if (gridPos.x < 0 || gridPos.y < 0) return TowerFitStatus::OutOfBounds;
    // The far edge may touch the border: on 10 cells a width of 2 fits at 8 (8 + 2 = 10) but not
    // at 9. The bounds tests come before the loop because Index checks nothing.
    if (gridPos.x + size.x > dimensions.x || gridPos.y + size.y > dimensions.y) return TowerFitStatus::OutOfBounds;
    for (int x = gridPos.x; x < gridPos.x + size.x; ++x)
        for (int y = gridPos.y; y < gridPos.y + size.y; ++y)
            if (m_AvailableCells[Index({x, y})]) return TowerFitStatus::Overlaps;
    return TowerFitStatus::Fits;
}

void TowerPlacementGrid::SetCells(IntVector2 gridPos, IntVector2 size, bool occupied) {
    // Both tests throw before a cell is written, so a refused call leaves the grid as it was.
    if (size.x > dimensions.x || size.y > dimensions.y)
        throw Core::Utilities::ArgumentError("size", "Given dimensions do not fit in our grid");
    if (gridPos.x < 0 || gridPos.y < 0 || gridPos.x + size.x > dimensions.x || gridPos.y + size.y > dimensions.y)
        throw Core::Utilities::ArgumentError("gridPos", "Given footprint is out of range of our grid");
    for (int x = gridPos.x; x < gridPos.x + size.x; ++x)
        for (int y = gridPos.y; y < gridPos.y + size.y; ++y) {
            // Overwrites whatever was there, so repeating a call changes nothing more.
            m_AvailableCells[Index({x, y})] = occupied;
            if (PlacementTile* tile = TileAt({x, y}))
                tile->SetState(occupied ? PlacementTileState::Filled : PlacementTileState::Empty);
        }
}

void TowerPlacementGrid::Occupy(IntVector2 gridPos, IntVector2 size) { SetCells(gridPos, size, true); }
void TowerPlacementGrid::Clear(IntVector2 gridPos, IntVector2 size) { SetCells(gridPos, size, false); }

bool TowerPlacementGrid::IsOccupied(IntVector2 cell) const {
    // Off the grid counts as not occupied, so false alone does not mean a tower can stand there.
    if (cell.x < 0 || cell.y < 0 || cell.x >= dimensions.x || cell.y >= dimensions.y) return false;
    return m_AvailableCells[Index(cell)];
}

PlacementTile* TowerPlacementGrid::TileAt(IntVector2 cell) const {
    // The empty test covers a grid that made no tiles.
    if (cell.x < 0 || cell.y < 0 || cell.x >= dimensions.x || cell.y >= dimensions.y || m_Tiles.empty()) return nullptr;
    return m_Tiles[Index(cell)].get();
}

namespace {
// A grid makes one tile object per cell when it is created: a side beyond this is a content mistake, not a level.
const char* CheckPlacementGridDimensions(const IntVector2& d) {
    if (d.x < 1 || d.y < 1) return "a placement grid needs at least one cell along each side";
    if (d.x > TowerPlacementGrid::k_MaxCellsPerSide || d.y > TowerPlacementGrid::k_MaxCellsPerSide)
        return "a placement grid has at most 256 cells along a side";
    return nullptr;
}
const char* CheckPlacementGridCellSize(const float& size) {
    // Written as a negation so that NaN, which fails every comparison, is refused too; isfinite
    // then stops infinity.
    if (!(size > 0) || !std::isfinite(size)) return "the cell edge length must be a positive number";
    return nullptr;
}
}  // namespace

BW_COMPONENT(TowerPlacementGrid, "TowerPlacementGrid") {
    t.Base<PlacementAreaBehaviour>();
    t.Setting("placementTilePrefab", &TowerPlacementGrid::placementTilePrefab);
    t.Setting("placementTilePrefabMobile", &TowerPlacementGrid::placementTilePrefabMobile);
    // A checker returns null to accept the value, or the reason for refusing it.
    t.Setting("dimensions", &TowerPlacementGrid::dimensions, &CheckPlacementGridDimensions);
    t.Setting("gridSize", &TowerPlacementGrid::gridSize, &CheckPlacementGridCellSize);
}

}  // namespace TowerDefense::Towers
