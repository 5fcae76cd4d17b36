// The level's state machine, waves and home bases.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "core/pools/Poolable.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/HomeBaseAttacker.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/level/PlayerHomeBase.h"
#include "towerdefense/ui/WaveControls.h"
#include "platform/ui/Text.h"

using namespace TowerDefense;
using battle_testing::LevelText;
using battle_testing::WaveObject;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// Runs small levels built from text and checks how spawning, wave changes and home base deaths
// move the level between its states. A test fills a LevelText, loads it into a TestWorld and only
// then fetches the level, which is reached through a static instance. BuildingCompleted starts the
// waves, and stepping the world lets their timers run. Subscriptions are made after loading and
// before the step or call whose events they record. The count read here is of enemies now in the
// level, so it equals the number spawned only while none has died or landed.
int Spawned(TestWorld&) { return Level::LevelManager::instance()->numberOfEnemies(); }

// The reference always ends in /Wave, whatever type is given; the timed wave further down is
// referred to in the same way.
LevelText OneWave(const std::string& type, const std::vector<float>& delays, const std::string& extra = "") {
    LevelText t;
    t.waves = "[" + WaveObject("wave0", type, delays, extra) + "]";
    t.waveRefs = R"(["#wave0/Wave"])";
    return t;
}

}  // namespace

TEST(LevelManagerStates, WithoutIntroTheLevelIsBuildingAtOnceAndARepeatedStateRaisesNothing) {
    TestWorld w;
    battle_testing::LoadLevel(w, OneWave("Wave", {1}));
    auto* level = Level::LevelManager::instance();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelState(), Level::LevelState::Building);
    EventRecorder events;
    level->levelStateChanged.Subscribe([&](Level::LevelState, Level::LevelState now) {
        events.Record(engine::Registry::EnumName(typeid(Level::LevelState), static_cast<long long>(now)));
    });
    // The second call asks for the state the level is already in. The recorder must hold exactly
    // one entry, so a repeated event would fail the comparison.
    level->BuildingCompleted();
    level->BuildingCompleted();
    EXPECT_EQ(events.events(), std::vector<std::string>{"SpawningEnemies"});
}

TEST(Waves, ZeroDelaysSpawnInTheSameFrameAndAFirstDelayOfZeroWaitsATenthOfASecond) {
    TestWorld w;
    battle_testing::LoadLevel(w, OneWave("Wave", {0, 1, 0, 0}));
    Level::LevelManager::instance()->BuildingCompleted();
    int frames = 0;
    // The frame limit makes a wave that never spawns fail the checks below instead of hanging the
    // test.
    while (Spawned(w) == 0 && frames < 60) {
        w.Step();
        ++frames;
    }
    // Spawning can only be seen at whole frames, hence the tolerance of one and a half: at 60
    // frames a second, 5, 6 or 7 frames pass.
    EXPECT_NEAR(frames * w.dt(), 0.1f, 1.5f * w.dt());
    EXPECT_EQ(Spawned(w), 1);
    while (Spawned(w) == 1 && frames < 200) {
        w.Step();
        ++frames;
    }
    // The instruction after the 1 s wait and the two zero-delay ones after it arrive together.
    EXPECT_EQ(Spawned(w), 4);
    // The frame count runs on from the first loop, so the expected time is the sum 0.1 + 1.
    EXPECT_NEAR(frames * w.dt(), 1.1f, 2 * w.dt());
}

