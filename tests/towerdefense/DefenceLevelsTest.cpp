// The shipped tower-defence levels played headless by their scripts: won with towers, lost without, the
// pools holding every enemy, attack and effect, and the same run twice for a seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/InputScript.h"
#include "core/pools/Poolable.h"
#include "support/TestWorld.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/AttackAffector.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerPlacementGrid.h"
#include "towerdefense/towers/TowerPurchase.h"

using namespace TowerDefense;
using testing_support::TestWorld;

namespace {

struct RunResult {
    Level::LevelState state = Level::LevelState::Intro;
    float homeBaseHealth = 0;
    int peakEnemies = 0;
    int activePooledAfterEnd = 0;
    int pooledAgents = 0;
    std::string trace;  // every change of the enemy count, with its frame
};

RunResult Play(const std::string& scene, const std::string& script, std::uint64_t seed = 1) {
    engine::WorldOptions options;
    options.seed = seed;
    TestWorld w(1.0f / 60, options);
    w->LoadSceneNow(scene);
    app::InputScript input = app::InputScript::Load(std::filesystem::path(BRIMWALD_DATA_DIR) / "scripts" / script);
    RunResult r;
    std::ostringstream trace;
    int last = -1;
    for (int frame = 0; frame < 240 * 60; ++frame) {
        input.RunDue(w.world());
        w.Step();
        auto* level = Level::LevelManager::instance();
        if (level->numberOfEnemies() != last) {
            last = level->numberOfEnemies();
            trace << frame << ":" << last << " ";
        }
        r.peakEnemies = std::max(r.peakEnemies, last);
        if (level->isGameOver() && r.state == Level::LevelState::Intro) {
            r.state = level->levelState();
            r.homeBaseHealth = level->GetAllHomeBasesHealth();
            frame = std::max(frame, 240 * 60 - 10 * 60);  // ten more seconds for the last shots and effects
        }
        // The end screen stops game time once the level is over; the last shots and effects still run out here.
        if (level->isGameOver()) engine::Time::SetTimeScale(1);
    }
    for (auto* p : w->FindObjectsOfType<Core::Utilities::Poolable>(true))
        if (!p->pool.expired()) {
            r.activePooledAfterEnd += p->gameObject().activeSelf() ? 1 : 0;
            r.pooledAgents += p->GetComponent<Agents::Agent>() ? 1 : 0;
        }
    r.trace = trace.str();
    return r;
}

}  // namespace

TEST(DefenceLevels, APlacedLaserTracksAndHitsEnemiesOnTheRoad) {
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
    EXPECT_TRUE(tracked);
    EXPECT_LT(lowest, 1.0f);
}

TEST(DefenceLevels, EachLevelIsWonByItsScriptAndLostWithoutTowersAndThePoolsHoldEverything) {
    for (const std::string level : {"1", "2", "3"}) {
        SCOPED_TRACE("Defence" + level);
        RunResult won = Play("Defence" + level, "defence" + level + "_win.jsonl");
        EXPECT_EQ(won.state, Level::LevelState::Win);
        EXPECT_GT(won.homeBaseHealth, 0);
        // Every enemy, attack and effect went back to its pool, and enemies were reused rather than made per spawn.
        EXPECT_EQ(won.activePooledAfterEnd, 0);
        EXPECT_LE(won.pooledAgents, won.peakEnemies + 3 * 20);  // at most one first batch per enemy kind beyond the peak
        RunResult lost = Play("Defence" + level, "defence" + level + "_no_towers.jsonl");
        EXPECT_EQ(lost.state, Level::LevelState::Lose);
        EXPECT_FLOAT_EQ(lost.homeBaseHealth, 0);
    }
}

TEST(DefenceLevels, TheSameSeedPlaysTheSameBattle) {
    RunResult a = Play("Defence2", "defence2_win.jsonl", 9);
    RunResult b = Play("Defence2", "defence2_win.jsonl", 9);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_FLOAT_EQ(a.homeBaseHealth, b.homeBaseHealth);
}
