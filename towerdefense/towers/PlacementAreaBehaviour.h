#pragma once
// The component side of every placement area, with the bindable build, upgrade and sell operations at a cell
// that input scripts and the build interface use (all through TowerPurchase, paid in the level currency):
//   {"call": "#grid/TowerPlacementGrid", "method": "BuildTower", "arg": {"towerName": "Cannon", "cell": [2, 3]}}
#include "towerdefense/towers/IPlacementArea.h"
#include "towerdefense/towers/TowerOrder.h"

namespace TowerDefense::Towers {

class PlacementAreaBehaviour : public engine::Component, public IPlacementArea {
public:
    engine::Transform& placementTransform() const override { return transform(); }

    // Buys the named tower of the level's library and places it with its lower-left cell at order.cell.
    void BuildTower(TowerOrder order);
    // Upgrade or sell the tower standing on a cell of this area.
    void UpgradeTowerAt(IntVector2 cell);
    void SellTowerAt(IntVector2 cell);
};

}  // namespace TowerDefense::Towers
