#pragma once
// One cell's marker on a placement area: shows the empty or the filled material.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace TowerDefense::Towers {

enum class PlacementTileState : std::int32_t { Filled = 0, Empty = 1 };

class PlacementTile : public engine::Component {
public:
    engine::Material emptyMaterial;
    engine::Material filledMaterial;
    engine::Ref<engine::MeshRenderer> tileRenderer;

    PlacementTileState state() const { return m_State; }
    void SetState(PlacementTileState newState);

private:
    PlacementTileState m_State = PlacementTileState::Empty;
};

}  // namespace TowerDefense::Towers
