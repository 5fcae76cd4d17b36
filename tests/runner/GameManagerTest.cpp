// The runner game manager: one instance for the run, state changes and their events, games counted, restart,
// and replacing the dragon.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/services/Application.h"
#include "runner/CharacterManager.h"
#include "runner/CoinManager.h"
#include "runner/GameManager.h"
#include "runner/ScoreManager.h"
#include "support/TestWorld.h"

using namespace engine;
using Skylane::CharacterManager;
using Skylane::GameManager;
using Skylane::GameState;
using Skylane::PlayerController;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// Turns a state into the text used in the recorded events, as in "Playing<-Prepare". There is no
// default case, so a compiler that checks switches can point out a state added later; a value
// outside the enum gives "?".
const char* Name(GameState s) {
    switch (s) {
        case GameState::Prepare: return "Prepare";
        case GameState::Playing: return "Playing";
        case GameState::Paused: return "Paused";
        case GameState::PreGameOver: return "PreGameOver";
        case GameState::GameOver: return "GameOver";
    }
    return "?";
}

WorldOptions RunnerContent() {
    WorldOptions options;
    options.contentFolders = {testing_support::FixturePath("runner")};
    return options;
}

// Records the manager's static events; the subscriptions end with the fixture.
class SkylaneGameManagerTest : public ::testing::Test {
protected:
    // The manager's events and its restart mark are static and outlive any one world. The mark is
    // therefore cleared before a test creates a manager, and each subscription is kept with a
    // number for its event: 0 for state changes, 1 for loading complete, 2 for loading started.
    SkylaneGameManagerTest() : w(0.02f, RunnerContent()) {
        Log::SetPrinting(false);
        GameManager::isRestart = false;
        m_subs.emplace_back(0, GameManager::GameStateChanged.Subscribe([this](GameState now, GameState old) {
            rec.Record(std::string(Name(now)) + "<-" + Name(old));
        }));
        m_subs.emplace_back(1, GameManager::CompleteLoadingModel.Subscribe([this] { rec.Record("CompleteLoading"); }));
        m_subs.emplace_back(2, GameManager::StartLoadingModel.Subscribe([this] { rec.Record("StartLoading"); }));
    }
    // The handlers hold a pointer to this fixture, so they must be removed before it goes;
    // otherwise an event raised in a later test would call into a dead object. This body runs
    // before the members are destroyed, so events raised while the world is torn down are not
    // recorded either.
    ~SkylaneGameManagerTest() override {
        for (auto [event, id] : m_subs) {
            if (event == 0) GameManager::GameStateChanged.Unsubscribe(id);
            if (event == 1) GameManager::CompleteLoadingModel.Unsubscribe(id);
            if (event == 2) GameManager::StartLoadingModel.Unsubscribe(id);
        }
        GameManager::isRestart = false;
        // The target frame rate set by a manager belongs to the application and would otherwise
        // carry over into the next test.
        Application::ResetForTesting();
        Log::SetPrinting(true);
    }

    // Steps one frame after adding the component so that the manager has started when it is
    // returned. A test that must set fields or the restart mark first has to do so before that
    // step.
    GameManager* StartManager() {
        auto* gm = w.Create("gm")->AddComponent<GameManager>();
        w.Step();
        return gm;
    }

    TestWorld w;
    EventRecorder rec;

private:
    // Pairs of event number and subscription id; the number tells the destructor which event the
    // id must be given back to.
    std::vector<std::pair<int, std::uint64_t>> m_subs;
};

TEST_F(SkylaneGameManagerTest, StartPreparesOnceAndAppliesTheFrameRate) {
    GameObject* go = w.Create("gm");
    // The object is inactive while the component is added, so the manager wakes with a frame rate
    // of 45 already in place.
    go->SetActive(false);
    auto* gm = go->AddComponent<GameManager>();
    gm->targetFrameRate = 45;
    go->SetActive(true);
    w.Step(3);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(gm->GetGameState(), GameState::Prepare);
    EXPECT_EQ(Application::TargetFrameRate(), 45);
    // Three frames give a single event: loading completes once, and setting the state it already
    // has raises no state change.
    EXPECT_EQ(rec.events(), std::vector<std::string>{"CompleteLoading"}) << "Prepare was already the state";
    EXPECT_TRUE(w->IsPersistent(*go));
}

