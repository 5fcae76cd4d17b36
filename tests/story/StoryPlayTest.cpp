// The story scenes as a player meets them, in whole game sessions (the persistent managers of data/game.json
// included), worked by touches on the shipped on-screen controls: flying by touch everywhere the dragon flies,
// Skip during the tutorial, wins and losses that end the game and stay as they are, the level clock, what the
// HUD tells, the pause menu and the race's finish.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "app/GameSession.h"
#include "core/game/GameManager.h"
#include "core/utilities/Thing.h"
#include "platform/input/Input.h"
#include "platform/packages/creature/Abilities.h"
#include "platform/packages/creature/AIControl.h"
#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/PlayerInput.h"
#include "platform/render/Screen.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "story/GoalPointer.h"
#include "story/LevelGoals.h"
#include "story/LevelManagerNew.h"
#include "story/LevelPauseMenu.h"
#include "story/ThingMonitor.h"
#include "story/race/RaceFinish.h"
#include "tutorial/TutorialManager.h"

using namespace engine;

namespace {

// Runs whole game sessions in a temporary data directory. Tests open a scene, feed touches and
// keys into Input, step the session so they are handled, and read the results back from objects
// found by id. Sessions opened within one test share the directory.
class StoryPlay : public ::testing::Test {
protected:
    void SetUp() override {
        static int s_count = 0;
        // The process id keeps parallel runs apart and the counter keeps tests within one process
        // apart. Removing the directory first clears leftovers from an earlier process with the
        // same id.
        m_dir = std::filesystem::temp_directory_path() /
                ("brimwald-play-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::remove_all(m_dir);
        Log::SetPrinting(false);
    }
    void TearDown() override {
        // The session ends before its data directory is deleted.
        session.reset();
        Log::SetPrinting(true);
        // A test that stops early after taking the focus away would otherwise leave later sessions
        // without it.
        Screen::SetFocused(true);
        std::error_code ignored;
        // The overload taking an error code does not throw, so a failed clean-up cannot fail the
        // test.
        std::filesystem::remove_all(m_dir, ignored);
    }

    void Open(const std::string& scene) {
        app::SessionOptions options;
        options.scene = scene;
        options.dataDir = m_dir;
        // The new session is built before the assignment destroys an old one. A test that opens
        // several scenes therefore resets session between them, so that two never exist at once.
        session = std::make_unique<app::GameSession>(options);
        session->Step();
    }
    World& world() { return session->world(); }
    GameObject& Object(const std::string& id) {
        GameObject* o = world().FindById(id);
        // Throwing makes a missing id fail the test under its own name instead of through a null
        // pointer later on.
        if (!o) throw EngineError("no object " + id);
        return *o;
    }
    template <typename T>
    T& Get(const std::string& id) {
        T* c = Object(id).GetComponent<T>();
        if (!c) throw EngineError("no such component on " + id);
        return *c;
    }
    std::string TextOf(const std::string& id) { return Get<Text>(id).text; }
    Rect RectOf(const std::string& id) { return Get<RectTransform>(id).screenRect(); }
    // An object inside a template copy, by its path below the copy's root.
    GameObject& Inside(const std::string& root, const std::string& path) {
        // The path runs from the copy's root with slashes, as in pause-panel/pause-resume.
        Transform* t = Object(root).transform().Find(path);
        if (!t) throw EngineError("no " + path + " in " + root);
        return t->gameObject();
    }
    // The scene must hold a player dragon. The lookup also finds it while the component is
    // disabled, which the race test depends on after the finish.
    creature::PlayerInput& Player() { return *world().FindFirstObjectOfType<creature::PlayerInput>(); }

    // A finger down at a point of the widget (fractions of its rectangle) and up the frame after.
    void Tap(const std::string& id, Vector2 fraction = {0.5f, 0.5f}) { Tap(Object(id), fraction); }
    void Tap(GameObject& widget, Vector2 fraction = {0.5f, 0.5f}) {
        Rect r = widget.GetComponent<RectTransform>()->screenRect();
        // A widget with no area could not be hit, so this fails with its name. ASSERT returns from
        // Tap only; the calling test goes on.
        ASSERT_GT(r.width, 1.0f) << widget.name();
        ASSERT_GT(r.height, 1.0f) << widget.name();
        // For a rectangle at x = 100 that is 40 wide, a fraction of 0.5 gives 120, its middle.
        Vector2 at{r.x + r.width * fraction.x, r.y + r.height * fraction.y};
        Input::FeedTouchDown(7, at);
        // The press must be seen in a frame of its own before the release is fed. Finger 7 differs
        // from fingers 3 and 4, which the flying test uses for holding.
        session->Step();
        Input::FeedTouchUp(7, at);
        session->Step();
    }
    void TapKey(const std::string& key) {
        Input::FeedKeyDown(key);
        session->Step();
        Input::FeedKeyUp(key);
        session->Step();
    }

    std::unique_ptr<app::GameSession> session;

private:
    std::filesystem::path m_dir;
};

// Heading in degrees: 0 along +z and 90 along +x, since forward (1, 0, 0) gives atan2(1, 0).
// Turning right raises it.
float Yaw(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * Mathf::Rad2Deg; }

TEST_F(StoryPlay, TouchControlsFlyTheDragonInEveryScene) {
    struct Case {
        const char* scene;
        const char* prefix;
        float wait;  // the race counts down first
    };
    // The prefix completes the control ids, such as touch-fly or gameplay-fly. The wait lets each
    // scene reach the point where its controls respond.
    for (Case c : {Case{"Level1", "touch", 0}, Case{"Level2", "touch", 0}, Case{"Level3", "touch", 0},
                   Case{"Race", "touch", 4.5f}, Case{"StoryMode", "gameplay", 0.5f}}) {
        SCOPED_TRACE(c.scene);
        Open(c.scene);
        session->StepSeconds(c.wait);
        if (std::string(c.scene) == "StoryMode") Tap("tutorial-skip");  // the in-game controls come back
        std::string p = c.prefix;
        auto& dragon = *Player().GetComponent<creature::Dragon>();
        Tap(p + "-fly");
        EXPECT_TRUE(dragon.isFlying());

        // A finger on the joystick, dragged right and held: the dragon turns right.
        float yaw = Yaw(dragon.transform());
        Rect stick = RectOf(p + "-joystick");
        Input::FeedTouchDown(3, stick.center());
        session->Step();
        // The finger goes down in the centre and then moves 45% of the width, which stays just
        // inside the right edge at 50%.
        Input::FeedTouchMove(3, stick.center() + Vector2{stick.width * 0.45f, 0});
        session->StepSeconds(0.5f);
        // DeltaAngle handles the jump at 180 degrees: going from 170 to -170 counts as a turn of
        // 20, not -340.
        EXPECT_GT(Mathf::DeltaAngle(yaw, Yaw(dragon.transform())), 20.0f);
        Input::FeedTouchUp(3);
        session->Step(); session->Step();
        // Letting go must bring the stick back to zero, or the dragon would keep turning.
        EXPECT_EQ(Player().joystick(), (Vector2{0, 0}));

        // Holding sprint keeps the dragon sprinting and spends its stamina.
        Rect sprint = RectOf(p + "-sprint");
        Input::FeedTouchDown(4, sprint.center());
        session->StepSeconds(0.5f);
        EXPECT_TRUE(dragon.isSprinting());
        auto& abilities = *Player().GetComponent<creature::Abilities>();
        EXPECT_LT(abilities.stamina(), abilities.maxStamina);
        Input::FeedTouchUp(4);
        session->Step();
        session.reset();
    }
}

TEST_F(StoryPlay, SkipStaysWithinReachWhileTheTutorialRuns) {
    Open("StoryMode");
    session->StepSeconds(0.5f);
    auto& tutorial = *Tutora::TutorialManager::Instance();
    Tap("tutorial-start");
    session->Step();
    // An ASSERT, because skipping only proves something if the tutorial is really under way at its
    // joystick step.
    ASSERT_EQ(tutorial.CurrentTutorialStep(), Tutora::TutorialStep::Joystick);
    Tap("tutorial-skip");
    EXPECT_EQ(tutorial.CurrentTutorialStep(), Tutora::TutorialStep::Done);
    EXPECT_TRUE(Object("gameplay-ui").activeInHierarchy());
    // The saved step is the length of the order list, one past its last index, which marks every
    // step as done.
    EXPECT_EQ(Preferences::GetInt(tutorial.TutorialStepSaveKey()), static_cast<int>(tutorial.tutorialOrderList.size()));
}

// Every checkpoint reached (as flying through them does), then the enemy dragon shot down.
void WinLevel(World& w) {
    // Deactivating a checkpoint is what collecting it comes to. Neither goal wins alone, so both
    // loops are needed.
    for (auto* thing : w.FindObjectsOfType<Core::Utilities::Thing>()) thing->gameObject().SetActive(false);
    for (auto* ai : w.FindObjectsOfType<creature::AIControl>()) ai->GetComponent<creature::Health>()->Kill();
}

TEST_F(StoryPlay, AWinEndsTheRunnerGameAsALossDoes) {
    Open("Level1");
    session->Step();
    // Makes sure a runner game is going, so that GameOver below is a change and not the starting
    // state.
    ASSERT_EQ(Skylane::GameManager::Instance()->GetGameState(), Skylane::GameState::Playing);
    WinLevel(world());
    session->StepSeconds(0.5f);
    EXPECT_EQ(LevelManagerNew::instance()->levelState(), MyLevelState::Win);
    EXPECT_EQ(Skylane::GameManager::Instance()->GetGameState(), Skylane::GameState::GameOver);
    EXPECT_NE(TextOf("end-message").find("COMPLETE"), std::string::npos);
}

TEST_F(StoryPlay, AnEnemyKilledAfterTheDragonDiedLeavesTheLevelLostAndPaysNothing) {
    Open("Level1");
    auto* progress = Core::Game::GameManager::instance();
    int balance = progress->GetCurrency();
    // The player dies first and the enemy after it, so the level meets both goals only once it is
    // already lost.
    Player().GetComponent<creature::Health>()->Kill();
    session->Step();
    WinLevel(world());  // the fireball still in flight lands
    session->StepSeconds(2);
    EXPECT_EQ(LevelManagerNew::instance()->levelState(), MyLevelState::Lose);
    EXPECT_NE(TextOf("end-message").find("FAILED"), std::string::npos);
    // The later kill must not pay a reward either.
    EXPECT_EQ(progress->GetCurrency(), balance);
    EXPECT_EQ(Skylane::GameManager::Instance()->GetGameState(), Skylane::GameState::GameOver);
}

TEST_F(StoryPlay, TheClockRunningOutBeforeTheEnemyIsDefeatedLosesTheLevel) {
    Open("Level1");
    // Shortens the clock to 3 seconds: after the first 2 there is time left, and after 4 it has
    // run out.
    Get<ThingMonitor>("manager").levelTime = 3;
    // With all checkpoints taken, the enemy is the only goal left, and the objective text must say
    // so.
    for (auto* thing : world().FindObjectsOfType<Core::Utilities::Thing>()) thing->gameObject().SetActive(false);
    session->StepSeconds(2);
    EXPECT_FALSE(LevelManagerNew::instance()->isGameOver()) << "time is left";
    EXPECT_EQ(TextOf("hud-objective"), "Defeat the enemy dragon");
    session->StepSeconds(2);
    EXPECT_EQ(LevelManagerNew::instance()->levelState(), MyLevelState::Lose);
    EXPECT_EQ(TextOf("hud-objective"), "Out of time");
    // Meets the last goal after time is up, which must not turn the loss into a win.
    for (auto* ai : world().FindObjectsOfType<creature::AIControl>()) ai->GetComponent<creature::Health>()->Kill();
    session->Step();
    EXPECT_EQ(LevelManagerNew::instance()->levelState(), MyLevelState::Lose) << "too late";
}

TEST_F(StoryPlay, TheHudCountsWhatWasCollectedAndPointsToTheNextGoal) {
    Open("Level1");
    session->Step();
    EXPECT_EQ(TextOf("hud-checkpoints"), "0 / 4");
    EXPECT_EQ(TextOf("hud-stars"), "0 / 3");
    EXPECT_EQ(TextOf("hud-objective"), "Reach 4 more checkpoints and defeat the enemy dragon");
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the label and leaves the changing distance out.
    EXPECT_EQ(TextOf("hud-goal").rfind("Next checkpoint: ", 0), 0u) << TextOf("hud-goal");
    // One of each kind is taken, which shows that the two counters move separately from their
    // totals of 4 and 3.
    Object("cp1").SetActive(false);
    Object("star2").SetActive(false);
    session->Step();
    EXPECT_EQ(TextOf("hud-checkpoints"), "1 / 4");
    EXPECT_EQ(TextOf("hud-stars"), "1 / 3");
    for (auto* thing : world().FindObjectsOfType<Core::Utilities::Thing>()) thing->gameObject().SetActive(false);
    session->Step();
    EXPECT_EQ(TextOf("hud-objective"), "Defeat the enemy dragon");
    // Once no checkpoint is left, the pointer changes its target to the enemy.
    EXPECT_EQ(TextOf("hud-goal").rfind("Enemy dragon: ", 0), 0u) << TextOf("hud-goal");
    EXPECT_GT(Get<creature::Abilities>("dragon0").maxMana, 0.0f);
    EXPECT_FLOAT_EQ(Get<Image>("hud-health-fill").fillAmount, 1.0f) << "full health";
}

TEST_F(StoryPlay, TheGoalLabelFollowsTheDistanceAsTheDragonFlies) {
    Open("Level1");
    Tap("touch-fly");
    auto* pointer = world().FindFirstObjectOfType<GoalPointer>();
    ASSERT_NE(pointer, nullptr);
    // Holds the distinct labels. A dragon that stood still would pass the comparison in each
    // frame, so more than three different distances are required after the loop.
    std::set<std::string> shown;
    for (int frame = 0; frame < 240; ++frame) {
        session->Step();
        // Measured after the step, so the label has to reflect this frame's movement, not the one
        // before.
        const float metres = Vector3::Distance(pointer->goal(), Player().transform().position());
        // lround goes to the nearest metre with halves away from zero: 12.4 shows 12 and 12.5
        // shows 13.
        const std::string expected = "Next checkpoint: " + std::to_string(std::lround(metres)) + " m";
        ASSERT_EQ(TextOf("hud-goal"), expected) << "frame " << frame;
        shown.insert(expected);
    }
    EXPECT_GT(shown.size(), 3u) << "the dragon flew: the distance changed";
    // The objective follows the checkpoints left.
    EXPECT_EQ(Get<LevelGoals>("manager").objective(), TextOf("hud-objective"));
    Object("cp1").SetActive(false);
    session->Step();
    EXPECT_EQ(TextOf("hud-objective"), "Reach 3 more checkpoints and defeat the enemy dragon");
    // Two more leave one of the four, where the wording changes from a number to the last
    // checkpoint.
    for (const char* id : {"cp2", "cp3"}) Object(id).SetActive(false);
    session->Step();
    EXPECT_EQ(TextOf("hud-objective"), "Reach the last checkpoint and defeat the enemy dragon");
}

TEST_F(StoryPlay, EscapeThePauseButtonAndLosingFocusPauseTheLevel) {
    Open("Level1");
    auto& menu = Get<LevelPauseMenu>("pause");
    TapKey("Escape");
    EXPECT_TRUE(menu.paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Inside("pause", "pause-panel").activeInHierarchy());
    // The session still runs frames for the next two seconds, but with a time scale of 0 the level
    // clock must not advance.
    int clock = Get<ThingMonitor>("manager").totalSeconds();
    session->StepSeconds(2);
    EXPECT_EQ(Get<ThingMonitor>("manager").totalSeconds(), clock) << "the level clock waits";
    TapKey("Escape");
    EXPECT_FALSE(menu.paused());
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // The level is running again at this point, so the pause that follows comes from losing the
    // focus.
    Screen::SetFocused(false);
    session->Step();
    EXPECT_TRUE(menu.paused());
    Screen::SetFocused(true);
    session->Step();
    EXPECT_TRUE(menu.paused()) << "coming back shows the menu, it does not resume by itself";
    Tap(Inside("pause", "pause-panel/pause-resume"));
    EXPECT_FALSE(menu.paused());
    Tap(Inside("pause", "pause-button"));
    EXPECT_TRUE(menu.paused());

    int games = Skylane::GameManager::GameCount();
    // Used only for comparison; the restart replaces the level, so this pointer must not be
    // followed afterwards.
    LevelManagerNew* before = LevelManagerNew::instance();
    Tap(Inside("pause", "pause-panel/pause-restart"));
    session->Step();
    EXPECT_NE(LevelManagerNew::instance(), before) << "a fresh level";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Skylane::GameManager::GameCount(), games + 1) << "the abandoned level counts as a finished game";