TEST(Waves, ATimedWaveCompletesOnItsTimerWhileItsInstructionsKeepSpawning) {
    TestWorld w;
    LevelText t;
    // Delays add up, so this wave spawns at 1, 6 and 11 s, while its timer ends it at 4 s. The
    // second wave then starts, but its walker is due about 34 s in, so no spawn seen within 12 s
    // can be its own.
    t.waves = "[" + WaveObject("wave0", "TimedWave", {1, 5, 5}, R"("timeToNextWave": 4, )") + ", " +
              WaveObject("wave1", "Wave", {30}) + "]";
    t.waveRefs = R"(["#wave0/Wave", "#wave1/Wave"])";
    battle_testing::LoadLevel(w, t);
    auto* level = Level::LevelManager::instance();
    level->BuildingCompleted();
    Level::WaveManager* waves = level->waveManager();
    std::vector<float> spawnTimes;
    // Stays negative if the change to wave 2 is never heard, which fails the time check.
    float waveChangedAt = -1;
    waves->waveChanged.Subscribe([&] {
        if (waves->waveNumber() == 2) waveChangedAt = static_cast<float>(w->time().time);
    });
    int alive = 0;
    level->numberOfEnemiesChanged.Subscribe([&](int count) {
        // Only a rise is a spawn. Comparing with the last count keeps a walker that dies or lands
        // from being recorded as one.
        if (count > alive) spawnTimes.push_back(static_cast<float>(w->time().time));
        alive = count;
    });
    w.StepSeconds(12);
    EXPECT_NEAR(waveChangedAt, 4 + 1.0f / 60, 0.05f);
    ASSERT_GE(spawnTimes.size(), 3u);
    EXPECT_NEAR(spawnTimes[0], 1, 0.05f);
    EXPECT_NEAR(spawnTimes[1], 6, 0.05f);
    EXPECT_NEAR(spawnTimes[2], 11, 0.05f);
    // The second wave still owes its walker, so spawning is not complete even though the first
    // wave has sent its last.
    EXPECT_EQ(level->levelState(), Level::LevelState::SpawningEnemies);
}

TEST(Waves, AWaveCalledEarlyCompletingLaterDoesNotMoveTheRunningWaveOn) {
    TestWorld w;
    LevelText t;
    // Undisturbed, the first wave spawns at 1 s and 2 s. The second, called at 0.5 s, spawns at
    // 3.5 s and 6.5 s, so the two overlap. The third waits 30 s and adds nothing to the counts.
    t.waves = "[" + WaveObject("wave0", "Wave", {1, 1}) + ", " + WaveObject("wave1", "Wave", {3, 3}) + ", " +
              WaveObject("wave2", "Wave", {30}) + "]";
    t.waveRefs = R"(["#wave0/Wave", "#wave1/Wave", "#wave2/Wave"])";
    battle_testing::LoadLevel(w, t);
    auto* level = Level::LevelManager::instance();
    level->BuildingCompleted();
    Level::WaveManager* waves = level->waveManager();
    w.StepSeconds(0.5f);
    waves->StartNextWaveEarly();
    ASSERT_EQ(waves->waveNumber(), 2);
    w.StepSeconds(2);  // the first wave's second walker came at 2 s: it completed, long before the second wave
    EXPECT_EQ(Spawned(w), 2);
    EXPECT_EQ(waves->waveNumber(), 2) << "only the running wave's completion starts the next";
    // This brings the clock to 7 s, just past the second wave's last spawn, so the third wave has
    // started but sent no one.
    w.StepSeconds(4.5f);  // the second wave's two walkers, at 3.5 s and 6.5 s
    EXPECT_EQ(waves->waveNumber(), 3);
    EXPECT_EQ(Spawned(w), 4);
}

