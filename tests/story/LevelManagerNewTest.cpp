// The story level's state machine: event order, the enemy count, the runner game it starts and ends.
#include <gtest/gtest.h>

#include "core/economy/Currency.h"
#include "runner/GameManager.h"
#include "story/LevelManagerNew.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// The strings are looked up by the enum's numeric value, so they must stay in the order of the
// MyLevelState enumerators. A state added to the enum needs its string at the same position,
// because the index is used as it comes.
const char* Name(MyLevelState s) {
    static const char* names[] = {"Intro", "Building", "SpawningEnemies", "AllEnemiesSpawned", "Lose", "Win"};
    return names[static_cast<int>(s)];
}

// Reaches the states only derived managers can reach.
class ScriptedLevelManager : public LevelManagerNew {
public:
    using LevelManagerNew::IntroCompleted;
    using LevelManagerNew::OnSpawningCompleted;
};
// Registers the type under the name that Build writes into its JSON. Declaring the base is what
// lets a lookup for LevelManagerNew find this derived manager too, which the two-manager test
// relies on.
BW_COMPONENT(ScriptedLevelManager, "ScriptedLevelManager") { t.Base<LevelManagerNew>(); }

// Loads a world with one manager from inline JSON and turns each event the manager raises into a
// line of text in one shared recorder. Comparing that single list checks the order across
// different events, not just that each was raised.
class StoryLevelManager : public ::testing::Test {
public:
    // Call once at the start of a test, before touching manager. The handlers are attached after
    // the load, so anything raised while loading stays out of the recorded list.
    void Build(bool withRunner, int startingCurrency = 0) {
        std::string objects = Str(R"({"id": "level", "components": [{"type": "ScriptedLevelManager", "startingCurrency": )",
                                  startingCurrency, "}]}");
        // The runner object goes into the same JSON array, hence the leading comma in the appended
        // piece.
        if (withRunner) objects += R"(, {"id": "runner", "components": [{"type": "Skylane.GameManager"}]})";
        w.Load("{\"objects\": [" + objects + "]}");
        manager = w.Find<ScriptedLevelManager>("level");
        manager->levelStateChanged.Subscribe(
            [this](MyLevelState from, MyLevelState to) { rec.Record(Str("state ", Name(from), "->", Name(to))); });
        manager->numberOfEnemiesChanged.Subscribe([this](int n) { rec.Record(Str("enemies ", n)); });
        manager->levelCompleted.Subscribe([this] { rec.Record("completed"); });
        manager->levelFailed.Subscribe([this] { rec.Record("failed"); });
    }
    // Printing is off because one test provokes an error on purpose; LogCapture still sees the
    // message.
    void SetUp() override { Log::SetPrinting(false); }
    void TearDown() override { Log::SetPrinting(true); }

    TestWorld w;
    ScriptedLevelManager* manager = nullptr;
    EventRecorder rec;
};

using Events = std::vector<std::string>;

