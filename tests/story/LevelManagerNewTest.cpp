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
BW_COMPONENT(ScriptedLevelManager, "ScriptedLevelManager") { t.Base<LevelManagerNew>(); }

class StoryLevelManager : public ::testing::Test {
protected:
    void Build(bool withRunner, int startingCurrency = 0) {
        std::string objects = Str(R"({"id": "level", "components": [{"type": "ScriptedLevelManager", "startingCurrency": )",
                                  startingCurrency, "}]}");
        if (withRunner) objects += R"(, {"id": "runner", "components": [{"type": "Skylane.GameManager"}]})";
        w.Load("{\"objects\": [" + objects + "]}");
        manager = w.Find<ScriptedLevelManager>("level");
        manager->levelStateChanged.Subscribe(
            [this](MyLevelState from, MyLevelState to) { rec.Record(Str("state ", Name(from), "->", Name(to))); });
        manager->numberOfEnemiesChanged.Subscribe([this](int n) { rec.Record(Str("enemies ", n)); });
        manager->levelCompleted.Subscribe([this] { rec.Record("completed"); });
        manager->levelFailed.Subscribe([this] { rec.Record("failed"); });
    }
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
    EXPECT_EQ(rec.events(), (Events{"enemies 0", "state Intro->Win", "completed"}));

    rec.Clear();
    LogCapture log;
    manager->DecrementNumberOfEnemies();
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

TEST_F(StoryLevelManager, WinTwiceEndsTheRunnerGameTwiceButRaisesOnceThenLoseStillCounts) {
    Build(true);
    auto* runner = w.Find<Skylane::GameManager>("runner");
    w.Step(2);  // scene start starts a runner game at the end of the frame
    EXPECT_EQ(runner->GetGameState(), Skylane::GameState::Playing);
    int games = Skylane::GameManager::GameCount();

    manager->Win();
    manager->Win();
    EXPECT_EQ(Skylane::GameManager::GameCount(), games + 2);
    EXPECT_EQ(runner->GetGameState(), Skylane::GameState::GameOver);
    manager->Lose();
    EXPECT_EQ(rec.events(), (Events{"state Intro->Win", "completed", "state Win->Lose", "failed"}));
    EXPECT_EQ(Skylane::GameManager::GameCount(), games + 3);
}

TEST_F(StoryLevelManager, GameOverOnlyInLoseAndWinAndSpawningCompletedWithNoEnemiesWins) {
    Build(true);
    struct Step {
        void (ScriptedLevelManager::*call)();
        MyLevelState state;
        bool over;
    };
    int games = Skylane::GameManager::GameCount();
    manager->IncrementNumberOfEnemies();
    manager->DecrementNumberOfEnemies();  // back to 1: nothing won yet
    manager->DecrementNumberOfEnemies();  // 0 enemies, but the scripted manager goes on through the states
    for (Step s : {Step{&ScriptedLevelManager::IntroCompleted, MyLevelState::Building, false},
                   Step{&ScriptedLevelManager::BuildingCompleted, MyLevelState::SpawningEnemies, false},
                   Step{&ScriptedLevelManager::OnSpawningCompleted, MyLevelState::Win, true},
                   Step{&ScriptedLevelManager::Lose, MyLevelState::Lose, true}}) {
        (manager->*s.call)();
        EXPECT_EQ(manager->levelState(), s.state);
        EXPECT_EQ(manager->isGameOver(), s.over);
    }
    EXPECT_EQ(rec.events(),
              (Events{"enemies 2", "enemies 1", "enemies 0", "state Intro->Win", "completed", "state Win->Building",
                      "state Building->SpawningEnemies", "state SpawningEnemies->AllEnemiesSpawned",
                      "state AllEnemiesSpawned->Win", "completed", "state Win->Lose", "failed"}));
    EXPECT_EQ(Skylane::GameManager::GameCount(), games + 1);  // only Lose() ended the runner game
}

TEST_F(StoryLevelManager, WorksWithoutARunnerAndKeepsTheFirstOfTwoManagers) {
    Build(false, 75);
    EXPECT_EQ(manager->currency()->currentCurrency(), 75);
    EXPECT_EQ(LevelManagerNew::instance(), manager);
    GameObject* second = w.Create("second");
    second->AddComponent<LevelManagerNew>();
    w.Step(2);
    EXPECT_EQ(w->FindObjectsOfType<LevelManagerNew>().size(), 1u);
    EXPECT_EQ(LevelManagerNew::instance(), manager);
    manager->Lose();
    EXPECT_EQ(rec.events(), (Events{"state Intro->Lose", "failed"}));
}

}  // namespace