TEST(HomeBases, TheFirstOfTwoDeathsOnlyReportsItTheSecondLosesAndALostLevelStaysLost) {
    TestWorld w;
    // The long delay keeps walkers away, so the bases die only through the Kill calls below.
    LevelText t = OneWave("Wave", {100});
    t.homeBases = 2;
    battle_testing::LoadLevel(w, t);
    auto* level = Level::LevelManager::instance();
    level->BuildingCompleted();
    EventRecorder events;
    level->homeBaseDestroyed.Subscribe([&] { events.Record("homeBaseDestroyed"); });
    level->levelFailed.Subscribe([&] { events.Record("levelFailed"); });
    level->levelCompleted.Subscribe([&] { events.Record("levelCompleted"); });
    w.Find<Level::PlayerHomeBase>("base")->Kill();
    EXPECT_EQ(events.events(), std::vector<std::string>{"homeBaseDestroyed"});
    EXPECT_EQ(level->levelState(), Level::LevelState::SpawningEnemies);
    w.Find<Level::PlayerHomeBase>("base2")->Kill();
    EXPECT_EQ(level->levelState(), Level::LevelState::Lose);
    EXPECT_EQ(events.Count("levelFailed"), 1);
    // Spawning that completes after the loss moves nothing on.
    level->waveManager()->spawningCompleted.Raise();
    EXPECT_EQ(level->levelState(), Level::LevelState::Lose);
    // A win reported after the loss would show here even if the state had stayed at Lose.
    EXPECT_EQ(events.Count("levelCompleted"), 0);
}

TEST(HomeBases, KillingTheLastEnemyBeforeSpawningEndsDoesNotWinUntilSpawningCompletes) {
    TestWorld w;
    // The walkers come at 0.5 s and 3.5 s. The checks are made at 1 s, with one out, and at 4 s,
    // with both sent.
    battle_testing::LoadLevel(w, OneWave("Wave", {0.5f, 3}));
    auto* level = Level::LevelManager::instance();
    level->BuildingCompleted();
    w.StepSeconds(1);
    ASSERT_EQ(level->numberOfEnemies(), 1);
    for (auto* agent : w->FindObjectsOfType<Agents::Agent>()) agent->Kill();
    EXPECT_EQ(level->numberOfEnemies(), 0);
    EXPECT_EQ(level->levelState(), Level::LevelState::SpawningEnemies);
    w.StepSeconds(3);
    ASSERT_EQ(level->levelState(), Level::LevelState::AllEnemiesSpawned);
    for (auto* agent : w->FindObjectsOfType<Agents::Agent>()) agent->Kill();
    // No step lies between the kill and this check: once spawning is complete, the last death wins
    // within the call.
    EXPECT_EQ(level->levelState(), Level::LevelState::Win);
}

TEST(HomeBases, AnAttackerIsCountedOffWhenItsChargeLandsAndOneKilledWhileChargingDealsNothing) {
    TestWorld w;
    // Spawning a tenth of a second apart brings the second walker to the base while the first is
    // still charging or has just landed.
    battle_testing::LoadLevel(w, OneWave("Wave", {0.1f, 0.1f}));
    auto* level = Level::LevelManager::instance();
    auto* base = w.Find<Level::PlayerHomeBase>("base");
    level->BuildingCompleted();
    // Both walk to the base; the first one's charge lands, the second is killed while it charges.
    Agents::HomeBaseAttacker* first = nullptr;
    float healthWhenFirstLanded = -1;
    // Before the first spawn the count is zero, so for 60 frames one is added to keep the loop
    // going. After that it ends when no enemy is left, or at 30 s.
    for (int frames = 0; level->numberOfEnemies() + (frames < 60 ? 1 : 0) > 0 && frames < 60 * 30; ++frames) {
        w.Step();
        for (auto* attacker : w->FindObjectsOfType<Agents::HomeBaseAttacker>()) {
            if (!attacker->isCharging()) continue;
            if (!first) first = attacker;
            else if (attacker != first) attacker->agent()->Kill();
        }
        // The negative start value makes this a single reading, taken in the first frame in which
        // the first attacker is seen to have stopped charging.
        if (first && !first->isCharging() && healthWhenFirstLanded < 0) healthWhenFirstLanded = base->configuration.currentHealth();
    }
    EXPECT_FLOAT_EQ(healthWhenFirstLanded, 90);
    EXPECT_FLOAT_EQ(base->configuration.currentHealth(), 90);  // one walker's 10, the killed one dealt nothing
    EXPECT_EQ(level->numberOfEnemies(), 0);
    EXPECT_EQ(level->levelState(), Level::LevelState::Win);
}

