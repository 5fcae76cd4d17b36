// The HUD counter: checkpoint and star labels, AllDead on a change to none, and the level clock.
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "story/ThingMonitor.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class StoryThingMonitor : public ::testing::Test {
protected:
    // levelTime < 0 keeps the fixture's; removeCheckpoints deactivates both before the first frame.
    void Open(int levelTime = -1, bool removeCheckpoints = false) {
        // No frame is stepped in here, so a test's first Step already sees the chosen clock, the
        // removed checkpoints and both listeners; an event raised in that very frame is counted.
        w.LoadFixture("story/monitor.json");
        monitor = w.Find<ThingMonitor>("monitor");
        // Zero is a usable level time, so only a negative one means unchanged.
        if (levelTime >= 0) monitor->levelTime = levelTime;
        if (removeCheckpoints) Reach("cp1"), Reach("cp2");
        monitor->AllDead.AddListener([this] { ++allDead; });
        monitor->timeCompleted.AddListener([this] { ++timeCompleted; });
    }
    void Reach(const char* id) { w.Find(id)->SetActive(false); }
    std::string Label(const char* id) { return w.Find<Text>(id)->text; }

    TestWorld w{0.0625f};  // exact in binary, so ticks land on frames without drift
    ThingMonitor* monitor = nullptr;
    int allDead = 0;
    int timeCompleted = 0;
};

TEST_F(StoryThingMonitor, LabelsFollowTheCountsAndAllDeadComesOnlyWithAChangeToNone) {
    Open();
    w.Step();
    EXPECT_EQ(Label("checkpoints-text"), "2");
    EXPECT_EQ(Label("stars-text"), "1");
    Reach("cp1");
    Reach("star1");
    w.Step(3);
    EXPECT_EQ(Label("checkpoints-text"), "1");
    EXPECT_EQ(Label("stars-text"), "0");
    // The stars have run out but one checkpoint is left, so running out of stars does not raise
    // the event.
    EXPECT_EQ(allDead, 0);
    Reach("cp2");
    w.Step(5);
    EXPECT_EQ(allDead, 1);
    // A checkpoint that comes back and is reached again ends the level's checkpoints again.
    w.Find("cp2")->SetActive(true);
    // This frame lets the monitor count the checkpoint as back; without it there would be no new
    // change to none.
    w.Step();
    Reach("cp2");
    w.Step(3);
    EXPECT_EQ(allDead, 2);
}

TEST_F(StoryThingMonitor, EmptyLevelRaisesAllDeadInItsFirstFrameOnce) {
    Open(60, true);
    w.Step(10);
    EXPECT_EQ(allDead, 1);
    EXPECT_EQ(Label("checkpoints-text"), "0");
}

TEST_F(StoryThingMonitor, ClockCountsDownInMinutesAndSeconds) {
    struct Case {
        int levelTime;
        float seconds;
        const char* text;
    };
    // Each text is levelTime less the whole seconds elapsed: 125 - 1 = 124 gives 2m 4s, and 0 - 1
    // shows as -1s.
    for (Case c : {Case{60, 1.01f, "0m 59s "}, Case{60, 60.01f, "0m 0s "}, Case{125, 1.01f, "2m 4s "},
                   Case{125, 66.01f, "0m 59s "}, Case{0, 1.01f, "0m -1s "}}) {
        SCOPED_TRACE(c.levelTime);
        TestWorld fresh{0.0625f};
        fresh.LoadFixture("story/monitor.json");
        fresh.Find<ThingMonitor>("monitor")->levelTime = c.levelTime;
        // The added frame is slack: 1.01 + 0.0625 is reached after 18 frames, at 1.125 s, well
        // short of the next whole second.
        fresh.StepSeconds(c.seconds + fresh.dt());
        EXPECT_EQ(fresh.Find<Text>("time-text")->text, c.text);
    }
}

TEST_F(StoryThingMonitor, ClockOutWithCheckpointsLeftRaisesTimeCompletedOnceThenSilencesAllDead) {
    Open(3);
    w.StepSeconds(10);
    EXPECT_TRUE(monitor->gameOver());
    // Ten seconds have run, but counting stopped at the level time.
    EXPECT_EQ(monitor->totalSeconds(), 3);
    EXPECT_EQ(timeCompleted, 1);
    Reach("cp1");
    Reach("cp2");
    w.Step(5);
    EXPECT_EQ(allDead, 0);
}

TEST_F(StoryThingMonitor, ClockOutWithNoCheckpointLeftRaisesNothingMore) {
    Open(0, true);
    w.StepSeconds(3);
    EXPECT_EQ(Label("time-text"), "0m -1s ");
    EXPECT_TRUE(monitor->gameOver());
    // With no checkpoints left, running out of time ends the game without this event.
    EXPECT_EQ(timeCompleted, 0);
    EXPECT_EQ(allDead, 1);  // from the first frame, before the clock ran out
}

TEST_F(StoryThingMonitor, PausedSecondsAreNotCounted) {
    Open();
    w.StepSeconds(2.5f);
    EXPECT_EQ(monitor->totalSeconds(), 2);
    monitor->Pause();
    w.StepSeconds(5);
    EXPECT_EQ(monitor->totalSeconds(), 2);
    // Pause toggles, so this second call resumes the clock.
    monitor->Pause();
    w.StepSeconds(3);
    // The 2.5 + 3 running seconds hold five whole ones; the fixture's level time of 60 then leaves
    // 55.
    EXPECT_EQ(monitor->totalSeconds(), 5);
    EXPECT_EQ(Label("time-text"), "0m 55s ");
}

}  // namespace