TEST_F(StoryLevelManager, OneDecrementWinsAndASecondOnlyRepairsTheCount) {
    Build(false);
    EXPECT_EQ(manager->numberOfEnemies(), 1);
    EXPECT_EQ(manager->levelState(), MyLevelState::Intro);
    manager->DecrementNumberOfEnemies();
    // The count starts at 1 without any increment, so one decrement reaches 0. Listeners hear the
    // new count first, then the state change, then the completion.
    EXPECT_EQ(rec.events(), (Events{"enemies 0", "state Intro->Win", "completed"}));

    rec.Clear();
    LogCapture log;
    manager->DecrementNumberOfEnemies();
    // The count passes through -1, which is announced, and is then set back to 0 without a second
    // event. No state change or completion follows.
    EXPECT_EQ(rec.events(), (Events{"enemies -1"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[LEVEL] There should never be a negative number of enemies. Something broke!"));
    EXPECT_EQ(manager->numberOfEnemies(), 0);
    EXPECT_EQ(manager->levelState(), MyLevelState::Win);
}

TEST_F(StoryLevelManager, IncrementsMakeMoreEnemiesToDefeat) {
    Build(false);
    manager->IncrementNumberOfEnemies();
    manager->DecrementNumberOfEnemies();
    EXPECT_FALSE(manager->isGameOver());
    manager->DecrementNumberOfEnemies();
    EXPECT_EQ(rec.events(), (Events{"enemies 2", "enemies 1", "enemies 0", "state Intro->Win", "completed"}));
}

// Whatever arrives after the outcome (a fireball killing the enemy after the dragon died) changes nothing.
void ExpectTheFirstOutcomeIsFinal(StoryLevelManager& t, bool winFirst) {
    t.Build(true);
    auto* runner = t.w.Find<Skylane::GameManager>("runner");
    t.w.Step(2);  // scene start starts a runner game at the end of the frame
    EXPECT_EQ(runner->GetGameState(), Skylane::GameState::Playing);
    // Read while the runner game is still going and compared as a difference below, so games
    // finished by earlier tests do not matter.
    int games = Skylane::GameManager::GameCount();

    // The calls after this one first repeat or contradict the outcome, then defeat the last enemy.
    // For a loss the sequence is Lose, Win, Lose, decrement.
    if (winFirst) t.manager->Win(); else t.manager->Lose();
    EXPECT_EQ(runner->GetGameState(), Skylane::GameState::GameOver);
    t.manager->Win();
    t.manager->Lose();
    t.manager->DecrementNumberOfEnemies();
    EXPECT_EQ(t.manager->levelState(), winFirst ? MyLevelState::Win : MyLevelState::Lose);
    EXPECT_EQ(Skylane::GameManager::GameCount(), games + 1);
    // The late decrement still takes the count from 1 to 0 and announces it, but reaching 0 no
    // longer decides anything.
    EXPECT_EQ(t.rec.events(), winFirst ? (Events{"state Intro->Win", "completed", "enemies 0"})
                                       : (Events{"state Intro->Lose", "failed", "enemies 0"}));
}

TEST_F(StoryLevelManager, AWonLevelStaysWonAndEndsTheRunnerGameOnce) { ExpectTheFirstOutcomeIsFinal(*this, true); }
TEST_F(StoryLevelManager, ALostLevelStaysLostAndEndsTheRunnerGameOnce) { ExpectTheFirstOutcomeIsFinal(*this, false); }

TEST_F(StoryLevelManager, TheStatesStepOnUntilTheLastEnemyIsDefeatedWhichEndsTheRunnerGame) {
    Build(true);
    auto* runner = w.Find<Skylane::GameManager>("runner");
    w.Step(2);
    struct Step {
        // Pointers to the base class's methods convert to this type, so inherited public methods
        // and those exposed by the using-declarations fit in one table.
        void (ScriptedLevelManager::*call)();
        MyLevelState state;
        bool over;
    };
    int games = Skylane::GameManager::GameCount();
    // Raises the count to 2, so one enemy can fall during spawning without ending the level.
    manager->IncrementNumberOfEnemies();
    // The rows run in order on the same manager. The first decrement leaves 1 enemy and the state
    // unchanged, the second reaches 0 and wins, and the closing Lose must leave Win in place.
    for (Step s : {Step{&ScriptedLevelManager::IntroCompleted, MyLevelState::Building, false},
                   Step{&ScriptedLevelManager::BuildingCompleted, MyLevelState::SpawningEnemies, false},
                   Step{&ScriptedLevelManager::DecrementNumberOfEnemies, MyLevelState::SpawningEnemies, false},
                   Step{&ScriptedLevelManager::OnSpawningCompleted, MyLevelState::AllEnemiesSpawned, false},
                   Step{&ScriptedLevelManager::DecrementNumberOfEnemies, MyLevelState::Win, true},
                   Step{&ScriptedLevelManager::Lose, MyLevelState::Win, true}}) {
        (manager->*s.call)();
        EXPECT_EQ(manager->levelState(), s.state);
        EXPECT_EQ(manager->isGameOver(), s.over);
    }
    EXPECT_EQ(rec.events(),
              (Events{"enemies 2", "state Intro->Building", "state Building->SpawningEnemies", "enemies 1",
                      "state SpawningEnemies->AllEnemiesSpawned", "enemies 0", "state AllEnemiesSpawned->Win",
                      "completed"}));
    // A win by the last enemy ends the runner game exactly as Win() and Lose() do.
    EXPECT_EQ(runner->GetGameState(), Skylane::GameState::GameOver);
    EXPECT_EQ(Skylane::GameManager::GameCount(), games + 1);
}

TEST_F(StoryLevelManager, WorksWithoutARunnerAndKeepsTheFirstOfTwoManagers) {
    Build(false, 75);
    EXPECT_EQ(manager->currency()->currentCurrency(), 75);
    EXPECT_EQ(LevelManagerNew::instance(), manager);
    GameObject* second = w.Create("second");
    second->AddComponent<LevelManagerNew>();
    // The extra manager is gone after these frames, and the instance still points to the one that
    // came first.
    w.Step(2);
    EXPECT_EQ(w->FindObjectsOfType<LevelManagerNew>().size(), 1u);
    EXPECT_EQ(LevelManagerNew::instance(), manager);
    manager->Lose();
    EXPECT_EQ(rec.events(), (Events{"state Intro->Lose", "failed"}));
}

}  // namespace
