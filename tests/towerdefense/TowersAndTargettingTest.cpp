// Placement grids, tower levels and prices, targetting, splash damage, slows and node selection.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFixture.h"
#include "core/collections/Errors.h"
#include "platform/physics/Collider.h"
#include "towerdefense/agents/Agent.h"
#include "core/pools/Poolable.h"
#include "towerdefense/agents/AgentSlower.h"
#include "towerdefense/agents/Node.h"
#include "towerdefense/agents/NodeSelector.h"
#include "towerdefense/health/SimpleAlignment.h"
#include "towerdefense/towers/AttackAffector.h"
#include "towerdefense/towers/HitscanAttack.h"
#include "towerdefense/towers/SplashDamager.h"
#include "towerdefense/towers/Targetter.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerPlacementGrid.h"
#include "towerdefense/towers/TowerPurchase.h"

using namespace TowerDefense;
using Towers::IntVector2;
using Towers::TowerFitStatus;
using testing_support::TestWorld;

namespace {

// Checks the rules of towers and what they act on: grid cells, prices, target choice, firing
// times, splash, slows and path nodes. Objects are mostly built by hand in a fresh TestWorld, and
// colliders are handed straight to OnTriggerEnter and OnTriggerExit, so range changes happen
// exactly when a test wants them. A targetter acquires in its update and passes the target to its
// affector through events, so a step must follow an entry before the target is read. Components
// whose settings are made after AddComponent have their creation or Initialize call run again.
Towers::TowerPlacementGrid* MakeGrid(TestWorld& w, IntVector2 dims, float size) {
    engine::GameObject* go = w.Create("grid");
    go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* grid = go->AddComponent<Towers::TowerPlacementGrid>();
    grid->dimensions = dims;
    grid->gridSize = size;
    grid->OnCreate();  // sized again with the settings made above
    return grid;
}

// A stand-in tower: once armed, in its next update it takes its strikes (switched off, as in a pool) and
// launches them.
class StrikeLauncherProbe : public engine::Component {
public:
    // Plain pointers to objects the world holds; the probe neither creates nor destroys them.
    std::vector<engine::GameObject*> strikes;
    Core::Health::Targetable* target = nullptr;
    bool armed = false;
    // Launching from an update, rather than from the test body, places the launch between the
    // updates of strikes made before and after this object, which is the order the delay test
    // needs.
    void OnUpdate() override {
        if (!armed) return;
        // Cleared before launching, so one arming gives one volley.
        armed = false;
        for (engine::GameObject* strike : strikes) {
            strike->SetActive(true);
            strike->GetComponent<Towers::HitscanAttack>()->AttackEnemy({}, target);
        }
    }
};

BW_COMPONENT(StrikeLauncherProbe, "TowersTestStrikeLauncher") {}

}  // namespace

TEST(TowerPlacementGrid, FootprintsFitsAndRounding) {
    TestWorld w;
    auto* grid = MakeGrid(w, {10, 10}, 2);
    // Takes columns 3 and 4 and rows 4 and 5; column 5 is the first free one beside it.
    grid->Occupy({3, 4}, {2, 2});
    for (IntVector2 cell : {IntVector2{3, 4}, IntVector2{4, 4}, IntVector2{3, 5}, IntVector2{4, 5}})
        EXPECT_TRUE(grid->IsOccupied(cell)) << cell;
    EXPECT_FALSE(grid->IsOccupied({5, 4}));
    // The centre lies half a footprint in from the corner cell, times the cell size: (3 + 1) * 2 =
    // 8 and (4 + 1) * 2 = 10.
    const engine::Vector3 centre = grid->GridToWorld({3, 4}, {2, 2});
    EXPECT_FLOAT_EQ(centre.x, 8);
    EXPECT_FLOAT_EQ(centre.z, 10);
    // On a side of 10, a start of 9 with size 2 would reach 11 and is out, while 8 with size 2
    // ends exactly at 10 and fits. The footprint at (2, 3) shares cell (3, 4) with the occupied
    // block; the one at (5, 5) only touches it.
    struct Case {
        IntVector2 cell, size;
        TowerFitStatus expected;
    } cases[] = {{{9, 0}, {2, 2}, TowerFitStatus::OutOfBounds}, {{-1, 0}, {1, 1}, TowerFitStatus::OutOfBounds},
                 {{0, 0}, {11, 1}, TowerFitStatus::OutOfBounds}, {{2, 3}, {2, 2}, TowerFitStatus::Overlaps},
                 {{5, 5}, {2, 2}, TowerFitStatus::Fits},         {{8, 8}, {2, 2}, TowerFitStatus::Fits}};
    for (const Case& c : cases) EXPECT_EQ(grid->Fits(c.cell, c.size), c.expected) << c.cell << " size " << c.size;
    // Unlike Fits, which answers with a status, Occupy and Clear throw when the footprint leaves
    // the grid.
    EXPECT_THROW(grid->Occupy({9, 9}, {2, 2}), Core::Utilities::ArgumentError);
    EXPECT_THROW(grid->Clear({0, 0}, {11, 11}), Core::Utilities::ArgumentError);

    // Half the footprint is taken off before rounding, so 5 becomes 4.5 and 6 becomes 5.5.
    // Rounding halves upward would give 5 for the first, so the pair pins the round-to-even rule.
    auto* fine = MakeGrid(w, {10, 10}, 1);
    EXPECT_EQ(fine->WorldToGrid({5, 0, 0}, {1, 1}).x, 4);  // 4.5 goes to the even neighbour
    EXPECT_EQ(fine->WorldToGrid({6, 0, 0}, {1, 1}).x, 6);  // 5.5 goes to 6
}

