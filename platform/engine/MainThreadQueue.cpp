#include "platform/engine/MainThreadQueue.h"

namespace engine {

MainThreadQueue::MainThreadQueue() {
    m_pending.reserve(k_TasksReserved);
    m_running.reserve(k_TasksReserved);
}

bool MainThreadQueue::Post(Task task) {
    if (!task) return false;
    std::lock_guard lock(m_mutex);
    if (m_closed) return false;
    m_pending.push_back(std::move(task));
    return true;
}

std::size_t MainThreadQueue::Drain(const Runner& run) {
    if (m_draining) return 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty()) return 0;
        m_running.swap(m_pending);
    }
    std::size_t count = m_running.size();
    m_draining = true;
    try {
        for (const Task& task : m_running) run(task);
    } catch (...) {
        // The runner is meant to catch; if it does not, the rest of the batch is dropped, never run twice.
        m_running.clear();
        m_draining = false;
        throw;
    }
    m_draining = false;
    // Tasks are destroyed here, on the main thread, outside the lock; the emptied list keeps its capacity and is
    // swapped back in at the next drain, so a steady flow of tasks allocates only for the tasks themselves.
    m_running.clear();
    return count;
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

void MainThreadQueue::Close() {
    std::vector<Task> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        dropped.swap(m_pending);
    }
}

bool MainThreadQueue::closed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

}  // namespace engine
