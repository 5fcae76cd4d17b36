// The shipped tower-defence levels played headless: towers fight, pools hold, runs repeat.
#include <gtest/gtest.h>

#include "core/pools/PoolManager.h"
#include "support/TestWorld.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/AttackAffector.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerPlacementGrid.h"
#include "towerdefense/towers/TowerPurchase.h"

using namespace TowerDefense;
using testing_support::TestWorld;

TEST(DefenceLevels, APlacedLaserHitsEnemiesOnTheRoad) {
    engine::Log::SetPrinting(false);
    TestWorld w;
    w->LoadSceneNow("Defence1");
    w.Step();
    auto* grid = w.Find<Towers::TowerPlacementGrid>("grid-west");
    ASSERT_NE(grid, nullptr);
    Towers::Tower* tower = Towers::TowerPurchase::BuyAndPlace("Laser", *grid, {3, 8});
    ASSERT_NE(tower, nullptr);
    Level::LevelManager::instance()->BuildingCompleted();
    auto* affector = tower->GetComponentInChildren<Towers::AttackAffector>();
    ASSERT_NE(affector, nullptr);
    bool tracked = false;
    float lowest = 1;
    for (int i = 0; i < 60 * 15; ++i) {
        w.Step();
        tracked = tracked || affector->trackingEnemy();
        for (auto* agent : w->FindObjectsOfType<Agents::Agent>())
            lowest = std::min(lowest, agent->configuration.currentHealth() / agent->configuration.maxHealth);
    }
    EXPECT_TRUE(affector->enabled());
    EXPECT_GT(affector->targetter()->targetsInRange() + (tracked ? 1 : 0), 0);
    EXPECT_TRUE(tracked);
    EXPECT_LT(lowest, 1.0f);
}
