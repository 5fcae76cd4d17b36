#pragma once
// Where towers stand: a grid of cells (TowerPlacementGrid) or a single slot (SingleTowerPlacementArea).
//
// Footprints are a lower-left cell and a size in cells. Occupy and Clear of a footprint that does not fit the
// area throw ArgumentError ("size": "Given dimensions do not fit in our grid"; "gridPos": "Given footprint is
// out of range of our grid"); callers test Fits first.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "towerdefense/towers/IntVector2.h"

namespace TowerDefense::Towers {

enum class TowerFitStatus : std::int32_t { Fits = 0, Overlaps = 1, OutOfBounds = 2 };

class IPlacementArea {
public:
    virtual ~IPlacementArea() = default;
    virtual engine::Transform& placementTransform() const = 0;
    virtual IntVector2 WorldToGrid(engine::Vector3 worldPosition, IntVector2 sizeOffset) const = 0;
    virtual engine::Vector3 GridToWorld(IntVector2 gridPosition, IntVector2 sizeOffset) const = 0;
    virtual TowerFitStatus Fits(IntVector2 gridPos, IntVector2 size) const = 0;
    virtual void Occupy(IntVector2 gridPos, IntVector2 size) = 0;
    virtual void Clear(IntVector2 gridPos, IntVector2 size) = 0;
};

struct PlacementAreaExtensions {
    // The centre of the footprint nearest to `world`.
    static engine::Vector3 Snap(const IPlacementArea& area, engine::Vector3 world, IntVector2 size) {
        return area.GridToWorld(area.WorldToGrid(world, size), size);
    }
};

}  // namespace TowerDefense::Towers
