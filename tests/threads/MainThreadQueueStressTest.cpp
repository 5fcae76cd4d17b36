// Four threads log and post main-thread tasks while the main thread runs frames; run under the tsan preset.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"

using namespace engine;

namespace {

constexpr int kThreads = 4;
constexpr int kTasksPerThread = 2000;

// Counts its updates; tasks check they run on the main thread between frames by touching it.
class FrameCounter : public Component {
public:
    int updates = 0;
    int tasksSeen = 0;
    void OnUpdate() override { ++updates; }
};

BW_COMPONENT(FrameCounter, "ThreadTest.FrameCounter") {}

TEST(MainThreadQueueStress, FourThreadsLogAndPostWhileFramesRun) {
    World world;
    auto* counter = world.CreateObject("counter")->AddComponent<FrameCounter>();
    std::shared_ptr<MainThreadQueue> queue = world.mainThreadQueue();
    const std::thread::id mainThread = std::this_thread::get_id();

    LogCapture capture;
    Log::SetPrinting(false);
    std::atomic<int> started{0};
    std::atomic<bool> wrongThread{false};
    // Per poster, the sequence number of the last task run: main thread only, so plain ints.
    std::vector<int> lastRun(kThreads, -1);
    bool outOfOrder = false;
    int ran = 0;

    std::vector<std::thread> posters;
    for (int p = 0; p < kThreads; ++p) {
        posters.emplace_back([&, p] {
            ++started;
            for (int i = 0; i < kTasksPerThread; ++i) {
                if (i % 50 == 0) Log::Info(Str("poster ", p, " at ", i));
                bool queued = queue->Post([&, p, i] {
                    if (std::this_thread::get_id() != mainThread) wrongThread = true;
                    if (i != lastRun[p] + 1) outOfOrder = true;
                    lastRun[p] = i;
                    ++counter->tasksSeen;
                    ++ran;
                    if (i % 500 == 0) throw std::runtime_error("a failing task");
                });
                EXPECT_TRUE(queued);
                if (i % 100 == 0) std::this_thread::yield();
            }
        });
    }
    // Frames run while the posters work, then until every task has run.
    int frames = 0;
    while (started < kThreads || ran < kThreads * kTasksPerThread) {
        world.Step(1.0f / 60.0f);
        if (++frames % 10 == 0) Log::Debug("main frame");
        ASSERT_LT(frames, 1'000'000) << "tasks stopped arriving";
        if (ran < kThreads * kTasksPerThread) std::this_thread::yield();
    }
    for (auto& t : posters) t.join();
    world.Step(1.0f / 60.0f);
    Log::SetPrinting(true);

    EXPECT_FALSE(wrongThread);
    EXPECT_FALSE(outOfOrder);
    EXPECT_EQ(ran, kThreads * kTasksPerThread);
    EXPECT_EQ(counter->tasksSeen, ran);
    EXPECT_EQ(queue->PendingCount(), 0u);
    // Every poster's lines arrived whole; each failing task was logged as an error and the drain went on.
    EXPECT_EQ(capture.Count(LogLevel::Info), kThreads * (kTasksPerThread / 50));
    EXPECT_EQ(capture.Count(LogLevel::Error), kThreads * (kTasksPerThread / 500));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "main-thread task: a failing task"));
}

TEST(MainThreadQueueStress, PostsAfterTheWorldEndsAreDroppedNotRun) {
    std::shared_ptr<MainThreadQueue> queue;
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    std::thread poster;
    {
        World world;
        queue = world.mainThreadQueue();
        poster = std::thread([&] {
            while (!stop) {
                if (!queue->Post([] {})) ++refused;
                std::this_thread::yield();
            }
        });
        for (int i = 0; i < 200; ++i) world.Step(1.0f / 60.0f);
    }
    // The world has gone; the poster keeps posting into the closed queue.
    while (refused < 100) std::this_thread::yield();
    stop = true;
    poster.join();
    EXPECT_TRUE(queue->closed());
    EXPECT_EQ(queue->PendingCount(), 0u);
}

}  // namespace
