// Frame cost of the shipped scenes as `brimwald run SCENE` plays them headless: the mean time of a frame and the
// heap allocations of warm frames (after the first seconds), for each scene named (every shipped scene if none).
//   bench/scene_bench [--seconds S] [--warm S] [SCENE ...]
// Runs in a fresh temporary data folder, so it never touches a player's save or preferences.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "bench/support/AllocationCounter.h"
#include "platform/engine/Log.h"

namespace {

struct SceneFigures {
    long long frames = 0;
    double meanMicros = 0;
    double allocationsPerWarmFrame = 0;
    long long warmFramesThatAllocated = 0;
};

SceneFigures Measure(const std::string& scene, double seconds, double warmSeconds, const std::filesystem::path& data) {
    app::SessionOptions options;
    options.scene = scene;
    options.dataDir = data;
    app::GameSession session(options);
    engine::World& world = session.world();
    const float dt = options.dt;
    const long long frames = static_cast<long long>(seconds / dt);
    const long long warmFrom = static_cast<long long>(warmSeconds / dt);
    SceneFigures f;
    long long warmAllocations = 0;
    double total = 0;
    for (long long i = 0; i < frames && !session.QuitRequested(); ++i) {
        const long long before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        world.Step(dt);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const long long made = bench::AllocationCount() - before;
        if (i + 1 == warmFrom && std::getenv("SCENE_BENCH_TRACE")) bench::TraceAllocations(true);
        if (i >= warmFrom) {
            warmAllocations += made;
            if (made) ++f.warmFramesThatAllocated;
        }
        ++f.frames;
    }
    f.meanMicros = f.frames ? total / static_cast<double>(f.frames) : 0;
    const long long warmFrames = std::max(0LL, f.frames - warmFrom);
    f.allocationsPerWarmFrame = warmFrames ? static_cast<double>(warmAllocations) / static_cast<double>(warmFrames) : 0;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60, warm = 2;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--seconds" || a == "--warm") && i + 1 < argc) {
            (a == "--seconds" ? seconds : warm) = std::atof(argv[++i]);
        } else if (a == "--help" || a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: scene_bench [--seconds S] [--warm S] [SCENE ...]\n");
            return a == "--help" ? 0 : 2;
        } else {
            scenes.push_back(a);
        }
    }
    if (seconds <= 0 || warm < 0) {
        std::fprintf(stderr, "scene_bench: --seconds must be > 0 and --warm >= 0\n");
        return 2;
    }
    if (scenes.empty()) {
        for (const auto& e : std::filesystem::directory_iterator(app::GameSession::GameDataFolder() / "scenes"))
            if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
        std::sort(scenes.begin(), scenes.end());
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::SetPrinting(false);
    auto data = std::filesystem::temp_directory_path() / ("brimwald-scene-bench-" + std::to_string(::getpid()));
    std::printf("%-16s %9s %12s %16s %14s\n", "scene", "frames", "us/frame", "allocs/warm frame", "frames alloc.");
    int status = 0;
    for (const std::string& scene : scenes) {
        std::filesystem::remove_all(data);
        try {
            SceneFigures f = Measure(scene, seconds, warm, data);
            std::printf("%-16s %9lld %12.2f %16.3f %14lld\n", scene.c_str(), f.frames, f.meanMicros,
                        f.allocationsPerWarmFrame, f.warmFramesThatAllocated);
        } catch (const std::exception& e) {
            std::printf("%-16s failed: %s\n", scene.c_str(), e.what());
            status = 1;
        }
        std::fflush(stdout);
    }
    std::filesystem::remove_all(data);
    return status;
}
