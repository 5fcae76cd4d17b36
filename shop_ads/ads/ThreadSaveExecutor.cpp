#include "shop_ads/ads/ThreadSaveExecutor.h"

namespace Adwick::Service {

ThreadSaveExecutor& ThreadSaveExecutor::Ensure() {
    if (ThreadSaveExecutor* existing = Instance()) return *existing;
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.CreateObject("ThreadSaveExecutor");
    world.DontDestroyOnLoad(*object);
    return *object->AddComponent<ThreadSaveExecutor>();
}

void ThreadSaveExecutor::Execute(Task task) {
    if (!task) return;
    std::shared_ptr<engine::MainThreadQueue> wakeThrough;
    {
        std::lock_guard lock(s_Mutex);
        Tasks.push_back(std::move(task));
        if (!s_WakePosted && s_Queue) {
            s_WakePosted = true;
            wakeThrough = s_Queue;
        }
    }
    if (wakeThrough) wakeThrough->Post(&ThreadSaveExecutor::Wake);
}

std::size_t ThreadSaveExecutor::PendingCount() {
    std::lock_guard lock(s_Mutex);
    return Tasks.size();
}

void ThreadSaveExecutor::Wake() {
    if (ThreadSaveExecutor* executor = Instance()) executor->SetEnabled(true);
}

void ThreadSaveExecutor::OnCreate() {
    engine::World& world = engine::World::Current();
    if (s_Instance && s_Instance.get() != this) {
        world.Destroy(this);  // one executor per run
        return;
    }
    s_Instance = engine::Ref<ThreadSaveExecutor>(this);
    world.DontDestroyOnLoad(gameObject());
    bool waiting = false;
    {
        std::lock_guard lock(s_Mutex);
        s_Queue = world.mainThreadQueue();
        s_WakePosted = false;
        waiting = !Tasks.empty();
    }
    SetEnabled(waiting);
}

void ThreadSaveExecutor::OnUpdate() {
    if (s_Instance.get() != this) return;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(s_Mutex);
            if (Tasks.empty()) {
                // Idle: the next Execute wakes the executor again.
                s_WakePosted = false;
                break;
            }
            task = std::move(Tasks.front());
            Tasks.pop_front();
        }
        engine::World::Current().Guard(this, "ThreadSaveExecutor task", task);
    }
    SetEnabled(false);
}

void ThreadSaveExecutor::OnDestroy() {
    if (s_Instance.get() != this) return;
    s_Instance.Reset();
    std::deque<Task> dropped;
    std::lock_guard lock(s_Mutex);
    dropped.swap(Tasks);
    s_Queue.reset();
    s_WakePosted = false;
}

BW_COMPONENT(ThreadSaveExecutor, "ThreadSaveExecutor") {}

}  // namespace Adwick::Service
