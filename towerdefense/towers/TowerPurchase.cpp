/*
 * Ties the level's currency to building, upgrading and selling towers. Each operation first checks
 * that there is a running level, then that the step is possible, and only then moves money.
 * Building and upgrading pay before the tower changes; selling credits the refund before the tower
 * goes. A refusal passes through PurchaseFailed, which logs a warning and reports the reason.
 */
#include "towerdefense/towers/TowerPurchase.h"

#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/PlacementAreaBehaviour.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLibrary.h"
#include "towerdefense/towers/TowerStock.h"

namespace TowerDefense::Towers {

namespace {
// Gives the reason back as well as storing it, so Upgrade and Sell can return the call directly
// with a null `out`, while BuyAndPlace passes its optional result and returns a null tower.
TowerPurchaseResult PurchaseFailed(TowerPurchaseResult reason, const std::string& what, TowerPurchaseResult* out) {
    engine::Log::Warning("[Tower] " + what);
    if (out) *out = reason;
    return reason;
}

// Whether lines of `level` reach the log: a line nobody keeps is not composed (a purchase allocates nothing then).
bool PurchaseLogs(engine::LogLevel level) { return level >= engine::Log::MinimumLevel(); }
}  // namespace

Tower* TowerPurchase::BuyAndPlace(const std::string& towerName, PlacementAreaBehaviour& area, IntVector2 cell,
                                  TowerPurchaseResult* result) {
    auto* level = Level::LevelManager::instance();
    // A missing level or library ends up as UnknownTower too, since the lookup yields null in each
    // case.
    Tower* configuration = level && level->towerLibrary ? level->towerLibrary->Find(towerName) : nullptr;
    if (!configuration) {
        PurchaseFailed(TowerPurchaseResult::UnknownTower,
                       engine::Str("Cannot build '", towerName, "': the level's tower library has no such tower"), result);
        return nullptr;
    }
    return BuyAndPlace(*configuration, area, cell, result);
}

Tower* TowerPurchase::BuyAndPlace(const Tower& configuration, PlacementAreaBehaviour& area, IntVector2 cell,
                                  TowerPurchaseResult* result) {
    auto* level = Level::LevelManager::instance();
    // The refusal's text is made only for a refusal.
    auto what = [&] { return engine::Str("Cannot build ", configuration.towerName, " at ", cell, " on ", area.gameObject().name()); };
    if (!level || !level->currency()) {
        PurchaseFailed(TowerPurchaseResult::NoLevel, what() + ": no tower-defence level", result);
        return nullptr;
    }
    if (level->isGameOver()) {
        PurchaseFailed(TowerPurchaseResult::GameOver, what() + ": the level is over", result);
        return nullptr;
    }
    // Asked before paying, so a refused spot costs nothing. It also keeps Initialize from
    // occupying cells that are out of range or taken.
    if (area.Fits(cell, configuration.dimensions) != TowerFitStatus::Fits) {
        PurchaseFailed(TowerPurchaseResult::DoesNotFit, what() + ": the footprint does not fit", result);
        return nullptr;
    }
    const int cost = configuration.purchaseCost();
    // The last check, because success takes the money; nothing after it refuses the build.
    if (!level->currency()->TryPurchase(cost)) {
        PurchaseFailed(TowerPurchaseResult::CannotAfford,
                       engine::Str(what(), ": costs ", cost, ", the level has ", level->currentCurrency()), result);
        return nullptr;
    }
    // Made (or taken from the level's stock) where it stands, so its colliders join the world there and stay static.
    engine::GameObject* copy = TowerStock::CopyOf(configuration.gameObject(), area.GridToWorld(cell, configuration.dimensions),
                                                  area.transform().rotation());
    auto* tower = copy->GetComponent<Tower>();
    // Occupies the cells and builds level 0. Until this call the copy stands in place but the area
    // still counts its cells as free.
    tower->Initialize(&area, cell);
    if (PurchaseLogs(engine::LogLevel::Info))
        engine::Log::Info(engine::Str("[Tower] Built ", configuration.towerName, " at ", cell, " on ",
                                      area.gameObject().name(), " for ", cost));
    if (result) *result = TowerPurchaseResult::Done;
    return tower;
}

TowerPurchaseResult TowerPurchase::Upgrade(Tower& tower) {
    auto* level = Level::LevelManager::instance();
    auto what = [&] { return engine::Str("Cannot upgrade ", tower.towerName, " at ", tower.gridPosition()); };
    if (!level || !level->currency()) return PurchaseFailed(TowerPurchaseResult::NoLevel, what() + ": no tower-defence level", nullptr);
    if (level->isGameOver()) return PurchaseFailed(TowerPurchaseResult::GameOver, what() + ": the level is over", nullptr);
    // Read before the upgrade, since it depends on the current level. A negative cost means there
    // is no next level to build, while 0 passes as a free upgrade.
    const int cost = tower.GetCostForNextLevel();
    if (cost < 0) return PurchaseFailed(TowerPurchaseResult::AtMaxLevel, what() + ": at its top level", nullptr);
    if (!level->currency()->TryPurchase(cost))
        return PurchaseFailed(TowerPurchaseResult::CannotAfford,
                              engine::Str(what(), ": costs ", cost, ", the level has ", level->currentCurrency()), nullptr);
    // The cost test has already shown that a next level exists, so the returned bool is not
    // needed.
    tower.UpgradeTower();
    // Levels count from 0 in code but from 1 in the log: the first upgrade reads "to level 2".
    if (PurchaseLogs(engine::LogLevel::Info))
        engine::Log::Info(engine::Str("[Tower] Upgraded ", tower.towerName, " at ", tower.gridPosition(), " to level ",
                                      tower.currentLevel() + 1, " for ", cost));
    return TowerPurchaseResult::Done;
}

TowerPurchaseResult TowerPurchase::Sell(Tower& tower) {
    auto* level = Level::LevelManager::instance();
    auto what = [&] { return engine::Str("Cannot sell ", tower.towerName, " at ", tower.gridPosition()); };
    if (!level || !level->currency()) return PurchaseFailed(TowerPurchaseResult::NoLevel, what() + ": no tower-defence level", nullptr);
    if (level->isGameOver()) return PurchaseFailed(TowerPurchaseResult::GameOver, what() + ": the level is over", nullptr);
    // During Building this is the sum of all level costs so far, later the current level's sell
    // value.
    const int refund = tower.GetSellLevel();
    // A tower worth 0 is refused and stays standing.
    if (refund < 1) return PurchaseFailed(TowerPurchaseResult::NothingToRefund, what() + ": it is worth nothing", nullptr);
    // The refund and the log line come before Sell, which destroys the tower whose name and
    // position the log reads.
    level->currency()->AddCurrency(refund);
    if (PurchaseLogs(engine::LogLevel::Info))
        engine::Log::Info(engine::Str("[Tower] Sold ", tower.towerName, " at ", tower.gridPosition(), " for ", refund));
    tower.Sell();
    return TowerPurchaseResult::Done;
}

// Searches the towers in the world, comparing each one's area and footprint with the cell. Dead
// towers are skipped even if their object still exists.
Tower* TowerPurchase::FindTowerAt(const PlacementAreaBehaviour& area, IntVector2 cell) {
    for (Tower* tower : engine::World::Current().FindObjectsOfType<Tower>()) {
        if (tower->isDead() || tower->placementArea() != static_cast<const IPlacementArea*>(&area)) continue;
        const IntVector2 p = tower->gridPosition(), d = tower->dimensions;
        // The far edges are excluded: a 2 by 1 tower at (3, 4) covers (3, 4) and (4, 4), and x 5
        // fails because 5 < 3 + 2 is false.
        if (cell.x >= p.x && cell.x < p.x + d.x && cell.y >= p.y && cell.y < p.y + d.y) return tower;
    }
    return nullptr;
}

}  // namespace TowerDefense::Towers
