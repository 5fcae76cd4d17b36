// Frame timers on their own and ticked by a TimedBehaviour (scaled time, pause, stop, repeat).
#include <gtest/gtest.h>

#include <memory>

#include "core/utilities/TimedBehaviour.h"
#include "core/utilities/Timer.h"
#include "support/TestWorld.h"

using namespace engine;
using Core::Utilities::RepeatingTimer;
using Core::Utilities::TimedBehaviour;
using Core::Utilities::Timer;
using testing_support::TestWorld;

namespace {

// The replacement applies both in the constructor and in SetTime, so each case goes through both.
TEST(TimerTest, DurationOfZeroOrLessBecomesATenth) {
    struct Case {
        float given;
        float expected;
    };
    for (Case c : {Case{0.0f, 0.1f}, Case{-3.0f, 0.1f}, Case{0.5f, 0.5f}}) {
        Timer timer(c.given, [] {});
        EXPECT_FLOAT_EQ(timer.time(), c.expected) << c.given;
        timer.SetTime(c.given);
        EXPECT_FLOAT_EQ(timer.time(), c.expected) << c.given;
    }
    int calls = 0;
    Timer tenth(0, [&] { ++calls; });
    // 0.09 is short of the tenth; another 0.02 makes 0.11 and fires.
    EXPECT_FALSE(tenth.Tick(0.09f));
    EXPECT_TRUE(tenth.Tick(0.02f));
    EXPECT_EQ(calls, 1);
}

TEST(TimerTest, OvershootFiresOnceAndKeepsFiringUntilReset) {
    int calls = 0;
    Timer timer(1.0f, [&] { ++calls; });
    EXPECT_FLOAT_EQ(timer.normalizedProgress(), 0.0f);
    // 2.5 seconds cover the duration more than twice, yet the action runs once and progress reads
    // 1 rather than 2.5.
    EXPECT_TRUE(timer.Tick(2.5f));
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(timer.normalizedProgress(), 1.0f);
    // An elapsed timer does not restart itself: until Reset, even a tiny tick reports done and
    // runs the action again.
    EXPECT_TRUE(timer.Tick(0.01f));
    EXPECT_EQ(calls, 2);
    timer.Reset();
    EXPECT_FALSE(timer.Tick(0.5f));
    EXPECT_FLOAT_EQ(timer.normalizedProgress(), 0.5f);
    EXPECT_EQ(calls, 2);
}

TEST(TimerTest, RepeatingTimerFiresOnceRestartsAndNeverReportsDone) {
    int calls = 0;
    RepeatingTimer timer(1.0f, [&] { ++calls; });
    // Three periods pass in one tick, but the action runs once and the surplus is dropped:
    // progress is back at 0, so the next call needs a full second, given here as two halves.
    EXPECT_FALSE(timer.Tick(3.0f));
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(timer.normalizedProgress(), 0.0f);
    EXPECT_FALSE(timer.Tick(0.5f));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer.Tick(0.5f));
    EXPECT_EQ(calls, 2);
}

TEST(TimerTest, NegativeProgressClampsAndMissingCallbackFailsOnElapse) {
    Timer timer(1.0f, {});
    // Progress is clamped at 0 for a negative tick. The empty callback is accepted at construction
    // and causes no error until the timer elapses.
    EXPECT_FALSE(timer.Tick(-0.5f));
    EXPECT_FLOAT_EQ(timer.normalizedProgress(), 0.0f);
    EXPECT_THROW(timer.Tick(2.0f), MissingReferenceError);
}

// Exposes the protected timer controls.
class TimerHost : public TimedBehaviour {
public:
    using TimedBehaviour::PauseTimer;
    using TimedBehaviour::StartTimer;
    using TimedBehaviour::StopTimer;
};

// An exact binary step so sums of deltas compare exactly.
constexpr float k_Dt = 0.125f;

// Each test gets a fresh world with a fixed step of 0.125 seconds and one host, so a 0.5 second
// timer takes 4 frames at normal time scale.
class TimerBehaviourTest : public ::testing::Test {
protected:
    TimerBehaviourTest() : w(k_Dt) {
        // Log printing is a global switch, so the destructor turns it back on for the tests that
        // follow.
        Log::SetPrinting(false);
        host = w.Create("host")->AddComponent<TimerHost>();
    }
    ~TimerBehaviourTest() override { Log::SetPrinting(true); }

    // Frames stepped until `calls` changes, or -1 within `limit` frames.
    int FramesUntilFired(int limit = 40) {
        // Compares with the count at entry instead of zero, so it can be called again after
        // earlier timers have fired.
        int before = calls;
        for (int i = 1; i <= limit; ++i) {
            w.Step();
            if (calls != before) return i;
        }
        return -1;
    }

    TestWorld w;
    TimerHost* host = nullptr;
    int calls = 0;
};

