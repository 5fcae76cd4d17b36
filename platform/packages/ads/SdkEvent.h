#pragma once
// A multicast callback of a simulated SDK, safe to add to and raise from any thread: handlers run on the
// raising thread, outside the lock, in the order they were added.
//
// The handler list is copied when a handler is added or the list cleared, never when it is raised: a raise
// takes the current list by its shared count, so raising allocates nothing and a handler added meanwhile
// waits for the next raise.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ads {

template <typename... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        if (!handler) return;
        std::shared_ptr<const Handlers> old;
        std::lock_guard lock(m_mutex);
        auto grown = std::make_shared<Handlers>();
        if (m_handlers) {
            grown->reserve(m_handlers->size() + 1);
            *grown = *m_handlers;
        }
        grown->push_back(std::move(handler));
        old = std::exchange(m_handlers, std::move(grown));
    }
    void Clear() {
        std::shared_ptr<const Handlers> old;
        std::lock_guard lock(m_mutex);
        old.swap(m_handlers);
    }
    void Raise(Args... args) const {
        std::shared_ptr<const Handlers> handlers;
        {
            std::lock_guard lock(m_mutex);
            handlers = m_handlers;
        }
        if (!handlers) return;
        for (const Handler& h : *handlers) h(args...);
    }

private:
    using Handlers = std::vector<Handler>;
    mutable std::mutex m_mutex;
    std::shared_ptr<const Handlers> m_handlers;  // replaced whole, never changed in place
};

}  // namespace ads