TEST(Towers, SellValuesUpgradesAndHealthAcrossLevels) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    auto* grid = w.Find<Towers::TowerPlacementGrid>("grid");
    auto* level = Level::LevelManager::instance();
    const int before = level->currentCurrency();
    Towers::Tower* laser = Towers::TowerPurchase::BuyAndPlace("Laser", *grid, {0, 0});
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(level->currentCurrency(), before - 60);
    // The upgrade costs 50 on top of the 60 already paid, which makes the full refund 110.
    ASSERT_EQ(Towers::TowerPurchase::Upgrade(*laser), Towers::TowerPurchaseResult::Done);
    // Laser levels cost 60, 50, 80: while building everything paid comes back.
    EXPECT_EQ(laser->GetSellLevel(), 110);
    // A refused purchase returns null instead of throwing.
    EXPECT_EQ(Towers::TowerPurchase::BuyAndPlace("Laser", *grid, {0, 0}), nullptr);  // the cell is taken
    EXPECT_EQ(Towers::TowerPurchase::BuyAndPlace("Cannonade", *grid, {1, 1}), nullptr);
    // Only the level's state changes here. The same tower at the same level drops from a full
    // refund of 110 to its own sell value of 70.
    level->BuildingCompleted();
    EXPECT_EQ(laser->GetSellLevel(), 70);  // level 2's sell value once the waves run

    // Health: 40 of 80 at level 2 becomes 40 of 100 at level 3 (the absolute health is kept).
    laser->configuration.SetHealth(40);
    // Called on the tower itself, not through TowerPurchase, since only the level and health rules
    // are under test here.
    ASSERT_TRUE(laser->UpgradeTower());
    EXPECT_FLOAT_EQ(laser->configuration.maxHealth, 100);
    EXPECT_FLOAT_EQ(laser->configuration.currentHealth(), 40);
    EXPECT_TRUE(laser->isAtMaxLevel());
    EXPECT_FALSE(laser->UpgradeTower());
    EXPECT_FALSE(laser->UpgradeTowerToLevel(0));  // at the top level, even a lower level is refused
    // -1 means that there is no next level to pay for.
    EXPECT_EQ(laser->GetCostForNextLevel(), -1);
    // Back to level 2, so that the sale below is worth the 70 seen earlier.
    EXPECT_TRUE(laser->DowngradeTower());

    // Read just before the sale, so earlier payments do not enter the difference.
    const int beforeSale = level->currentCurrency();
    ASSERT_EQ(Towers::TowerPurchase::Sell(*laser), Towers::TowerPurchaseResult::Done);
    EXPECT_EQ(level->currentCurrency(), beforeSale + 70);
    EXPECT_FALSE(grid->IsOccupied({0, 0}));
}

