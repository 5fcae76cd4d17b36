#pragma once
// Timed routines: C++20 coroutines started on a component and advanced by the frame loop.
//
//   Routine Countdown() { for (int i = 3; i > 0; --i) { text->text = std::to_string(i); co_await Seconds(1); } }
//   StartRoutine(Countdown());
//
// A routine runs at once up to its first wait. Waits end in a later frame than the one they began in, except
// EndOfFrame, which ends at the end of the current frame. Seconds counts scaled time, so a time scale of 0
// holds it; RealSeconds counts unscaled time. Routines stop when their component is destroyed or its object is
// deactivated, or by StopRoutine/StopAllRoutines. Write routines as member functions: a lambda's captures die
// with the lambda object.
//
// Routine frames come from RoutineFrames, a free list per frame size: once a routine of a size has run and
// ended, starting another of that size takes its storage back instead of the heap.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Storage of routine frames, recycled per size class (multiples of 64 bytes up to 4 KiB; larger frames use the
// heap directly). Each thread keeps its own lists, so no lock is taken.
struct RoutineFrames {
    static void* Take(std::size_t bytes);
    static void Give(void* frame, std::size_t bytes) noexcept;
    // Makes this thread's lists hold at least `count` frames of every size class up to `upToBytes` (the world
    // does, so that the first routines of a scene take no heap in play).
    static void Keep(std::size_t count, std::size_t upToBytes);

    struct Counts {
        std::uint64_t fromHeap = 0;  // frames this thread took from the heap
        std::uint64_t reused = 0;    // frames this thread took from its free lists
        std::size_t kept = 0;        // frames on this thread's free lists now
    };
    static Counts ThisThread();
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> predicate;
        std::exception_ptr error;

        static void* operator new(std::size_t bytes) { return RoutineFrames::Take(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { RoutineFrames::Give(frame, bytes); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline detail::WaitAwaiter Seconds(double s) { return {WaitKind::Seconds, s, {}}; }
inline detail::WaitAwaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
