#pragma once
// The ad layer's main-thread queue: ad-SDK callbacks from any thread queue their effects on the game (logging,
// rewards) with Execute, and the executor runs them on the main thread, in order, at its next frame step.
//
// Contract:
// - Execute may be called from any thread. One lock guards Tasks and is held only to append or take a task;
//   each task runs outside it. An empty task is ignored.
// - The executor is disabled while idle. Execute wakes it through the engine's main-thread queue (a thread
//   other than the main one never touches an engine object), so it is enabled at the start of the next frame.
//   While enabled, its frame step runs tasks until Tasks is empty, so a task queued by a running task runs in
//   the same frame; then it disables itself.
// - It must exist before any SDK can call back: Ensure() (main thread) creates it, persistent, when there is
//   none; the ad manager calls it when it is created, before it starts the SDKs. Tasks queued before it exists
//   wait for it.
// - When the executor is destroyed (the end of the run) tasks not yet run are dropped.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"

namespace Adwick::Service {

class ThreadSaveExecutor : public engine::Component {
public:
    using Task = std::function<void()>;

    static ThreadSaveExecutor* Instance() { return s_Instance.get(); }
    // Main thread: the executor, created on a new persistent object "ThreadSaveExecutor" when there is none.
    static ThreadSaveExecutor& Ensure();
    static void Execute(Task task);
    // Tasks queued and not yet run (any thread).
    static std::size_t PendingCount();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Main thread, from the engine's queue: enables the executor so its next frame step drains Tasks.
    static void Wake();

    inline static engine::Ref<ThreadSaveExecutor> s_Instance;  // main thread only
    inline static std::mutex s_Mutex;
    // Guarded by s_Mutex:
    inline static std::deque<Task> Tasks;
    inline static std::shared_ptr<engine::MainThreadQueue> s_Queue;  // the running world's
    inline static bool s_WakePosted = false;
};

}  // namespace Adwick::Service
