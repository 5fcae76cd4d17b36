/*
 * Keeps a settable time that WallClock reads from construction until destruction, moved on by
 * frame steps.
 */
#include "app/ReplayClock.h"

#include <cmath>

#include "platform/services/WallClock.h"

namespace app {

ReplayClock::ReplayClock(Micros start) : m_base(start), m_now(std::make_shared<std::atomic<Micros>>(start)) {
    // The source holds its own share of the atomic, so a read does not depend on this object's
    // lifetime.
    engine::WallClock::SetSource([now = m_now] { return ToTimePoint(now->load()); });
}

ReplayClock::~ReplayClock() { engine::WallClock::Reset(); }

void ReplayClock::Set(Micros time) {
    m_base = time;
    m_elapsed = 0;
    m_now->store(time);
}

void ReplayClock::Advance(float dt) {
    // Steps are summed before rounding: sixty of 1/60 s give 1000000 microseconds, where rounding
    // each to 16667 would give 1000020.
    m_elapsed += static_cast<double>(dt);
    m_now->store(m_base + static_cast<Micros>(std::llround(m_elapsed * 1e6)));
}

ReplayClock::Micros ReplayClock::Now() const { return m_now->load(); }

ReplayClock::Micros ReplayClock::FromTimePoint(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point ReplayClock::ToTimePoint(Micros micros) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::microseconds(micros)));
}

}  // namespace app
