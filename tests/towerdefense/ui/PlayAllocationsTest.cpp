// What happens again and again in a shipped level's play (Defence1 with its interface) allocates nothing once
// the level has started: an enemy's first slow, its charge at a home base, a crowd at the gate, the home base's
// hit effect at every charge, a crowd walking into a tower's range, the level's first tower built and upgraded,
// the upgrade of a tower built past the level's stock; and the pools hold every enemy the waves spawn.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/pools/PoolManager.h"
#include "core/pools/Poolable.h"
#include "menus/MenuTestSupport.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "support/AllocationCounter.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/AgentSlower.h"
#include "towerdefense/agents/Node.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/level/PlayerHomeBase.h"
#include "towerdefense/level/Wave.h"
#include "towerdefense/level/WaveManager.h"
#include "towerdefense/agents/AgentConfiguration.h"
#include "towerdefense/towers/Targetter.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLevel.h"
#include "towerdefense/towers/TowerLibrary.h"
#include "towerdefense/towers/TowerPlacementGrid.h"
#include "towerdefense/towers/TowerPurchase.h"
#include "towerdefense/towers/TowerStock.h"

using namespace TowerDefense;
using menus_testing::MenuSession;
using testing_support::AllocationsDuring;

namespace {

struct PlaySession {
    MenuSession s{"Defence1"};
    Level::LevelManager* level = Level::LevelManager::instance();

    // Info lines are composed only when shown: shown at Warning, as a player's run is.
    PlaySession() : m_logLevel(engine::Log::MinimumLevel()) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        s.Step(2);
        level->currency()->AddCurrency(100000);
    }
    ~PlaySession() { engine::Log::SetMinimumLevel(m_logLevel); }
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
    engine::GameObject& Template(const std::string& name) { return *s.world().assets().LoadTemplate(name); }
    // An enemy from the level's pool, walking.
    Agents::Agent* Enemy(const std::string& name = "td/enemies/walker") {
        auto* agent = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(Template(name));
        if (agent) agent->Initialize();
        return agent;
    }
    // Forty enemies from the pools (more than a crowd of 32), taken now; then `volume` hears each enter and leave.
    std::function<void()> CrowdThrough(engine::Component& volume) {
        std::vector<engine::Collider*> enemies;
        for (const char* name : {"td/enemies/walker", "td/enemies/attacker"})
            for (int i = 0; i < 20; ++i) enemies.push_back(Enemy(name)->GetComponent<engine::Collider>());
        return [&volume, enemies] {
            for (engine::Collider* enemy : enemies) volume.OnTriggerEnter(*enemy);
            for (engine::Collider* enemy : enemies) volume.OnTriggerExit(*enemy);
        };
    }
    Towers::TowerPlacementGrid& Grid() { return *s.Find<Towers::TowerPlacementGrid>("grid-west"); }
    Towers::Tower* Build(const std::string& tower, Towers::IntVector2 cell) {
        return Towers::TowerPurchase::BuyAndPlace(tower, Grid(), cell);
    }

private:
    engine::LogLevel m_logLevel;
};

struct PlayCase {
    const char* what;
    // Readies the case in a started level; returns what the case then does again and again.
    std::function<std::function<void()>(PlaySession&)> prepare;
};

}  // namespace

