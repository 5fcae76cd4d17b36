// The flight game's frame cost does not grow with the distance flown: the shipped Runner scene is flown by the
// drag pilot of `brimwald autoplay runner` (touch input only) for 100 km; the mean frame time and the heap
// allocations per frame are measured over a window after 1 km and again after 100 km. Segments recycle and
// enemies and coins come from pools, so both windows should cost the same and allocate nothing.
//
//   build/default/bench/runner_bench [KM]     (default 100; the first window is always at 1 km)
//
// The preference store is kept in memory for the run, so that each new best score does not measure the disk.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/autoplay/RunnerPilot.h"
#include "bench/support/AllocationCounter.h"
#include "platform/services/Preferences.h"
#include "runner/PlayerController.h"

namespace {

constexpr int k_WindowFrames = 6000;  // 100 s of flight at 60 frames per second

struct Window {
    double meanMicros = 0;
    double medianMicros = 0;  // steadier than the mean on a shared machine
    double allocationsPerFrame = 0;
    int framesWithAllocations = 0;
};

float DragonZ() {
    Skylane::PlayerController* dragon = Skylane::PlayerController::Instance();
    return dragon ? dragon->transform().position().z : -1;
}

// Flies on until the dragon is past `z`; false if it crashed.
bool FlyTo(app::GameSession& session, app::RunnerPilot& pilot, float z) {
    while (DragonZ() < z) {
        Skylane::PlayerController* dragon = Skylane::PlayerController::Instance();
        if (!dragon || dragon->crashed()) return false;
        pilot.Act();
        session.Step();
    }
    return true;
}

bool Measure(app::GameSession& session, app::RunnerPilot& pilot, Window& out) {
    std::vector<double> times(k_WindowFrames);
    double total = 0;
    long long allocations = 0;
    for (int f = 0; f < k_WindowFrames; ++f) {
        Skylane::PlayerController* dragon = Skylane::PlayerController::Instance();
        if (!dragon || dragon->crashed()) return false;
        pilot.Act();
        const long long before = bench::AllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        session.Step();
        const auto t1 = std::chrono::steady_clock::now();
        const long long made = bench::AllocationCount() - before;
        allocations += made;
        if (made > 0) ++out.framesWithAllocations;
        times[static_cast<std::size_t>(f)] = std::chrono::duration<double, std::micro>(t1 - t0).count();
        total += times[static_cast<std::size_t>(f)];
    }
    std::nth_element(times.begin(), times.begin() + k_WindowFrames / 2, times.end());
    out.medianMicros = times[k_WindowFrames / 2];
    out.meanMicros = total / k_WindowFrames;
    out.allocationsPerFrame = static_cast<double>(allocations) / k_WindowFrames;
    return true;
}

void Print(const char* label, float z, const Window& w) {
    std::printf("%-16s z=%9.0f  frame mean %6.2f us, median %6.2f us  allocations per frame %.4f (%d of %d frames)\n",
                label, z, w.meanMicros, w.medianMicros, w.allocationsPerFrame, w.framesWithAllocations, k_WindowFrames);
}

}  // namespace

int main(int argc, char** argv) {
    const double km = argc > 1 ? std::atof(argv[1]) : 100.0;
    if (!(km >= 2)) {
        std::fprintf(stderr, "usage: runner_bench [KM >= 2]\n");
        return 2;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brimwald_runner_bench";
    std::filesystem::remove_all(folder);
    app::SessionOptions options;
    options.scene = "Runner";
    options.dataDir = folder;
    app::GameSession session(options);
    engine::Preferences::UseMemory();
    app::RunnerPilot pilot;

    Window near, far;
    const float farZ = static_cast<float>(km * 1000.0);
    const bool ok = FlyTo(session, pilot, 1000) && Measure(session, pilot, near) && FlyTo(session, pilot, farZ) &&
                    Measure(session, pilot, far);
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::printf("runner_bench: the pilot crashed at z=%.0f\n", DragonZ());
        return 1;
    }
    Print("after 1 km", 1000, near);
    Print(("after " + std::to_string(static_cast<int>(km)) + " km").c_str(), farZ, far);
    std::printf("median frame time ratio far/near %.3f\n", far.medianMicros / near.medianMicros);
    return 0;
}
