// A replay gives the game the wall clock the recorded session read: what the game does by the clock (the main
// menu's sparkle, replayed every 4 s of wall-clock time) happens in the replay where it happened in the window,
// however fast or slow either machine ran.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/ReplayClock.h"
#include "platform/engine/Engine.h"
#include "platform/services/WallClock.h"
#include "services/ServicesTestSupport.h"

namespace {

using testsupport::TempFolder;

// A replay of `frames` frames of 1/60 s from `start`, with a "clock" line where the window noted its clock.
std::string Replay(app::ReplayClock::Micros start, int frames, int clockFrame, app::ReplayClock::Micros clock) {
    std::string text = "{\"frame\":1,\"screen\":[540,960]}\n{\"frame\":1,\"clock\":" + std::to_string(start) + "}\n";
    for (int f = 1; f <= frames; ++f) {
        if (f == clockFrame) text += "{\"frame\":" + std::to_string(f) + ",\"clock\":" + std::to_string(clock) + "}\n";
        text += "{\"frame\":" + std::to_string(f) + ",\"dt\":0.01666666753590107}\n";
    }
    return text;
}

TEST(ReplayClock, AReplayRunsByTheClockItRecordedNotByTheMachineReplayingIt) {
    TempFolder folder;
    testsupport::ScopedEnv device{"BRIMWALD_DEVICE_ID", "replay-clock-test"};
    constexpr app::ReplayClock::Micros k_Start = 1766000000000000;  // a December 2025 morning
    constexpr app::ReplayClock::Micros k_Second = 1000000;
    struct Case {
        const char* name;
        int clockFrame;                 // where the window noted its clock again
        app::ReplayClock::Micros clock;
        const char* sparkles;           // the menu's sparkle particles at the end
    };
    const std::vector<Case> cases = {
        // 60 frames of 1/60 s: one second, well before the 4 s interval, whatever the replaying clock says.
        {"a quick session", 0, 0, "0"},
        // The window stalled at frame 30 (its step capped, its clock 5 s on): the sparkle played then.
        {"a session that stalled", 30, k_Start + 5 * k_Second, "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / (std::string(c.name) + ".jsonl");
        std::ofstream(file) << Replay(k_Start, 60, c.clockFrame, c.clock);
        const auto data = folder / (std::string(c.name) + "-data");
        engine::Log::SetPrinting(false);
        testing::internal::CaptureStdout();
        const int code = app::RunCommand(app::ParseCommandLine(
            {"run", "MainMenu", "--input", file.string(), "--no-ads", "--data-dir", data.string(), "--print",
             "#sparkle/ParticleSystem.particleCount"}));
        const std::string out = testing::internal::GetCapturedStdout();
        engine::Log::SetPrinting(true);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out, std::string("#sparkle/ParticleSystem.particleCount = ") + c.sparkles + "\n");
    }
    // The run gives the clock back.
    const auto now = engine::WallClock::Now();
    EXPECT_GT(now, app::ReplayClock::ToTimePoint(k_Start + 3600 * k_Second));
}

TEST(ReplayClock, ItMovesOnByEachStepFromTheLastTimeSetAndIsWhatTheGameReads) {
    constexpr app::ReplayClock::Micros k_Start = 1766000000000000;
    {
        app::ReplayClock clock(k_Start);
        EXPECT_EQ(engine::WallClock::Now(), app::ReplayClock::ToTimePoint(k_Start));
        for (int i = 0; i < 60; ++i) clock.Advance(1.0f / 60.0f);
        EXPECT_NEAR(static_cast<double>(clock.Now() - k_Start), 1e6, 1.0);
        clock.Set(k_Start + 10);
        clock.Advance(0.25f);
        EXPECT_EQ(clock.Now(), k_Start + 10 + 250000);
        EXPECT_EQ(engine::WallClock::Now(), app::ReplayClock::ToTimePoint(clock.Now()));
    }
    EXPECT_GT(engine::WallClock::Now(), app::ReplayClock::ToTimePoint(k_Start + 3600LL * 1000000));
}

}  // namespace