TEST(Targetter, TheLaterOfTwoEquallyNearTargetsWinsAndTheDeadAreDropped) {
    TestWorld w;
    auto* targetter = w.Create("targetter")->AddComponent<Towers::Targetter>();
    auto make = [&](const char* name, engine::Vector3 at) {
        engine::GameObject* go = w.Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::SphereCollider>();
        return go->AddComponent<Core::Health::Targetable>();
    };
    // The dead target is the nearest, at distance 1 against 3 for the others, so it would be
    // chosen if it were not dropped.
    Core::Health::Targetable* dead = make("dead", {0, 0, 1});
    Core::Health::Targetable* first = make("first", {3, 0, 0});
    Core::Health::Targetable* second = make("second", {0, 0, 3});
    // Entry order matters: the other two are equally far away, and the tie goes to the one that
    // entered last.
    for (auto* t : {dead, first, second}) targetter->OnTriggerEnter(*t->GetComponent<engine::Collider>());
    // Health is set to zero after the entry, so the targetter holds the target already and has to
    // notice the death itself.
    dead->configuration.SetHealth(0);
    Core::Health::Targetable* acquired = nullptr;
    targetter->acquiredTarget.Subscribe([&](Core::Health::Targetable* t) { acquired = t; });
    w.Step();
    EXPECT_EQ(acquired, second);
    EXPECT_EQ(targetter->targetsInRange(), 2);
    int lost = 0;
    targetter->lostTarget.Subscribe([&] { ++lost; });
    // Leaving range reports the loss within the call, with no step. The remaining target is not
    // taken up at once, so GetTarget is null although one is still in range.
    targetter->OnTriggerExit(*second->GetComponent<engine::Collider>());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(targetter->GetTarget(), nullptr);
}

TEST(Targetter, ARemovedTargetIsAbsentAtOnceLostAtTheNextUpdateAndItsObjectTakenAgainIsANewEntry) {
    TestWorld w;
    engine::GameObject* tower = w.Create("tower");
    auto* targetter = tower->AddComponent<Towers::Targetter>();
    auto* affector = tower->AddComponent<Towers::AttackAffector>();
    affector->towerTargetter = engine::Ref<Towers::Targetter>(targetter);
    // Initialize must follow the assignment of the targetter, because it is what connects the
    // affector to it. No alignment is given.
    affector->Initialize(nullptr);
    engine::GameObject* go = w.Create("enemy");
    go->AddComponent<engine::SphereCollider>();
    auto* enemy = go->AddComponent<Core::Health::Targetable>();
    enemy->configuration.maxHealth = 10;
    enemy->configuration.SetHealth(10);
    int lost = 0;
    targetter->lostTarget.Subscribe([&] { ++lost; });
    targetter->OnTriggerEnter(*go->GetComponent<engine::Collider>());
    w.Step();
    ASSERT_EQ(targetter->GetTarget(), enemy);
    ASSERT_EQ(affector->trackingEnemy(), enemy);

    enemy->Remove();  // no exit report: a removed (pooled) object's collider is switched off
    // Both getters give null before any update has run, so nobody can act on the removed enemy in
    // the meantime.
    EXPECT_EQ(targetter->GetTarget(), nullptr);
    EXPECT_EQ(affector->trackingEnemy(), nullptr);
    // The entry itself is still in the list and only reads as null. The next update is what takes
    // it out and reports the loss.
    ASSERT_EQ(targetter->GetAllTargets().size(), 1u);
    EXPECT_EQ(targetter->GetAllTargets()[0].get(), nullptr);
    // Taken again and back in range before the targetter's update: the old life goes, the new one stays.
    enemy->configuration.SetHealth(10);
    // For a moment the list holds two entries for one object: the old life, reading null, and the
    // new one. Matching by object alone would mix them up.
    targetter->OnTriggerEnter(*go->GetComponent<engine::Collider>());
    w.Step();
    // One loss for the old life, although the same object is a target again by the end of that
    // update.
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(targetter->targetsInRange(), 1);
    EXPECT_EQ(targetter->GetTarget(), enemy);  // acquired afresh
    // A further step shows that the loss is not reported a second time.
    w.Step();
    EXPECT_EQ(lost, 1);
}

