#pragma once
// The ad layer's main-thread queue: ad-SDK callbacks from any thread queue their effects on the game (logging,
// rewards) with Execute, and the executor runs them on the main thread, in order, at its next frame step.
//
// Contract:
// - Execute and ExecuteLog may be called from any thread. One lock guards the queue and is held only to append
//   an entry or to swap the queue out; each entry runs outside it. An empty task is ignored.
// - The executor is disabled while idle. Execute wakes it through the engine's main-thread queue (a thread
//   other than the main one never touches an engine object), so it is enabled at the start of the next frame.
//   While enabled, its frame step runs entries until none is queued, so an entry queued by a running task runs
//   in the same frame; then it disables itself.
// - It must exist before any SDK can call back: Ensure() (main thread) creates it, persistent, when there is
//   none; the ad manager calls it when it is created, before it starts the SDKs. Entries queued before it exists
//   wait for it.
// - When the executor is destroyed (the end of the run) entries not yet run are dropped.
//
// Storage: a queued entry is a slot of a list whose slots are kept from frame to frame, each with its line
// buffer. ExecuteLog copies a log line into a slot's buffer, so an SDK callback that logs allocates nothing
// once the lists hold as many entries as are ever queued at once (they start with room for k_EntriesReserved).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"

namespace Adwick::Service {

namespace detail {
// A task, or (with no task) a line for the log.
struct ExecutorEntry {
    std::function<void()> task;
    std::string line;
};
// Entries [0, count) are queued; the slots after them keep their buffers for later entries.
struct ExecutorEntries {
    std::vector<ExecutorEntry> slots;
    std::size_t count = 0;
    ExecutorEntry& Append();
    void Reserve(std::size_t entries);
};
}  // namespace detail

class ThreadSaveExecutor : public engine::Component {
public:
    using Task = std::function<void()>;

    static ThreadSaveExecutor* Instance() { return s_Instance.get(); }
    // Main thread: the executor, created on a new persistent object "ThreadSaveExecutor" when there is none.
    static ThreadSaveExecutor& Ensure();
    static void Execute(Task task);
    // Queues an info line for the log, written on the main thread in its place among the queued tasks.
    static void ExecuteLog(std::string_view line);
    // Entries queued and not yet run (any thread).
    static std::size_t PendingCount();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    static constexpr std::size_t k_EntriesReserved = 16;

private:
    using Entry = detail::ExecutorEntry;
    using Entries = detail::ExecutorEntries;

    // Main thread, from the engine's queue: enables the executor so its next frame step drains the queue.
    static void Wake();
    // Queues through `fill(Entry&)` and wakes the executor; false when there is nothing to queue.
    template <typename Fill>
    static void Queue(Fill&& fill);

    inline static engine::Ref<ThreadSaveExecutor> s_Instance;  // main thread only
    inline static std::mutex s_Mutex;
    // Guarded by s_Mutex:
    inline static Entries s_Queued;
    inline static std::shared_ptr<engine::MainThreadQueue> s_Queue;  // the running world's
    inline static bool s_WakePosted = false;
    // Main thread only: the batch being run, swapped with s_Queued.
    inline static Entries s_Running;
};

}  // namespace Adwick::Service
