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
    std::lock_guard lock(s_Mutex);
    Tasks.push_back(std::move(task));
}

std::size_t ThreadSaveExecutor::PendingCount() {
    std::lock_guard lock(s_Mutex);
    return Tasks.size();
}

void ThreadSaveExecutor::OnCreate() {
    s_Instance = engine::Ref<ThreadSaveExecutor>(this);
    engine::World::Current().DontDestroyOnLoad(gameObject());
}

void ThreadSaveExecutor::OnUpdate() {
    if (s_Instance.get() == this) Drain();
}

std::size_t ThreadSaveExecutor::Drain() {
    std::size_t ran = 0;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(s_Mutex);
            if (Tasks.empty()) break;
            task = std::move(Tasks.front());
            Tasks.pop_front();
        }
        engine::World::Current().Guard(this, "ThreadSaveExecutor task", task);
        ++ran;
    }
    return ran;
}

void ThreadSaveExecutor::OnDestroy() {
    if (s_Instance.get() != this) return;
    s_Instance.Reset();
    std::deque<Task> dropped;
    std::lock_guard lock(s_Mutex);
    dropped.swap(Tasks);
}

BW_COMPONENT(ThreadSaveExecutor, "ThreadSaveExecutor") {}

}  // namespace Adwick::Service