// A pooled attacker initialises its affector on every spawn: each new life starts with no targets and still
// hears its targetter; a targetter swapped in is heard instead of the old one.
TEST(AttackAffector, InitialisedAgainStartsAfreshAndKeepsHearingItsTargetter) {
    TestWorld w;
    engine::GameObject* tower = w.Create("tower");
    auto* first = tower->AddComponent<Towers::Targetter>();
    auto* second = w.Create("other-turret")->AddComponent<Towers::Targetter>();
    auto* affector = tower->AddComponent<Towers::AttackAffector>();
    auto makeEnemy = [&](const char* name) {
        engine::GameObject* go = w.Create(name);
        go->AddComponent<engine::SphereCollider>();
        auto* enemy = go->AddComponent<Core::Health::Targetable>();
        enemy->configuration.maxHealth = 10;
        enemy->configuration.SetHealth(10);
        return enemy;
    };
    // Two enemies are used so that a target left over from an earlier life cannot be mistaken for
    // a newly acquired one.
    Core::Health::Targetable* a = makeEnemy("a");
    Core::Health::Targetable* b = makeEnemy("b");
    auto enter = [](Towers::Targetter* t, Core::Health::Targetable* e) { t->OnTriggerEnter(*e->GetComponent<engine::Collider>()); };
    auto exit = [](Towers::Targetter* t, Core::Health::Targetable* e) { t->OnTriggerExit(*e->GetComponent<engine::Collider>()); };

    affector->towerTargetter = engine::Ref<Towers::Targetter>(first);
    affector->Initialize(nullptr);
    // The first life ends with a target tracked and in range, which gives the next Initialize
    // something to forget.
    enter(first, a);
    w.Step();
    ASSERT_EQ(affector->trackingEnemy(), a);

    struct Life {
        const char* what;
        Towers::Targetter* targetter;
        Towers::Targetter* silent;  // a targetter the affector must no longer hear (or null)
    };
    // The rows run in order on one affector and build on each other. By the swap in the last row,
    // the affector has been initialised three times with the old targetter, so a connection left
    // over from any of those lives would show.
    const Life lives[] = {{"the same targetter, a second life", first, nullptr},
                          {"the same targetter, a third life", first, nullptr},
                          {"another targetter swapped in", second, first}};
    for (const Life& life : lives) {
        SCOPED_TRACE(life.what);
        affector->towerTargetter = engine::Ref<Towers::Targetter>(life.targetter);
        affector->Initialize(nullptr);
        EXPECT_EQ(affector->trackingEnemy(), nullptr);
        // The first row is the telling one: enemy a entered in the earlier life and never left, so
        // only Initialize can have emptied the list.
        EXPECT_EQ(life.targetter->targetsInRange(), 0) << "the last life's targets are forgotten";
        EXPECT_FALSE(life.targetter->hasTarget());
        enter(life.targetter, b);
        w.Step();
        EXPECT_EQ(affector->trackingEnemy(), b) << "acquired targets still reach the affector";
        // Taking the enemy out again also leaves the targetter empty for the next row.
        exit(life.targetter, b);
        EXPECT_EQ(affector->trackingEnemy(), nullptr) << "so do lost ones";
        if (life.silent) {
            // The old targetter gets a target and a step in which to acquire it, so its event
            // would reach an affector that was still connected.
            enter(life.silent, a);
            w.Step();
            EXPECT_EQ(affector->trackingEnemy(), nullptr) << "the old targetter is no longer heard";
        }
    }
}

TEST(AttackAffector, FiresEveryHalfSecondAtFireRateTwo) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    auto* grid = w.Find<Towers::TowerPlacementGrid>("grid");
    Towers::Tower* laser = Towers::TowerPurchase::BuyAndPlace("Laser", *grid, {0, 0});
    auto* affector = laser->GetComponentInChildren<Towers::AttackAffector>();
    // The rate is in shots per second, so 2 means one every 0.5 s. It is set before Initialize,
    // which starts the affector afresh with it.
    affector->fireRate = 2;
    affector->Initialize(laser->configuration.alignmentProvider());
    Level::LevelManager::instance()->BuildingCompleted();
    engine::GameObject* enemy = w.Create("enemy");
    enemy->transform().SetPosition(affector->transform().position() + engine::Vector3{1, 0, 0});
    enemy->AddComponent<engine::SphereCollider>();
    auto* target = enemy->AddComponent<Core::Health::Targetable>();
    // Enough health to outlast every shot in the five seconds; a dead target would end the series
    // early.
    target->configuration.maxHealth = 1000;
    target->configuration.SetHealth(1000);
    std::vector<double> hits;
    target->hit.Subscribe([&](Core::Health::HitInfo) { hits.push_back(w->time().time); });
    affector->targetter()->OnTriggerEnter(*enemy->GetComponent<engine::Collider>());
    w.StepSeconds(5);
    // Five seconds hold about ten shots. Asking for nine leaves room for where the first one
    // falls.
    ASSERT_GE(hits.size(), 9u);
    // Each gap is compared with 0.5 s on its own, with one and a half frames allowed because a
    // shot can only fall on a frame.
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_NEAR(hits[i] - hits[i - 1], 0.5, 1.5 / 60) << i;
}

