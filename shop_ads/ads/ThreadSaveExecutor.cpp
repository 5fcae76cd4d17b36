/*
 * Moves tasks and log lines from any thread to the main thread through two lists that trade
 * places. Execute and ExecuteLog append to s_Queued under s_Mutex, and the first entry after an
 * idle spell posts Wake, which enables the component. OnUpdate swaps the lists, runs the batch
 * outside the lock and repeats until nothing is queued. OnCreate stores the world's main-thread
 * queue and OnDestroy drops it; without one, entries only collect.
 */
#include "shop_ads/ads/ThreadSaveExecutor.h"

namespace Adwick::Service {

namespace {
constexpr std::size_t k_ExecutorLineReserved = 160;
}  // namespace

namespace detail {

ExecutorEntry& ExecutorEntries::Append() {
    // The list grows only when all its slots are taken: with 16 slots and count 2, the entry goes
    // into slot 2 and count becomes 3.
    if (count == slots.size()) slots.emplace_back().line.reserve(k_ExecutorLineReserved);
    return slots[count++];
}

void ExecutorEntries::Reserve(std::size_t entries) {
    if (slots.size() >= entries) return;
    slots.reserve(entries);
    while (slots.size() < entries) slots.emplace_back().line.reserve(k_ExecutorLineReserved);
}

}  // namespace detail

ThreadSaveExecutor& ThreadSaveExecutor::Ensure() {
    if (ThreadSaveExecutor* existing = Instance()) return *existing;
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.CreateObject("ThreadSaveExecutor");
    world.DontDestroyOnLoad(*object);
    return *object->AddComponent<ThreadSaveExecutor>();
}

template <typename Fill>
void ThreadSaveExecutor::Queue(Fill&& fill) {
    // Holding its own reference lets Post run after s_Mutex is released, and keeps the queue alive
    // even if OnDestroy resets s_Queue in between.
    std::shared_ptr<engine::MainThreadQueue> wakeThrough;
    {
        std::lock_guard lock(s_Mutex);
        fill(s_Queued.Append());
        // One wake serves a whole busy spell: the flag stays set until OnUpdate finds the queue
        // empty.
        if (!s_WakePosted && s_Queue) {
            s_WakePosted = true;
            wakeThrough = s_Queue;
        }
    }
    if (wakeThrough) wakeThrough->Post(&ThreadSaveExecutor::Wake);
}

void ThreadSaveExecutor::Execute(Task task) {
    if (!task) return;
    Queue([&](Entry& e) { e.task = std::move(task); });
}

void ThreadSaveExecutor::ExecuteLog(std::string_view line) {
    // Sets only the line. A reused slot's task is already empty because OnUpdate clears it, and an
    // entry without a task is logged.
    Queue([&](Entry& e) { e.line.assign(line); });
}

std::size_t ThreadSaveExecutor::PendingCount() {
    std::lock_guard lock(s_Mutex);
    return s_Queued.count;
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
    s_Running.Reserve(k_EntriesReserved);
    bool waiting = false;
    {
        std::lock_guard lock(s_Mutex);
        s_Queued.Reserve(k_EntriesReserved);
        s_Queue = world.mainThreadQueue();
        s_WakePosted = false;
        waiting = s_Queued.count > 0;
    }
    // Entries queued before the executor existed posted no wake, so it has to start enabled when
    // some are waiting.
    SetEnabled(waiting);
}

void ThreadSaveExecutor::OnUpdate() {
    if (s_Instance.get() != this) return;
    for (;;) {
        {
            std::lock_guard lock(s_Mutex);
            if (s_Queued.count == 0) {
                // Idle: the next Execute wakes the executor again.
                s_WakePosted = false;
                break;
            }
            // s_Running.count is 0 here, so the swap leaves s_Queued empty, with the old slots
            // ready for reuse.
            std::swap(s_Queued, s_Running);
        }
        // Entries queued meanwhile (by these tasks or other threads) go to the other list: the next turn.
        for (std::size_t i = 0; i < s_Running.count; ++i) {
            Entry& e = s_Running.slots[i];
            if (e.task) {
                engine::World::Current().Guard(this, "ThreadSaveExecutor task", e.task);
                e.task = nullptr;  // what the task holds is released now, on the main thread
            } else {
                engine::Log::Info(e.line);
            }
            if (s_Instance.get() != this) {
                // A task ended the run's executor: the rest of the batch is dropped with the queue.
                for (std::size_t j = i + 1; j < s_Running.count; ++j) s_Running.slots[j].task = nullptr;
                s_Running.count = 0;
                return;
            }
        }
        s_Running.count = 0;
    }
    // An entry queued after the empty check posts a new Wake. That runs on this same thread, so it
    // comes after this call and is not undone by it.
    SetEnabled(false);
}

void ThreadSaveExecutor::OnDestroy() {
    if (s_Instance.get() != this) return;
    s_Instance.Reset();
    // Declared before the lock, so it is destroyed after the unlock: releasing what a task holds
    // may run code that queues again, which would deadlock on s_Mutex.
    Entries dropped;
    std::lock_guard lock(s_Mutex);
    std::swap(dropped, s_Queued);
    s_Queue.reset();
    s_WakePosted = false;
}

BW_COMPONENT(ThreadSaveExecutor, "ThreadSaveExecutor") {}

}  // namespace Adwick::Service
