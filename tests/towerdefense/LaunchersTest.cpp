// Launchers and attack objects: firing points in turn, hit-scan timing, the super tower's life span,
// projectiles falling out of the world, and loot.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "core/pools/Poolable.h"
#include "platform/physics/Collider.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/LootDrop.h"
#include "towerdefense/health/SimpleAlignment.h"
#include "towerdefense/projectiles/LinearProjectile.h"
#include "towerdefense/towers/HitscanAttack.h"
#include "towerdefense/towers/Launcher.h"

using namespace TowerDefense;
using testing_support::TestWorld;

namespace {

// Records the firing point of every launch instead of launching.
class RecordingLauncher : public Towers::Launcher {
public:
    std::vector<engine::Transform*> points;
    using Launcher::Launch;
    void Launch(Core::Health::Targetable*, engine::GameObject& attack, engine::Transform& firingPoint) override {
        points.push_back(&firingPoint);
        engine::World::Current().Destroy(&attack);
    }
};

Core::Health::Targetable* MakeTarget(TestWorld& w, engine::Vector3 at, float health = 100) {
    engine::GameObject* go = w.Create("target");
    go->transform().SetPosition(at);
    auto* t = go->AddComponent<Core::Health::Targetable>();
    t->configuration.maxHealth = health;
    t->configuration.SetHealth(health);
    return t;
}

// Fires its shots at its target in its first update after being armed, as a tower's attack does.
class ShotFirer : public engine::Component {
public:
    std::vector<ActionGameFramework::Projectiles::HomingLinearProjectile*> shots;
    Core::Health::Targetable* target = nullptr;
    bool armed = false;
    void OnUpdate() override {
        if (!armed) return;
        armed = false;
        float x = 0;
        for (auto* shot : shots) {
            shot->SetHomingTarget(target);
            shot->FireAtPoint({x, 3, 0}, target->position());
            x += 3;  // side by side, never touching
        }
    }
};

}  // namespace

TEST(Launcher, AMultiTargetLaunchAtFiveEnemiesTakesTwoFiringPointsInTurn) {
    TestWorld w;
    auto* launcher = w.Create("launcher")->AddComponent<RecordingLauncher>();
    Towers::FiringPoints points = {engine::Ref<engine::Transform>(&w.Create("p0")->transform()),
                                   engine::Ref<engine::Transform>(&w.Create("p1")->transform())};
    Towers::TargetList enemies;
    for (int i = 0; i < 5; ++i) enemies.emplace_back(MakeTarget(w, {static_cast<float>(i), 0, 0}));
    engine::GameObject* attack = w.Create("attack");
    launcher->Launch(enemies, *attack, points);
    ASSERT_EQ(launcher->points.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(launcher->points[i], points[i % 2].get()) << i;
}

TEST(HitscanAttack, ADelayOfZeroHitsATenthOfASecondAfterTheLaunchWherverTheEnemyIs) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    Core::Health::Targetable* enemy = MakeTarget(w, {0, 0, 5});
    auto* launcher = w.Create("launcher")->AddComponent<Towers::HitscanLauncher>();
    Towers::FiringPoints points = {engine::Ref<engine::Transform>(&launcher->transform())};
    engine::GameObject* laser = w->assets().LoadTemplate("td/attacks/laser_1");
    ASSERT_FLOAT_EQ(laser->GetComponent<Towers::HitscanAttack>()->delay, 0.1f);
    laser->GetComponent<Towers::HitscanAttack>()->delay = 0;
    int hitFrame = -1;
    enemy->hit.Subscribe([&](Core::Health::HitInfo) { hitFrame = static_cast<int>(w->time().frameCount); });
    const int launchFrame = static_cast<int>(w->time().frameCount);
    launcher->Launch(enemy, *laser, points);
    enemy->transform().SetPosition({3, 0, 3});  // it moves; the hit cannot miss
    w.StepSeconds(0.5f);
    EXPECT_NEAR((hitFrame - launchFrame) * w.dt(), 0.1f, 1.5f * w.dt());
    EXPECT_FLOAT_EQ(enemy->currentHealth(), 93);
}

TEST(ContactDestroyer, AProjectileFallingBelowTheWorldGoesBackToItsPool) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    engine::GameObject* shell = Core::Utilities::Poolable::TryGetPoolable(*w->assets().LoadTemplate("td/attacks/shell_1"));
    ASSERT_TRUE(shell->activeSelf());
    shell->transform().SetPosition({100, -10, 100});  // beyond the floor: it falls without touching anything
    for (int i = 0; i < 60 * 6 && shell->activeSelf(); ++i) w.Step();
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_LT(shell->transform().position().y, -50);
}