TEST(SplashDamager, SeventyCollidersInRangeDamageOnlyTheFirstSixtyFour) {
    TestWorld w;
    std::vector<Core::Health::Targetable*> targets;
    for (int i = 0; i < 70; ++i) {
        engine::GameObject* go = w.Create("t");
        // The seventy spheres lie within 0.069 units of each other, so all of them are in reach of
        // the splash and only the limit can leave some out.
        go->transform().SetPosition({0.001f * static_cast<float>(i), 0, 0});
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        targets.push_back(go->AddComponent<Core::Health::Targetable>());
    }
    auto* splash = w.Create("shell")->AddComponent<Towers::SplashDamager>();
    splash->damageAmount = 10;
    w.Step();
    EXPECT_EQ(splash->Splash(), 64);
    int damaged = 0;
    // Damage is counted on the targets as well as taken from the return value. An untouched target
    // still has 100, and six of the seventy must.
    for (auto* t : targets) damaged += t->currentHealth() < 100 ? 1 : 0;
    EXPECT_EQ(damaged, 64);
}

TEST(HitscanAttack, StrikesLandTheirDelayAfterLaunchWhetherMadeBeforeOrAfterTheirTower) {
    // One strike made before the tower (a pool made at scene start: its update comes first in a frame), one
    // after (a pool made on first use): launched in the same frame, they land in the same frame.
    TestWorld w;
    w.Load(R"({"objects": [
      {"id": "early", "components": [{"type": "HitscanAttack", "delay": 0.1}, {"type": "Damager", "damage": 1}]},
      {"id": "enemy", "components": [{"type": "Targetable", "configuration": {"maxHealth": 100, "startingHealth": 100}}]}]})");
    // Made between the two strikes, so in creation order it comes after the one and before the
    // other.
    auto* tower = w.Create("tower")->AddComponent<StrikeLauncherProbe>();
    engine::GameObject* late = w->Instantiate(*w.Find("early"));
    // Different damages show which strike has landed: 99 left means only the early one, 90 only
    // the late one, 89 both.
    late->GetComponent<Core::Health::Damager>()->damage = 10;
    w.Step();  // both strikes have run once, as pooled strikes used before have
    tower->strikes = {w.Find("early"), late};
    for (engine::GameObject* strike : tower->strikes) strike->SetActive(false);
    auto* enemy = w.Find<Core::Health::Targetable>("enemy");
    tower->target = enemy;
    tower->armed = true;
    std::vector<float> health;
    // Twelve frames are about 0.2 s, twice the strikes' delay, so a strike landing a frame late
    // would still be seen.
    for (int frame = 0; frame < 12; ++frame) {
        w.Step();
        // Only changes are recorded, so the list is the sequence of health values. Strikes landing
        // in different frames would leave a third value between 100 and 89.
        if (health.empty() || health.back() != enemy->currentHealth()) health.push_back(enemy->currentHealth());
    }
    EXPECT_EQ(health, (std::vector<float>{100, 89})) << "both strikes in one frame, not one a frame after the other";
}

