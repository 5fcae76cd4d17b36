#pragma once
// A multicast callback of a simulated SDK, safe to add to and raise from any thread: handlers run on the
// raising thread, outside the lock, in the order they were added.
#include <functional>
#include <mutex>
#include <vector>

namespace ads {

template <typename... Args>
class SdkEvent {
public:
    void Add(std::function<void(Args...)> handler) {
        if (!handler) return;
        std::lock_guard lock(m_mutex);
        m_handlers.push_back(std::move(handler));
    }
    void Clear() {
        std::vector<std::function<void(Args...)>> old;
        std::lock_guard lock(m_mutex);
        old.swap(m_handlers);
    }
    void Raise(Args... args) const {
        std::vector<std::function<void(Args...)>> handlers;
        {
            std::lock_guard lock(m_mutex);
            handlers = m_handlers;
        }
        for (auto& h : handlers) h(args...);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void(Args...)>> m_handlers;
};

}  // namespace ads
