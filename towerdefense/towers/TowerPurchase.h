#pragma once
// Buying, upgrading and selling towers through the level currency: the one path every caller uses (the build
// interface, the bindable operations of placement areas, input scripts, bots).
//
// Each operation checks and reports before it changes anything: a build needs a level manager with its
// currency, a known tower, a footprint that fits and enough currency; nothing is paid unless the tower is
// placed. Failures are logged as warnings starting "[Tower]" and reported by the result.
#include <string>

#include "towerdefense/towers/IntVector2.h"

namespace TowerDefense::Towers {

class PlacementAreaBehaviour;
class Tower;

enum class TowerPurchaseResult {
    Done,
    NoLevel,        // no level manager (or it has no currency)
    GameOver,       // the level is won or lost
    UnknownTower,   // not in the level's tower library
    DoesNotFit,     // out of bounds or overlapping another tower
    CannotAfford,
    AtMaxLevel,
    NothingToRefund,
};

struct TowerPurchase {
    // The tower placed, or null (the reason in `result`).
    static Tower* BuyAndPlace(const std::string& towerName, PlacementAreaBehaviour& area, IntVector2 cell,
                              TowerPurchaseResult* result = nullptr);
    static Tower* BuyAndPlace(const Tower& configuration, PlacementAreaBehaviour& area, IntVector2 cell,
                              TowerPurchaseResult* result = nullptr);
    static TowerPurchaseResult Upgrade(Tower& tower);
    // Refunds GetSellLevel() (only when it is at least 1) and removes the tower.
    static TowerPurchaseResult Sell(Tower& tower);
    // The placed tower whose footprint covers `cell` of `area`, or null.
    static Tower* FindTowerAt(const PlacementAreaBehaviour& area, IntVector2 cell);
};

}  // namespace TowerDefense::Towers