TEST(AgentSlower, TheStrongestSlowAppliesUntilEveryRangeIsLeft) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    engine::GameObject* go = w->Instantiate(*w->assets().LoadTemplate("td/enemies/walker"));
    // Counted before any slow applies, so an added frost ring shows as one child more.
    const auto children = go->transform().childCount();
    auto* agent = go->GetComponent<Agents::Agent>();
    const float full = agent->originalMovementSpeed();
    // The template carries it, switched off until a slow applies.
    auto* slower = go->GetComponent<Agents::AgentSlower>();
    ASSERT_NE(slower, nullptr);
    EXPECT_FALSE(slower->enabled());
    engine::Ref<engine::GameObject> fx(w->assets().LoadTemplate("td/effects/frost"));
    slower->Initialize(0.5f, fx, {}, 1);
    // The factor multiplies the speed, so the smaller number is the stronger slow. Adding 0.8
    // while 0.5 holds changes nothing.
    slower->Initialize(0.8f, fx, {}, 1);
    EXPECT_FLOAT_EQ(agent->navMeshNavMeshAgent()->speed, 0.5f * full);
    // The weaker slow was kept all along and takes over once the stronger is lifted.
    slower->RemoveSlow(0.5f);
    EXPECT_FLOAT_EQ(agent->navMeshNavMeshAgent()->speed, 0.8f * full);
    slower->RemoveSlow(0.8f);
    EXPECT_FLOAT_EQ(agent->navMeshNavMeshAgent()->speed, full);
    // The speed is restored within RemoveSlow; the switched-off component and the returned ring
    // are read after a step.
    w.Step();
    EXPECT_FALSE(slower->slowing());
    EXPECT_FALSE(slower->enabled());
    EXPECT_EQ(go->transform().childCount(), children);  // the frost ring went back to its pool
    // The next slow finds the same component switched off and uses it again.
    EXPECT_EQ(go->GetComponent<Agents::AgentSlower>(), slower);
    slower->Initialize(0.7f, fx, {}, 1);
    EXPECT_TRUE(slower->enabled());
    EXPECT_FLOAT_EQ(agent->navMeshNavMeshAgent()->speed, 0.7f * full);
    EXPECT_EQ(go->transform().childCount(), children + 1) << "its frost ring shows again";
}

TEST(AgentSlower, AnAgentRemovedUnderSeveralSlowsComesBackAtFullSpeedWithoutItsFrostRing) {
    TestWorld w;
    battle_testing::LoadLevel(w, {});
    // Taken through the pool rather than instantiated, so that Remove sends the agent back there.
    auto* agent = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(*w->assets().LoadTemplate("td/enemies/walker"));
    ASSERT_NE(agent, nullptr);
    agent->Initialize();
    engine::GameObject* go = &agent->gameObject();
    const auto children = go->transform().childCount();
    const float full = agent->originalMovementSpeed();
    engine::Ref<engine::GameObject> fx(w->assets().LoadTemplate("td/effects/frost"));
    auto* slower = go->GetComponent<Agents::AgentSlower>();
    ASSERT_NE(slower, nullptr);
    slower->Initialize(0.5f, fx, {}, 1);
    slower->Initialize(0.8f, fx, {}, 1);
    // Lifting one slow and adding another leaves 0.5 and 0.6 in force, so the removal has more
    // than one slow to clear, from a list that has already changed.
    slower->RemoveSlow(0.8f);
    slower->Initialize(0.6f, fx, {}, 1);
    agent->Remove();  // back to its pool
    // No RemoveSlow was called for the two that remain; Remove alone restores the speed, before
    // any step.
    EXPECT_FLOAT_EQ(agent->navMeshNavMeshAgent()->speed, full);
    w.Step();
    EXPECT_FALSE(slower->slowing()) << "its next life starts unslowed";
    EXPECT_EQ(go->transform().childCount(), children) << "the frost ring went back to its own pool";
}

TEST(NodeSelectors, FixedTakesLinksInTurnFromTheSecondAndRandomFollowsWeights) {
    TestWorld w;
    std::vector<Agents::Node*> nodes;
    for (int i = 0; i < 3; ++i) nodes.push_back(w.Create("n")->AddComponent<Agents::Node>());
    auto* fixed = w.Create("fixed")->AddComponent<Agents::FixedNodeSelector>();
    for (auto* n : nodes) fixed->linkedNodes.emplace_back(n);
    // The index moves on before the link is read, so the order is 1, 2, 0 and then 1 again; the
    // first link comes up only after a full round.
    EXPECT_EQ(fixed->GetNextNode(), nodes[1]);
    EXPECT_EQ(fixed->GetNextNode(), nodes[2]);
    EXPECT_EQ(fixed->GetNextNode(), nodes[0]);
    EXPECT_TRUE(fixed->HasNextNode());
    EXPECT_EQ(fixed->GetNextNode(), nodes[1]);  // asking whether there is one did not advance it

    nodes[0]->weight = 1;
    nodes[1]->weight = 3;
    engine::GameObject* go = w.Create("random");
    auto* random = go->AddComponent<Agents::RandomNodeSelector>();
    random->linkedNodes = {engine::Ref<Agents::Node>(nodes[0]), engine::Ref<Agents::Node>(nodes[1])};
    // The links were set after AddComponent, so the creation hook is run again by hand to take
    // them in.
    random->OnCreate();
    int first = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) first += random->GetNextNode() == nodes[0] ? 1 : 0;
    // Weights 1 and 3 give the first node 1/4 of the draws. With 4000 draws the usual spread is
    // about 0.007, so 0.03 leaves over four times that before chance fails the test.
    EXPECT_NEAR(static_cast<double>(first) / draws, 0.25, 0.03);
    // A selector without links answers null rather than failing.
    EXPECT_EQ(w.Create("empty")->AddComponent<Agents::FixedNodeSelector>()->GetNextNode(), nullptr);
}

