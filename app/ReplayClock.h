#pragma once
// The wall clock the game reads while a window session is recorded or a replay runs, so that what the game does
// by the clock (an effect replayed every few seconds of wall-clock time, a reminder's due time) replays as it was
// recorded rather than by the replaying machine's clock and speed.
//
// While a ReplayClock lives, engine::WallClock reads it. It holds a time set at the start of a frame (`Set`, from
// a recorded "clock" line, or the window's own clock when the recording notes a new one) and moves on by each
// frame's step (`Advance`): the window and the replay do the same sums on the same recorded steps, so the game
// reads the same times in both. The window notes a new time only when its real clock has drifted from this by
// more than k_MaxDrift (a frame slower than the longest step, the system clock set), which keeps a replay short.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace app {

class ReplayClock {
public:
    // Microseconds since 1970-01-01 UTC: how a replay writes a time.
    using Micros = std::int64_t;
    static constexpr double k_MaxDrift = 0.1;  // seconds

    explicit ReplayClock(Micros start);
    ~ReplayClock();
    ReplayClock(const ReplayClock&) = delete;
    ReplayClock& operator=(const ReplayClock&) = delete;

    // The time the game reads from now on; later steps move it on from here.
    void Set(Micros time);
    // The next frame began `dt` seconds after this one.
    void Advance(float dt);
    Micros Now() const;

    static Micros FromTimePoint(std::chrono::system_clock::time_point t);
    static std::chrono::system_clock::time_point ToTimePoint(Micros micros);

private:
    Micros m_base = 0;      // the last time set
    double m_elapsed = 0;   // seconds of steps since
    std::shared_ptr<std::atomic<Micros>> m_now;  // what WallClock reads (any thread)
};

}  // namespace app
