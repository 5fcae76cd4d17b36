// The preference store's cost to a frame.
//
//   BM_ShopFirstFrame      the first frame of the shipped Shop scene on a fresh store: the shop seeds 62 keys,
//                          and the frame's one commit writes them (goal: under 10 ms)
//   BM_FrameWithOneWrite   a frame that changes one key (a tutorial step): one commit at its end
//   BM_FrameWithoutWrites  a frame that changes nothing: no commit at all
//
// The commit's sync dominates and depends on the disk; compare runs on one machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/Preferences.h"

namespace {

std::filesystem::path BenchFolder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/brimwald-prefs-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        ::setenv("BRIMWALD_DEVICE_ID", "prefs-bench", 1);
        engine::Application::SetDataFolder(pattern);
        return std::filesystem::path(pattern);
    }();
    // Registered once the folder exists, so it runs before the folder's name is destroyed.
    static const bool removed = [] {
        std::atexit([] {
            engine::Preferences::UseMemory();
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)removed;
    return folder;
}

void FreshStore() {
    engine::Preferences::UseMemory();
    std::error_code ec;
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", "save"})
        std::filesystem::remove(BenchFolder() / name, ec);
    engine::Preferences::Open(BenchFolder() / "prefs.sqlite3");
}

void BM_ShopFirstFrame(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    for (auto _ : state) {
        state.PauseTiming();
        FreshStore();
        auto world = std::make_unique<engine::World>();
        world->CreatePersistentFromTemplate("core/game_manager");
        world->LoadSceneNow("Shop");
        state.ResumeTiming();
        world->Step(1.0f / 60.0f);
        state.PauseTiming();
        if (engine::Preferences::GetInt("FirstOpen") != 1) state.SkipWithError("the shop did not seed its prices");
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FrameWithOneWrite(benchmark::State& state) {
    FreshStore();
    engine::World world;
    int step = 0;
    for (auto _ : state) {
        engine::Preferences::SetInt("TUTORIAL_STEP_SAVE_KEY", ++step);
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameWithOneWrite)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutWrites(benchmark::State& state) {
    FreshStore();
    engine::World world;
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithoutWrites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
