// The main-thread queue: when in the frame its tasks run, their order, tasks posting tasks, failing tasks.
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// The probe's callbacks reach the fixture's recorder through this pointer and use it unchecked, so
// a probe may run only between SetUp and TearDown.
EventRecorder* s_queueRecorder = nullptr;

class QueueProbe : public Component {
public:
    void OnStart() override { s_queueRecorder->Record("OnStart"); }
    void OnUpdate() override { s_queueRecorder->Record("OnUpdate"); }
};

BW_COMPONENT(QueueProbe, "QueueTest.QueueProbe") {}

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override { s_queueRecorder = &recorder; }
    void TearDown() override { s_queueRecorder = nullptr; }
    // Declared before the world and so destroyed after it, as members go in reverse order.
    EventRecorder recorder;
    TestWorld tw;
};

TEST_F(MainThreadQueueTest, TasksRunAtTheStartOfTheNextFrameInPostingOrder) {
    tw.Create()->AddComponent<QueueProbe>();
    auto& queue = *tw->mainThreadQueue();
    EXPECT_TRUE(queue.Post([this] { recorder.Record("task 1"); }));
    EXPECT_TRUE(queue.Post([this] { recorder.Record("task 2"); }));
    EXPECT_TRUE(recorder.events().empty()) << "posting never runs a task at once";
    tw.Step();
    // The tasks come ahead of OnStart, so the frame drains the queue before it starts new
    // components.
    EXPECT_EQ(recorder.events(), (std::vector<std::string>{"task 1", "task 2", "OnStart", "OnUpdate"}));
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(MainThreadQueueTest, ATaskPostedByATaskRunsAtTheNextFrame) {
    auto queue = tw->mainThreadQueue();
    // The lambda refers to this variable, so each run posts another copy of it. A drain that ran
    // until the queue was empty would never return from the first Step; here each frame runs one
    // task and leaves one pending.
    std::function<void()> again = [&] {
        recorder.Record(Str("frame ", tw->time().frameCount));
        queue->Post(again);
    };
    queue->Post(again);
    tw.Step(3);
    EXPECT_EQ(recorder.events(), (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

TEST_F(MainThreadQueueTest, AFailingTaskIsLoggedAndTheNextOneRuns) {
    LogCapture capture;
    auto& queue = *tw->mainThreadQueue();
    queue.Post([] { throw std::runtime_error("reward lost"); });
    queue.Post([this] { recorder.Record("after"); });
    tw.Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Exception in main-thread task: reward lost"));
    EXPECT_EQ(recorder.events(), (std::vector<std::string>{"after"}));
    EXPECT_EQ(tw->UncaughtErrorCount(), 1u);
}

TEST_F(MainThreadQueueTest, TasksHoldingSharedStateArePostedAndRunWithoutAllocating) {
    // An SDK's callback holds its ad and the adapter's gate by shared pointers: std::function would put it on
    // the heap.
    auto ad = std::make_shared<int>(0);
    auto gate = std::make_shared<int>(0);
    auto& queue = *tw->mainThreadQueue();
    // One frame passes before the count, so that whatever the first Step sets up is not charged to
    // the tasks.
    tw.Step();
    const long long made = testing_support::AllocationsDuring([&] {
        for (int i = 0; i < 20; ++i) queue.Post([ad, gate, i] { *ad += i; ++*gate; });
        tw.Step();
    });
    EXPECT_EQ(made, 0);
    // The tasks add 0 + 1 + ... + 19 = 190, so each ran once with its own i.
    EXPECT_EQ(*ad, 190);
    EXPECT_EQ(*gate, 20);
    // While the tasks were pending, each held one more reference to the ad, 21 in all.
    EXPECT_EQ(ad.use_count(), 1) << "a task that ran lets go of what it held";
}

TEST(MainThreadQueue, EmptyTasksAndPostsAfterCloseAreRefused) {
    MainThreadQueue queue;
    EXPECT_FALSE(queue.Post({}));
    int ran = 0;
    EXPECT_TRUE(queue.Post([&] { ++ran; }));
    queue.Close();
    EXPECT_FALSE(queue.Post([&] { ++ran; }));
    EXPECT_EQ(queue.PendingCount(), 0u);
    // Drain returns how many tasks it ran, and after Close that is none.
    EXPECT_EQ(queue.Drain([](const MainThreadQueue::Task& t) { t(); }), 0u);
    EXPECT_EQ(ran, 0) << "a closed queue drops what was pending";
}

}  // namespace
