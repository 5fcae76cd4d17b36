#pragma once
// The wall clock (calendar time), injectable for tests. Frame time lives in the engine's Time.
#include <chrono>
#include <functional>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    // The current time: the installed source's, else the system clock's.
    static TimePoint Now();
    // Installs a source (tests: a fixed or stepping time). An empty function restores the system clock.
    static void SetSource(Source source);
    // Back to the system clock.
    static void Reset();
};

}  // namespace engine
