// A headless run is a pure function of scene, input script, seed and frame step: two runs hash the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/StateHash.h"
#include "support/TestWorld.h"

namespace {

std::uint64_t RunAndHash(const std::string& scene, const std::string& script, std::uint64_t seed, float seconds) {
    auto dir = std::filesystem::temp_directory_path() /
               ("brimwald-determinism-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    app::SessionOptions options;
    options.scene = scene;
    options.seed = seed;
    options.dataDir = dir;
    std::uint64_t hash = 0;
    {
        app::GameSession session(options);
        auto input = app::InputScript::Load(script);
        int frames = static_cast<int>(seconds / options.dt);
        for (int f = 0; f < frames; ++f) {
            input.RunDue(session.world());
            session.Step();
        }
        hash = app::StateHash(session.world());
    }
    std::filesystem::remove_all(dir);
    return hash;
}

TEST(DeterminismTest, SameInputsSameStateHash) {
    engine::Log::SetPrinting(false);
    // A short scripted flight through the first story level: steering, a fireball, a climb.
    const std::string script = testing_support::FixturePath("app/flight.jsonl");
    const std::string idle = testing_support::FixturePath("app/idle.jsonl");
    std::uint64_t first = RunAndHash("Level1", script, 7, 2.0f);
    std::uint64_t second = RunAndHash("Level1", script, 7, 2.0f);
    std::uint64_t untouched = RunAndHash("Level1", idle, 7, 2.0f);
    engine::Log::SetPrinting(true);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, untouched);  // the hash sees what the input changed
}

}  // namespace
