/*
 * Serves the time from one replaceable function kept behind a mutex, with the system clock as
 * fallback.
 */
#include "platform/services/WallClock.h"

#include <mutex>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    WallClock::Source source;
};

ClockState& ClockStateOf() {
    static ClockState state;
    return state;
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
    Source source;
    {
        std::lock_guard lock(ClockStateOf().mutex);
        // Copied so that the source runs outside the lock: one that calls WallClock itself would
        // otherwise deadlock.
        source = ClockStateOf().source;
    }
    return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSource(Source source) {
    std::lock_guard lock(ClockStateOf().mutex);
    ClockStateOf().source = std::move(source);
}

void WallClock::Reset() { SetSource(nullptr); }

}  // namespace engine