TEST(NodeAreas, PointsAreTheNodePositionWithoutAnAreaAndLieInsideTheAreaOtherwise) {
    TestWorld w;
    engine::GameObject* go = w.Create("node");
    go->transform().SetPosition({5, 0, 5});
    auto* node = go->AddComponent<Agents::Node>();
    EXPECT_EQ(node->GetRandomPointInNodeArea(), (engine::Vector3{5, 0, 5}));
    auto* area = go->AddComponent<Agents::AreaMeshCreator>();
    // Two triangles of area 2 make a square from -1 to 1 on both axes. Placed at the node's (5, 0,
    // 5), it covers 4 to 6 in x and z.
    area->meshObject = Agents::MeshObject({Agents::Triangle({-1, 0, -1}, {1, 0, -1}, {1, 0, 1}),
                                           Agents::Triangle({-1, 0, -1}, {1, 0, 1}, {-1, 0, 1})});
    node->areaMesh = engine::Ref<Agents::AreaMeshCreator>(area);
    EXPECT_FLOAT_EQ(area->meshObject.completeArea, 4);
    int leftHalf = 0;
    for (int i = 0; i < 2000; ++i) {
        engine::Vector3 p = node->GetRandomPointInNodeArea();
        ASSERT_GE(p.x, 4 - 1e-4f);
        ASSERT_LE(p.x, 6 + 1e-4f);
        ASSERT_GE(p.z, 4 - 1e-4f);
        ASSERT_LE(p.z, 6 + 1e-4f);
        leftHalf += p.x < 5 ? 1 : 0;
    }
    // This checks the choice between triangles as well as the bounds: one triangle has a quarter
    // of its area on the left and the other three quarters, so using only one would give 0.25 or
    // 0.75.
    EXPECT_NEAR(leftHalf / 2000.0, 0.5, 0.05);
}

