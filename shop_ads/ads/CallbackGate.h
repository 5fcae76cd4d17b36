#pragma once
// Lets ad-SDK threads call into a component that the main thread may destroy at any moment: a callback runs
// only while the gate is open, and closing it (when the component is destroyed) waits for a running callback
// to finish, so no callback ever touches a destroyed component. Its lock also guards the component's state
// that SDK threads change; it is recursive because callbacks call the component's own operations.
//
// Callbacks hold the gate through a shared pointer; nothing inside a callback may destroy the component.
#include <memory>
#include <mutex>

namespace Adwick::Adapters {

class CallbackGate {
public:
    // Runs fn under the lock if the gate is open; returns whether it ran.
    template <typename F>
    bool Run(F&& fn) {
        std::lock_guard lock(m_mutex);
        if (!m_open) return false;
        fn();
        return true;
    }
    // Locks the state the callbacks share (for the component's own operations).
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }
    void Close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }

private:
    std::recursive_mutex m_mutex;
    bool m_open = true;
};

}  // namespace Adwick::Adapters