TEST(DefencePlayAllocations, RepeatedPlayAllocatesNothingOnceTheLevelHasStarted) {
    const PlayCase cases[] = {
        {"an enemy's first slow and its end",
         [](PlaySession& p) -> std::function<void()> {
             Agents::Agent* agent = p.Enemy();
             auto* slower = agent->GetComponent<Agents::AgentSlower>();
             EXPECT_NE(slower, nullptr) << "the enemy template carries its slower";
             engine::Ref<engine::GameObject> fx(&p.Template("td/effects/frost"));
             return [agent, slower, fx] {
                 if (!slower) return;
                 slower->Initialize(0.5f, fx, agent->appliedEffectOffset, agent->appliedEffectScale);
                 slower->Initialize(0.7f, fx, agent->appliedEffectOffset, agent->appliedEffectScale);
                 slower->RemoveSlow(0.5f);
                 slower->RemoveSlow(0.7f);
             };
         }},
        {"an enemy's charge at a home base",
         [](PlaySession& p) -> std::function<void()> {
             Agents::Agent* agent = p.Enemy();
             Agents::Node* base = p.level->playerHomeBases()[0]->GetComponent<Agents::Node>();
             return [agent, base] { agent->destinationReached.Raise(base); };
         }},
        {"more attackers at a home base's gate than a crowd",
         [](PlaySession& p) -> std::function<void()> {
             Level::PlayerHomeBase* base = p.level->playerHomeBases()[0].get();
             // The gate's list alone: forty charge sounds started in one instant are the audio's voices.
             base->chargeSound.Reset();
             return p.CrowdThrough(*base);
         }},
        {"the home base's hit effect played at every charge",
         [](PlaySession& p) -> std::function<void()> {
             engine::ParticleSystem* hit = p.level->playerHomeBases()[0]->attackPfx.get();
             EXPECT_NE(hit, nullptr);
             return [hit] {
                 // As often as it can play again, for twice its particles' lifetime.
                 for (float t = 0; hit && t < 2 * hit->startLifetime; t += hit->duration + 0.02f) {
                     hit->Play();
                     hit->Simulate(hit->duration + 0.02f);
                 }
             };
         }},
        {"more enemies walking into a tower's range than a crowd",
         [](PlaySession& p) -> std::function<void()> {
             Towers::Tower* laser = p.Build("Laser", {3, 8});
             p.s.Step();
             return p.CrowdThrough(*laser->GetComponentInChildren<Towers::Targetter>());
         }},
        {"the level's first tower, a mint, built and upgraded",
         [](PlaySession& p) -> std::function<void()> {
             return [&p] {
                 Towers::Tower* mint = p.Build("Mint", {0, 0});
                 p.s.Step();
                 Towers::TowerPurchase::Upgrade(*mint);
                 p.s.Step();
             };
         }},
        {"the upgrade of a tower built past the stock",
         [](PlaySession& p) -> std::function<void()> {
             Towers::Tower* last = nullptr;
             const int copies = Towers::TowerStock::instance()->copiesOfEach;
             for (int i = 0; i <= copies; ++i) last = p.Build("Laser", {i % 4, i / 4});
             EXPECT_EQ(Towers::TowerStock::instance()->CountLeft(p.level->towerLibrary->Find("Laser")->gameObject()), 0);
             p.s.Step();
             return [last] { Towers::TowerPurchase::Upgrade(*last); };
         }},
    };
    for (const PlayCase& c : cases) {
        PlaySession p;
        std::function<void()> act = c.prepare(p);
        EXPECT_EQ(AllocationsDuring(act), 0) << c.what;
    }
}

// Every shipped level's pools, made when its scene starts, hold as many of each enemy as its waves spawn in
// all: however the battle goes, no wave makes a pool grow in play.
TEST(DefencePlayAllocations, EveryShippedLevelsPoolsHoldEveryEnemyItsWavesSpawn) {
    for (const char* scene : {"Defence1", "Defence2", "Defence3"}) {
        MenuSession s{scene};
        auto* waves = s.world().FindFirstObjectOfType<Level::WaveManager>();
        auto* pools = Core::Utilities::PoolManager::instance();
        ASSERT_NE(waves, nullptr) << scene;
        ASSERT_NE(pools, nullptr) << scene;
        std::map<const engine::GameObject*, int> spawned;
        for (const engine::Ref<Level::Wave>& wave : waves->waves)
            for (const Level::SpawnInstruction& spawn : wave->spawnInstructions)
                ++spawned[spawn.agentConfiguration->agentPrefab.get()];
        for (const auto& [enemy, count] : spawned) {
            const auto* pool = pools->FindPool(*enemy->GetComponent<Core::Utilities::Poolable>());
            ASSERT_NE(pool, nullptr) << scene << ": " << enemy->name() << " has a pool from the start";
            EXPECT_GE(pool->CountAll(), count) << scene << ": " << enemy->name();
        }
    }
}