TEST_F(TimerBehaviourTest, OneShotFiresOnceAndLeavesTheList) {
    auto timer = std::make_shared<Timer>(0.5f, [this] { ++calls; });
    host->StartTimer(timer);
    EXPECT_EQ(FramesUntilFired(), 4);
    EXPECT_TRUE(host->activeTimers().empty());
    // A timer that finishes is also rewound, so the same object could be started again from zero.
    EXPECT_FLOAT_EQ(timer->currentTime(), 0.0f);
    w.Step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerBehaviourTest, RepeatingTimerStaysAndFiresEveryPeriod) {
    auto timer = std::make_shared<RepeatingTimer>(0.5f, [this] { ++calls; });
    host->StartTimer(timer);
    // 12 frames of 0.125 make 1.5 seconds, which is three periods of 0.5.
    w.Step(12);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(host->activeTimers().size(), 1u);
    host->StopTimer(timer);
    w.Step(12);
    EXPECT_EQ(calls, 3);
}

TEST_F(TimerBehaviourTest, FollowsTheTimeScale) {
    struct Case {
        float scale;
        int frames;
    };
    // At half scale a frame adds 0.0625, so 0.5 seconds take 8 frames. At zero scale no time
    // passes and the wait gives up with -1. That case comes last because its timer stays in the
    // list and would fire during a later case.
    for (Case c : {Case{1.0f, 4}, Case{0.5f, 8}, Case{0.0f, -1}}) {
        Time::SetTimeScale(c.scale);
        host->StartTimer(std::make_shared<Timer>(0.5f, [this] { ++calls; }));
        EXPECT_EQ(FramesUntilFired(), c.frames) << "time scale " << c.scale;
    }
    // The time scale is global, so it is put back for other tests.
    Time::SetTimeScale(1.0f);
}

TEST_F(TimerBehaviourTest, PauseKeepsProgressStopStartsOver) {
    struct Case {
        bool stop;
        int framesAfterRestart;
    };
    // Two frames bring the timer to 0.25 of 0.5 seconds. After a pause 2 more frames finish it,
    // while after a stop it needs all 4 again.
    for (Case c : {Case{false, 2}, Case{true, 4}}) {
        auto timer = std::make_shared<Timer>(0.5f, [this] { ++calls; });
        host->StartTimer(timer);
        w.Step(2);
        if (c.stop)
            host->StopTimer(timer);
        else
            host->PauseTimer(timer);
        // Neither a paused nor a stopped timer advances in these 10 frames; otherwise it would
        // have fired.
        w.Step(10);
        EXPECT_EQ(calls, 0) << (c.stop ? "stopped" : "paused");
        host->StartTimer(timer);
        EXPECT_EQ(FramesUntilFired(), c.framesAfterRestart) << (c.stop ? "stopped" : "paused");
        calls = 0;
    }
}

TEST_F(TimerBehaviourTest, StartingARunningTimerWarnsAndItStillTicksOncePerFrame) {
    LogCapture log;
    auto timer = std::make_shared<Timer>(0.5f, [this] { ++calls; });
    host->StartTimer(timer);
    host->StartTimer(timer);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Timer already exists!"));
    EXPECT_EQ(host->activeTimers().size(), 1u);
    // Ticked twice a frame, the timer would fire after 2 frames instead of 4.
    EXPECT_EQ(FramesUntilFired(), 4);
}

TEST_F(TimerBehaviourTest, ActionMayStopOtherTimersDuringThePass) {
    // Both timers fall due on the second frame. Adding 100 here makes a wrongly run action easy to
    // tell from the 1 added by the other.
    auto other = std::make_shared<Timer>(0.25f, [this] { calls += 100; });
    auto first = std::make_shared<Timer>(0.25f, [&] {
        ++calls;
        host->StopTimer(other);
    });
    host->StartTimer(other);
    host->StartTimer(first);  // last in the list, so ticked first
    w.Step(4);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(host->activeTimers().empty());
    // An exception during the pass would be counted by the world rather than reach the test, so
    // the count is checked explicitly.
    EXPECT_EQ(w->UncaughtErrorCount(), 0u);

    // A timer already ticked in this pass is not ticked again when an earlier entry leaves the list.
    auto early = std::make_shared<Timer>(10.0f, [] {});
    // Ticking from the end, the pass handles watched first and then this timer, which fires on the
    // first frame. Its action removes early from the front of the list, and it then leaves itself,
    // so watched moves from index 2 to 0 while the pass is still running.
    auto stopper = std::make_shared<Timer>(k_Dt, [&] { host->StopTimer(early); });
    auto watched = std::make_shared<RepeatingTimer>(10.0f, [] {});
    host->StartTimer(early);
    host->StartTimer(stopper);
    host->StartTimer(watched);
    w.Step();
    // One frame's worth of time; a second tick in the same pass would give 0.25.
    EXPECT_FLOAT_EQ(watched->currentTime(), k_Dt);
    EXPECT_EQ(host->activeTimers(), (std::vector<std::shared_ptr<Timer>>{watched}));
}

}  // namespace