    WinLevel(world());
    session->Step();
    TapKey("Escape");
    // The component is fetched again, because the menu reference above belongs to the level from
    // before the restart.
    EXPECT_FALSE(Get<LevelPauseMenu>("pause").paused()) << "nothing to pause once the level is over";
    EXPECT_FALSE(Inside("pause", "pause-button").activeSelf());
}

TEST_F(StoryPlay, TheRaceEndsAtTheFinishLineWithItsResult) {
    for (bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst ? "player first" : "rival first");
        Open("Race");
        // Waits out the countdown, since the player's controls are off until then.
        session->StepSeconds(4.5f);
        ASSERT_TRUE(Player().isActiveAndEnabled()) << "released at GO";
        Transform& finisher = playerFirst ? Player().transform() : Object("rival").transform();
        // Only one racer is moved onto the line, so who arrives first is certain.
        finisher.SetPosition(Object("finish").transform().position());
        session->StepSeconds(0.2f);
        auto& finish = Get<RaceFinish>("finish");
        EXPECT_TRUE(finish.finished());
        EXPECT_EQ(finish.playerWon(), playerFirst);
        // The result must begin with the verdict; whatever follows it is not checked.
        EXPECT_EQ(TextOf("race-result-text").rfind(playerFirst ? "YOU WON!" : "YOU LOST!", 0), 0u);
        EXPECT_TRUE(Object("race-result").activeInHierarchy());
        EXPECT_FALSE(Player().isActiveAndEnabled()) << "the controls go off";
        EXPECT_EQ(Skylane::GameManager::Instance()->GetGameState(), Skylane::GameState::GameOver);
        Tap("race-result-restart");
        session->Step();
        // Looked up anew, because the finish reference above belongs to the race that was
        // restarted.
        EXPECT_FALSE(Get<RaceFinish>("finish").finished()) << "a new race";
        // Ends this session before the next round opens its own.
        session.reset();
    }
}

}  // namespace
