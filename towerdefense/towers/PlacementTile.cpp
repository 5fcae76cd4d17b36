/*
 * Keeps a tile's filled or empty state and swaps the renderer's material to match it.
 */
#include "towerdefense/towers/PlacementTile.h"

namespace TowerDefense::Towers {

void PlacementTile::SetState(PlacementTileState newState) {
    // Stored before the renderer check, so state() reports the new value even on a tile with
    // nothing to draw.
    m_State = newState;
    if (!tileRenderer) return;
    tileRenderer->SetSharedMaterial(newState == PlacementTileState::Filled ? filledMaterial : emptyMaterial);
}

BW_ENUM(PlacementTileState, "PlacementTileState",
        {{"Filled", PlacementTileState::Filled}, {"Empty", PlacementTileState::Empty}});

BW_COMPONENT(PlacementTile, "PlacementTile") {
    t.Setting("emptyMaterial", &PlacementTile::emptyMaterial);
    t.Setting("filledMaterial", &PlacementTile::filledMaterial);
    t.Setting("tileRenderer", &PlacementTile::tileRenderer);
    t.Property("state", &PlacementTile::state);
}

}  // namespace TowerDefense::Towers
