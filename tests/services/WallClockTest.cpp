/*
 * Checks that the clock follows the system by default and an injected source until Reset. The
 * source is static state, so each test resets it.
 */
#include "platform/services/WallClock.h"

#include <gtest/gtest.h>

using engine::WallClock;
using namespace std::chrono_literals;

TEST(ApplicationWallClock, FollowsTheSystemClockByDefault) {
    WallClock::Reset();
    const auto before = std::chrono::system_clock::now();
    const auto now = WallClock::Now();
    const auto after = std::chrono::system_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(ApplicationWallClock, UsesAnInjectedSourceUntilReset) {
    const WallClock::TimePoint fixed{std::chrono::sys_days{std::chrono::year{2024} / 3 / 1}};
    WallClock::TimePoint t = fixed;
    // Captured by reference, so moving t forward below moves the clock without setting a new
    // source.
    WallClock::SetSource([&t] { return t; });
    EXPECT_EQ(WallClock::Now(), fixed);
    t += 24h + 1s;
    EXPECT_EQ(WallClock::Now(), fixed + 24h + 1s);
    WallClock::Reset();
    // The real time is more than a year past the fixed date, 1 March 2024, so this can't hold
    // while the injected source is in use.
    EXPECT_GT(WallClock::Now(), fixed + 24h * 365);
}