TEST(SuperTowerLauncher, ItsLifeStartsWithTheWavesAndAfreshWhenAllHaveSpawned) {
    TestWorld w;
    battle_testing::LevelText text;
    text.waves = "[" + battle_testing::WaveObject("wave0", "Wave", {5}) + "]";
    battle_testing::LoadLevel(w, text);
    engine::GameObject* go = w.Create("tempest");
    auto* launcher = go->AddComponent<Towers::SuperTowerLauncher>();
    launcher->towerLifeSpan = 10;
    int deaths = 0;
    double firstDeath = -1;
    launcher->death.AddListener([&] {
        if (!deaths++) firstDeath = w->time().time;
    });
    go->SetActive(false);
    go->SetActive(true);  // enabled during building: waits for the waves
    w.StepSeconds(2);
    Level::LevelManager::instance()->BuildingCompleted();
    const double started = w->time().time;
    w.StepSeconds(14.5f);  // the only spawn at 5 s restarts the life when all enemies have spawned
    EXPECT_EQ(deaths, 0);
    w.StepSeconds(2);
    EXPECT_NEAR(firstDeath - started, 5 + 10, 0.1);
    EXPECT_GT(deaths, 1);  // raised again every frame while the tower stands
}

TEST(LootDrop, PaysForAKillByTowerFireOnlyNotForAnAttackWithoutAlignment) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    auto* level = Level::LevelManager::instance();
    engine::GameObject* walker = w->assets().LoadTemplate("td/enemies/walker");
    const int loot = walker->GetComponent<Agents::LootDrop>()->lootDropped;
    auto spawn = [&] {
        auto* agent = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(*walker);
        agent->transform().SetPosition({0, 0, 12});
        agent->Initialize();
        return agent;
    };
    const int before = level->currentCurrency();
    spawn()->TakeDamage(1000, {}, nullptr);
    EXPECT_EQ(level->currentCurrency(), before);
    auto* player = w->assets().Load<Core::Health::SimpleAlignment>("td/alignments/player");
    // The pool hands the same walker out again each time: every spawn pays once, however often it is hit.
    for (int life = 1; life <= 3; ++life) {
        Agents::Agent* agent = spawn();
        agent->TakeDamage(1000, {}, player);
        agent->TakeDamage(1000, {}, player);
        EXPECT_EQ(level->currentCurrency(), before + life * loot) << "life " << life;
    }
}

TEST(HitscanAttack, AnEnemyRemovedBeforeTheHitIsNotHitNorIsItsPooledObjectTakenAgain) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    engine::GameObject* walker = w->assets().LoadTemplate("td/enemies/walker");
    auto* enemy = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(*walker);
    enemy->transform().SetPosition({0, 0, 12});
    enemy->Initialize();
    auto* launcher = w.Create("launcher")->AddComponent<Towers::HitscanLauncher>();
    Towers::FiringPoints points = {engine::Ref<engine::Transform>(&launcher->transform())};
    int hits = 0;
    enemy->hit.Subscribe([&](Core::Health::HitInfo) { ++hits; });
    launcher->Launch(enemy, *w->assets().LoadTemplate("td/attacks/laser_1"), points);
    enemy->Remove();  // reached its goal before the strike landed
    auto* again = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(*walker);
    ASSERT_EQ(again, enemy);  // the same pooled walker, a new life
    again->Initialize();
    w.StepSeconds(0.5f);
    EXPECT_EQ(hits, 0);
    EXPECT_FLOAT_EQ(again->currentHealth(), again->configuration.maxHealth);
}

// Two rockets fired in one update, one whose update comes before the firing one's and one after, fly alike: each
// starts steering and speeding up with the next frame.
TEST(HomingLinearProjectile, ShotsFiredTogetherFlyAlikeWhateverTheirUpdateOrder) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    engine::GameObject* rocket = w->assets().LoadTemplate("td/attacks/rocket_1");
    auto* before = w->Instantiate(*rocket)->GetComponent<ActionGameFramework::Projectiles::HomingLinearProjectile>();
    auto* firer = w.Create("tower")->AddComponent<ShotFirer>();
    auto* after = w->Instantiate(*rocket)->GetComponent<ActionGameFramework::Projectiles::HomingLinearProjectile>();
    before->transform().SetPosition({0, 3, 0});  // clear of the floor and of each other
    after->transform().SetPosition({3, 3, 0});
    firer->shots = {before, after};
    firer->target = MakeTarget(w, {1.5f, 3, 30});
    w.Step();
    firer->armed = true;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        w.Step();
        const engine::Vector3 a = before->GetComponent<engine::Rigidbody>()->velocity();
        const engine::Vector3 b = after->GetComponent<engine::Rigidbody>()->velocity();
        EXPECT_NEAR(a.magnitude(), 10 + 4 * w.dt() * static_cast<float>(frame), 1e-3f);
        EXPECT_NEAR(b.magnitude(), a.magnitude(), 1e-4f);
    }
}