TEST_F(SkylaneGameManagerTest, StatesChangeAtFrameEndAndEveryGameOverCounts) {
    GameManager* gm = StartManager();
    rec.Clear();
    // The count is static and may hold games from earlier tests, so only the difference is
    // checked.
    int games = GameManager::GameCount();

    gm->StartGame();
    EXPECT_EQ(gm->GetGameState(), GameState::Prepare) << "the start waits for the end of the frame";
    w.Step();
    EXPECT_EQ(gm->GetGameState(), GameState::Playing);

    gm->GameOver();
    gm->GameOver();
    gm->SetGameState(GameState::GameOver);
    // The three calls add two games to the count yet raise one state event, as the expected list
    // below shows. Counting is therefore not tied to a change of state, and a second GameOver in
    // the same game adds to it.
    EXPECT_EQ(GameManager::GameCount(), games + 2);

    // Run as a routine on the manager itself, this leads from GameOver straight back to Playing
    // without passing through Prepare.
    gm->StartRoutine(gm->DelayStartGame());  // how a story level starts a game
    w.Step();
    gm->Loading();
    EXPECT_EQ(rec.events(),
              (std::vector<std::string>{"Playing<-Prepare", "GameOver<-Playing", "Playing<-GameOver", "StartLoading"}));
}

TEST_F(SkylaneGameManagerTest, CopyInALaterSceneRemovesItselfAtOnce) {
    w.Load(R"({ "objects": [ { "id": "gm", "components": [ { "type": "Skylane.GameManager" } ] } ] })", "First");
    w.Step();
    GameManager* original = GameManager::Instance();
    ASSERT_NE(original, nullptr);
    original->StartGame();
    w.Step();
    // Drops the events of the first scene, so that whatever is recorded from here on would come
    // from loading the second.
    rec.Clear();

    w.Load(R"({ "objects": [
        { "id": "gm", "components": [ { "type": "Skylane.GameManager" }, { "type": "ScoreManager" } ] },
        { "id": "other" } ] })",
           "Second");
    // Checked before any step: the copy is already gone when Load returns, so no later code in
    // that frame can find two managers.
    EXPECT_EQ(w->FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(w->FindObjectsOfType<Skylane::ScoreManager>().size(), 0u) << "the copy's whole object goes";
    // Both objects used the id "gm", and the lookup must now lead to the one that survived.
    EXPECT_EQ(w.Find<GameManager>("gm"), original);
    w.Step(2);
    EXPECT_EQ(original->GetGameState(), GameState::Playing);
    // The copy may neither report a finished load nor reset the state, or a running game would be
    // disturbed by a scene change.
    EXPECT_TRUE(rec.events().empty());
}

TEST_F(SkylaneGameManagerTest, RestartMarkStartsTheGameWhenPrepared) {
    // The mark has to be set before the manager starts, since preparing is the moment when it is
    // read.
    GameManager::isRestart = true;
    GameManager* gm = StartManager();
    // The mark is used up by the start; left set, it would start the next prepared game unasked as
    // well.
    EXPECT_FALSE(GameManager::isRestart);
    EXPECT_EQ(gm->GetGameState(), GameState::Playing);
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"CompleteLoading", "Playing<-Prepare"}));
}

