/*
 * Turns build, upgrade and sell requests on a placement area into TowerPurchase calls. A build
 * passes the order's name and cell straight on with this area, while upgrade and sell first look
 * up the tower on the cell. The registrations at the end expose these operations and the order's
 * fields by name.
 */
#include "towerdefense/towers/PlacementAreaBehaviour.h"

#include "towerdefense/towers/TowerPurchase.h"

namespace TowerDefense::Towers {

void PlacementAreaBehaviour::BuildTower(TowerOrder order) { TowerPurchase::BuyAndPlace(order.towerName, *this, order.cell); }

// With no tower on the cell, this logs a warning and leaves everything as it was.
void PlacementAreaBehaviour::UpgradeTowerAt(IntVector2 cell) {
    if (Tower* tower = TowerPurchase::FindTowerAt(*this, cell)) TowerPurchase::Upgrade(*tower);
    else engine::Log::Warning(engine::Str("[Tower] No tower to upgrade at ", cell, " on ", gameObject().name()));
}

void PlacementAreaBehaviour::SellTowerAt(IntVector2 cell) {
    if (Tower* tower = TowerPurchase::FindTowerAt(*this, cell)) TowerPurchase::Sell(*tower);
    else engine::Log::Warning(engine::Str("[Tower] No tower to sell at ", cell, " on ", gameObject().name()));
}

BW_RECORD(TowerOrder, "TowerOrder") {
    t.Setting("towerName", &TowerOrder::towerName);
    t.Setting("cell", &TowerOrder::cell);
}

BW_ENUM(TowerFitStatus, "TowerFitStatus",
        {{"Fits", TowerFitStatus::Fits}, {"Overlaps", TowerFitStatus::Overlaps}, {"OutOfBounds", TowerFitStatus::OutOfBounds}});

BW_COMPONENT(PlacementAreaBehaviour, "PlacementAreaBehaviour") {
    t.Method("BuildTower", &PlacementAreaBehaviour::BuildTower);
    t.Method("UpgradeTowerAt", &PlacementAreaBehaviour::UpgradeTowerAt);
    t.Method("SellTowerAt", &PlacementAreaBehaviour::SellTowerAt);
}

}  // namespace TowerDefense::Towers
