#pragma once
// Tasks posted from any thread and run on the main thread, once per frame, by the world that owns the queue.
//
// The world drains its queue at the start of every frame, before a requested scene load (World.h, step 0):
// tasks run in the order they were posted, each inside the same guard as a hook (an exception is logged as an
// error and the next task runs). A task posted while the queue drains (by a task or by another thread) runs at
// the next frame's drain, so a task that posts itself never stalls a frame.
//
// Threads: `Post`, `Close`, `closed` and `PendingCount` may be called from any thread; `Drain` only from the main
// thread. One mutex guards the pending list and is held only to append a task or swap the list out; tasks run
// outside it. Other threads keep the queue through the shared pointer `World::mainThreadQueue()` hands out (take it
// on the main thread, e.g. in a component's OnCreate): once the world is gone the queue is closed and a post is
// dropped (Post returns false) instead of touching a destroyed world.
//
// Storage: a task lives in the list's own slots (an InlineFunction of k_TaskCapacity bytes; a larger callable does
// not compile), so posting allocates nothing while the lists have room; they start with room for k_TasksReserved.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/InlineFunction.h"

namespace engine {

class MainThreadQueue {
public:
    MainThreadQueue();
    static constexpr std::size_t k_TaskCapacity = 128;
    static constexpr std::size_t k_TasksReserved = 64;
    using Task = InlineFunction<void(), k_TaskCapacity>;
    // Runs one task on the main thread, catching what it throws (the world passes its hook guard).
    using Runner = std::function<void(const Task&)>;

    // Queues `task` for the main thread. An empty task is ignored. False if the task was not queued (empty, or
    // the queue is closed because its world has ended).
    bool Post(Task task);

    // Main thread: runs, through `run`, every task posted before the call; returns how many ran. A drain started
    // from inside a task does nothing (returns 0).
    std::size_t Drain(const Runner& run);

    // Tasks posted and not yet run.
    std::size_t PendingCount() const;

    // Drops every pending task and refuses later posts (the world calls it when it ends).
    void Close();
    bool closed() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Task> m_pending;  // guarded by m_mutex
    std::vector<Task> m_running;  // main thread only: the batch being run, kept to reuse its capacity
    bool m_closed = false;        // guarded by m_mutex
    bool m_draining = false;      // main thread only
};

}  // namespace engine