// A targetter turns its turret (on a tower turned on the grid) to face its target: heading always, tilt down
// only as far as its range allows and never up; with onlyYTurretRotation it only turns about the vertical.
TEST(Targetter, TheTurretFacesItsTargetWithinItsTiltRange) {
    struct Case {
        const char* where;
        engine::Vector3 target;  // the turret stands at (0, 1, 0)
        engine::Vector2 tiltRange;
        bool onlyY;
        engine::Vector3 facing;  // expected turret forward (normalised here)
    };
    // Degrees turned to radians for the sine and cosine that give the expected forward at the tilt
    // limit.
    const float tilt20 = 20 * engine::Mathf::Deg2Rad;
    // Facings follow from the target less the turret's (0, 1, 0). For the one below, (0, -3, 4)
    // gives (0, -4, 4), a tilt of 45 degrees. The far one gives (0, -10, 1), about 84 degrees, and
    // is held at 20. The one above gives (-3, 4, 0), of which only the heading is kept.
    const Case cases[] = {
        {"level, ahead and to the right", {5, 1, 5}, {0, 359}, false, {1, 0, 1}},
        {"behind", {0, 1, -6}, {0, 359}, false, {0, 0, -1}},
        {"below", {0, -3, 4}, {0, 359}, false, {0, -4, 4}},
        {"above: the turret stays level", {-3, 5, 0}, {0, 359}, false, {-1, 0, 0}},
        {"far below, tilt limited to 20 degrees", {0, -9, 1}, {0, 20}, false, {0, -std::sin(tilt20), std::cos(tilt20)}},
        {"below, turning about the vertical only", {4, -3, 0}, {0, 359}, true, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TestWorld w;
        engine::GameObject* tower = w.Create("tower");
        // With the tower turned by 30 degrees, a heading worked out without regard to the parent's
        // rotation would be off by that much.
        tower->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
        engine::GameObject* turret = w.Create("turret", &tower->transform());
        // The offset lies on the axis the tower turns about, so the turret's world position is
        // still (0, 1, 0).
        turret->transform().SetLocalPosition({0, 1, 0});
        auto* targetter = tower->AddComponent<Towers::Targetter>();
        targetter->turret = engine::Ref<engine::Transform>(&turret->transform());
        targetter->turretXRotationRange = c.tiltRange;
        targetter->onlyYTurretRotation = c.onlyY;
        engine::GameObject* enemy = w.Create("enemy");
        enemy->transform().SetPosition(c.target);
        enemy->AddComponent<engine::SphereCollider>();
        enemy->AddComponent<Core::Health::Targetable>()->configuration.SetHealth(10);
        w.Step();
        targetter->OnTriggerEnter(*enemy->GetComponent<engine::Collider>());
        w.Step();
        ASSERT_TRUE(targetter->hasTarget());
        const engine::Vector3 forward = turret->transform().forward();
        EXPECT_LT(engine::Vector3::Distance(forward, c.facing.normalized()), 1e-4f)
            << forward.x << ", " << forward.y << ", " << forward.z;
        // A right vector without a vertical part means the turret is turned and tilted but not
        // rolled sideways.
        EXPECT_NEAR(turret->transform().right().y, 0, 1e-5f) << "no roll";
    }
}

// Without a target the turret waits, then turns about the vertical at a steady rate while its tilt eases back
// to level, frame after frame.
TEST(Targetter, AnIdleTurretTurnsSteadilyAndLevelsOut) {
    TestWorld w;
    engine::GameObject* tower = w.Create("tower");
    engine::GameObject* turret = w.Create("turret", &tower->transform());
    auto* targetter = tower->AddComponent<Towers::Targetter>();
    targetter->turret = engine::Ref<engine::Transform>(&turret->transform());
    targetter->idleWaitTime = 0.5f;
    engine::GameObject* enemy = w.Create("enemy");
    // From the origin this is 4 down over about 4.24 across, a tilt of roughly 43 degrees, so
    // there is plenty to level out.
    enemy->transform().SetPosition({3, -4, 3});
    enemy->AddComponent<engine::SphereCollider>();
    enemy->AddComponent<Core::Health::Targetable>()->configuration.SetHealth(10);
    w.Step();
    targetter->OnTriggerEnter(*enemy->GetComponent<engine::Collider>());
    w.Step();
    const float aimedTilt = turret->transform().eulerAngles().x;
    ASSERT_GT(aimedTilt, 30.0f);
    targetter->OnTriggerExit(*enemy->GetComponent<engine::Collider>());
    // Slightly longer than the 0.5 s idle wait, so turning has begun before anything is measured.
    w.StepSeconds(0.6f);  // the wait
    auto heading = [&] { return turret->transform().eulerAngles().y; };
    auto tilt = [&] {
        const float x = turret->transform().eulerAngles().x;  // 0..360: down is positive
        // Angles past 180 are turned into negative ones, so 359 reads as -1; a small upward tilt
        // would otherwise look like a huge downward one.
        return x > 180 ? x - 360 : x;
    };
    w.Step();
    float lastHeading = heading();
    w.Step();
    // DeltaAngle takes the short way round, so a heading passing from 359.9 to 0.3 counts as 0.4
    // and not as almost a full turn back. This one frame's turn is the rate each later frame is
    // held to.
    const float rate = engine::Mathf::DeltaAngle(lastHeading, heading());
    float lastTilt = tilt();
    ASSERT_GT(std::fabs(rate), 0.01f) << "turning";
    ASSERT_LT(lastTilt, aimedTilt) << "levelling";
    for (int frame = 0; frame < 240; ++frame) {
        lastHeading = heading();
        w.Step();
        ASSERT_NEAR(engine::Mathf::DeltaAngle(lastHeading, heading()), rate, 1e-3f) << "frame " << frame;
        // The tilt may shrink or stay but not grow, apart from a small allowance for rounding.
        ASSERT_LE(tilt(), lastTilt + 1e-4f) << "frame " << frame;
        lastTilt = tilt();
    }
    EXPECT_LT(tilt(), 0.05f * aimedTilt) << "nearly level after four seconds";
    // Levelling must stop at the horizontal and not carry on into an upward tilt.
    EXPECT_GE(tilt(), -1e-3f);
}
