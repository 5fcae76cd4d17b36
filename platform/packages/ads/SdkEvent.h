#pragma once
// A multicast callback of a simulated SDK, safe to add to and raise from any thread: handlers run on the
// raising thread, outside the lock, in the order they were added.
//
// A raise runs the handlers the event had when it began: it copies them out under the lock (onto its own stack)
// and runs the copies, so a handler added meanwhile waits for the next raise and a Clear meanwhile does not pull
// a running handler away. Handlers are kept in fixed storage (engine::InlineFunction) in slots that belong to the
// event: adding, raising and clearing allocate nothing for the first k_KeptHandlers handlers (an event with more
// keeps the rest in a list, and its raises copy that list).
#include <array>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/InlineFunction.h"

namespace ads {

template <typename... Args>
class SdkEvent {
public:
    static constexpr std::size_t k_HandlerCapacity = 48;
    static constexpr std::size_t k_KeptHandlers = 4;
    using Handler = engine::InlineFunction<void(Args...), k_HandlerCapacity>;

    void Add(Handler handler) {
        if (!handler) return;
        std::lock_guard lock(m_mutex);
        if (m_count < k_KeptHandlers) m_kept[m_count] = std::move(handler);
        else m_more.push_back(std::move(handler));
        ++m_count;
    }
    void Clear() {
        // The handlers (and what they hold) are released outside the lock.
        std::array<Handler, k_KeptHandlers> kept;
        std::vector<Handler> more;
        {
            std::lock_guard lock(m_mutex);
            for (std::size_t i = 0; i < KeptCount(); ++i) kept[i] = std::move(m_kept[i]);
            more.swap(m_more);
            m_count = 0;
        }
    }
    void Raise(Args... args) const {
        std::array<Handler, k_KeptHandlers> kept;
        std::vector<Handler> more;
        std::size_t count = 0;
        {
            std::lock_guard lock(m_mutex);
            count = KeptCount();
            for (std::size_t i = 0; i < count; ++i) kept[i] = m_kept[i];
            if (!m_more.empty()) more = m_more;
        }
        for (std::size_t i = 0; i < count; ++i) kept[i](args...);
        for (const Handler& h : more) h(args...);
    }

private:
    std::size_t KeptCount() const { return m_count < k_KeptHandlers ? m_count : k_KeptHandlers; }

    mutable std::mutex m_mutex;
    // Guarded by m_mutex: the first handlers in their slots, the rest in order after them.
    std::array<Handler, k_KeptHandlers> m_kept;
    std::vector<Handler> m_more;
    std::size_t m_count = 0;
};

}  // namespace ads