TEST_F(SkylaneGameManagerTest, RestartGameReloadsTheActiveSceneAndKeepsTheManager) {
    w->LoadSceneNow("RunnerRestart");
    w.Step();
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // A Ref turns false when its object is destroyed, so it can tell the old marker from a new one
    // with the same id, which a lookup by id cannot.
    Ref<GameObject> marker(w.Find("marker"));
    ASSERT_TRUE(marker);

    gm->RestartGame(0);
    // The mark is set within the call, before the reload, which the two steps below carry out.
    EXPECT_TRUE(GameManager::isRestart);
    w.Step(2);
    EXPECT_FALSE(marker) << "the scene was reloaded";
    EXPECT_NE(w.Find("marker"), nullptr);
    EXPECT_EQ(w->ActiveSceneName(), "RunnerRestart");
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(w->FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(SkylaneGameManagerTest, CreateNewCharacterReplacesTheDragon) {
    w.Load(R"({ "objects": [
        { "id": "gm", "components": [ { "type": "Skylane.GameManager", "startPlayerPosition": [1, 2, 3],
                                        "playerController": "#old/PlayerController" },
                                      { "type": "CharacterManager", "characters": [ "%runner_dragon" ] } ] },
        { "id": "old", "components": [ { "type": "PlayerController" } ] } ] })");
    w.Step();
    GameManager* gm = GameManager::Instance();
    Ref<GameObject> old(w.Find("old"));

    gm->HidePlayer();
    EXPECT_FALSE(old->activeSelf());
    gm->ShowPlayer();
    EXPECT_TRUE(old->activeSelf());

    gm->CreateNewCharacter(0);
    // Removal and creation are split over the frame: right after the call the old dragon is dead
    // and the manager's reference is empty, so code running in between must cope with having no
    // dragon.
    EXPECT_FALSE(old) << "the old dragon goes at once";
    EXPECT_FALSE(gm->playerController);
    w.Step();
    ASSERT_TRUE(gm->playerController);
    EXPECT_EQ(gm->playerController->gameObject().name(), "Runner Dragon");
    EXPECT_EQ(gm->playerController->transform().position(), (Vector3{1, 2, 3}));
    // The manager persists across scenes but the dragon it creates does not, so a new dragon ends
    // with its scene.
    EXPECT_FALSE(w->IsPersistent(gm->playerController->gameObject()));
}

TEST_F(SkylaneGameManagerTest, FailedCharacterCreationIsLoggedAndLeavesNoDragon) {
    struct Case {
        bool withRoster;
        int index;
    };
    // The roster holds one character, so index 1 is just past its end and -1 lies before its
    // start; the last case has no roster at all.
    for (Case c : {Case{true, 1}, Case{true, -1}, Case{false, 0}}) {
        TestWorld local(0.02f, RunnerContent());
        GameObject* go = local.Create("gm");
        auto* gm = go->AddComponent<GameManager>();
        if (c.withRoster) {
            auto* roster = go->AddComponent<CharacterManager>();
            roster->characters.emplace_back(local->assets().LoadTemplate("runner_dragon"));
        }
        // Capturing starts after the setup, so the single error counted below comes from the
        // creation.
        LogCapture log;
        gm->CreateNewCharacter(c.index);
        local.Step();
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.withRoster << " " << c.index;
        EXPECT_FALSE(gm->playerController);
        EXPECT_EQ(local->UncaughtErrorCount(), 0u) << "the failure is caught by the manager";
    }
}

TEST_F(SkylaneGameManagerTest, PersistentTemplateHoldsTheRunnerServicesAndTheDemoCopyRemovesItself) {
    GameObject* root = w->CreatePersistentFromTemplate("runner/game_manager");
    GameManager* gm = root->GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    // No step has run yet, so the services must register themselves while the template is being
    // created. Each must also sit on this one root object.
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(Skylane::ScoreManager::Instance(), root->GetComponent<Skylane::ScoreManager>());
    EXPECT_EQ(Skylane::CoinManager::Instance(), root->GetComponent<Skylane::CoinManager>());
    EXPECT_EQ(CharacterManager::Instance(), root->GetComponent<CharacterManager>());

    w->LoadSceneNow("RunnerStateDemo");
    w.Step();
    // The demo scene brings its own manager under the id "gm". The persistent root has another id,
    // so finding nothing here proves that the scene's copy removed itself.
    EXPECT_EQ(w.Find("gm"), nullptr);
    EXPECT_EQ(w->FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(w.Find("skylane-game-manager"), root);
}

}  // namespace