TEST(HomeBases, AttackersInsideAreCountedByTheirLifeSoAPooledWalkerTakenAgainCountsOnce) {
    TestWorld w;
    // One walker copy in the pool: the second spawn is the first one's object in its next life.
    w->assets().LoadTemplate("td/enemies/walker")->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = 1;
    // The second spawn comes at 15.1 s, long after the first walker was killed and returned, so
    // the pool can hand out the same object.
    battle_testing::LoadLevel(w, OneWave("Wave", {0.1f, 15}));
    auto* level = Level::LevelManager::instance();
    auto* base = w.Find<Level::PlayerHomeBase>("base");
    level->BuildingCompleted();
    std::vector<int> insideWhenCharging;  // attackers inside the base, read as each charge starts
    Agents::Agent* firstLife = nullptr;
    bool wasCharging = false;
    for (int frames = 0; frames < 60 * 40 && level->levelState() != Level::LevelState::Win; ++frames) {
        w.Step();
        bool charging = false;
        for (auto* attacker : w->FindObjectsOfType<Agents::HomeBaseAttacker>()) charging = charging || attacker->isCharging();
        // Only the change from not charging to charging is recorded, so a charge lasting many
        // frames gives one entry.
        if (charging && !wasCharging) {
            insideWhenCharging.push_back(base->agentsInside());
            if (!firstLife) {
                firstLife = w->FindObjectsOfType<Agents::Agent>().front();
                firstLife->Kill();
                EXPECT_EQ(base->agentsInside(), 0) << "killed inside: counted off at once";
                // The killed walker no longer charges. Clearing the flag lets the next life's
                // charge count as a new start.
                charging = false;
            }
        }
        wasCharging = charging;
    }
    ASSERT_EQ(level->levelState(), Level::LevelState::Win);
    EXPECT_EQ(insideWhenCharging, (std::vector<int>{1, 1})) << "the second life is one attacker, not two";
    EXPECT_EQ(w->FindObjectsOfType<Agents::Agent>(true).size(), 1u) << "both lives were the one pooled walker";
    EXPECT_EQ(base->agentsInside(), 0);
    // Only the second life's charge landed, costing 10; the first was killed before it could.
    EXPECT_FLOAT_EQ(base->configuration.currentHealth(), 90);
}

TEST(Waves, TheNextWavePreviewNamesEachComingWaveThenTheLast) {
    TestWorld w;
    LevelText t;
    t.waves = "[" + WaveObject("wave0", "Wave", {1, 1}) + ", " + WaveObject("wave1", "Wave", {1}) + "]";
    t.waveRefs = R"(["#wave0/Wave", "#wave1/Wave"])";
    // The trailing comma is needed because this text is joined in front of the level's other
    // objects.
    t.extraObjects = R"({"id": "preview", "components": [{"type": "Text"}, {"type": "NextWavePreview", "display": "#preview/Text"}]},)";
    battle_testing::LoadLevel(w, t);
    auto* text = w.Find<engine::Text>("preview");
    auto* level = Level::LevelManager::instance();
    // The preview is read only after a step, which gives it an update in which to write its text.
    w.Step();
    EXPECT_EQ(text->text, "NEXT: 2 Walker") << "while building, the first wave";
    level->BuildingCompleted();
    w.Step();
    EXPECT_EQ(text->text, "NEXT: 1 Walker");
    w.StepSeconds(2.1f);
    EXPECT_EQ(level->waveManager()->waveNumber(), 2);
    EXPECT_EQ(text->text, "LAST WAVE");
    // The first wave's walkers came at 1 s and 2 s and the second wave's is due at about 3 s, so
    // these are killed first and the last one after the next wait.
    for (auto* agent : w->FindObjectsOfType<Agents::Agent>()) agent->Kill();
    w.StepSeconds(1.1f);
    w.Step();
    for (auto* agent : w->FindObjectsOfType<Agents::Agent>()) agent->Kill();
    w.Step();
    ASSERT_TRUE(level->isGameOver());
    EXPECT_EQ(text->text, "");
}
