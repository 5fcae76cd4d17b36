// Frame cost of the shipped scenes as `brimwald run SCENE` plays them headless, and heap allocations of the
// frames of the game's bots.
//   bench/scene_bench [--seconds S] [--warm S] [SCENE ...]
//     For each scene named (every shipped scene if none): the mean time of a frame, the heap allocations of warm
//     frames (after the first --warm seconds), the slowest warm frame, and the frame that opens the scene from
//     the game's first scene (loading, creation and start hooks, and what the first frame writes).
//   bench/scene_bench --bot MODE [--warm S]
//     Lets the `brimwald autoplay MODE` bot play (every mode if MODE is "all") and counts the allocations of each
//     of its frames that is warm (at least --warm seconds after the scene it runs in was loaded), apart from the
//     frames that write the save; it lists the first frames that allocated.
//     SCENE_BENCH_TRACE=1 stops a debugger's breakpoint on bench::AllocationTraced at each warm-frame
//     allocation; SCENE_BENCH_TRACE=stacks writes each one's return addresses to standard error instead.
// Runs in a fresh temporary data folder, so it never touches a player's save or preferences.
#include <execinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "bench/support/AllocationCounter.h"
#include "platform/engine/Log.h"

namespace {

struct SceneFigures {
    long long frames = 0;
    double meanMicros = 0;
    double allocationsPerWarmFrame = 0;
    long long warmFramesThatAllocated = 0;
    double slowestWarmMillis = 0;
    double openMillis = 0;
};

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The frame that opens `scene` from the game's first scene, as a player's tap on a menu does: a session on the
// first scene, a few frames there, then the scene load and the frame that makes it live.
double OpenMillis(const std::string& scene, const std::filesystem::path& data) {
    app::SessionOptions options;
    options.dataDir = data;
    app::GameSession session(options);
    for (int i = 0; i < 10; ++i) session.Step();
    session.world().LoadScene(scene);
    const auto start = Clock::now();
    session.Step();
    return MillisSince(start);
}

SceneFigures Measure(const std::string& scene, double seconds, double warmSeconds, const std::filesystem::path& data) {
    SceneFigures f;
    std::filesystem::remove_all(data);
    f.openMillis = OpenMillis(scene, data);
    std::filesystem::remove_all(data);
    app::SessionOptions options;
    options.scene = scene;
    options.dataDir = data;
    app::GameSession session(options);
    engine::World& world = session.world();
    const float dt = options.dt;
    const long long frames = static_cast<long long>(seconds / dt);
    const long long warmFrom = static_cast<long long>(warmSeconds / dt);
    long long warmAllocations = 0;
    double total = 0;
    for (long long i = 0; i < frames && !session.QuitRequested(); ++i) {
        const long long before = bench::AllocationCount();
        const auto start = Clock::now();
        world.Step(dt);
        const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        total += micros;
        const long long made = bench::AllocationCount() - before;
        if (i + 1 == warmFrom && std::getenv("SCENE_BENCH_TRACE")) bench::TraceAllocations(true);
        if (i >= warmFrom) {
            warmAllocations += made;
            if (made) ++f.warmFramesThatAllocated;
            f.slowestWarmMillis = std::max(f.slowestWarmMillis, micros / 1000);
        }
        ++f.frames;
    }
    bench::TraceAllocations(false);
    f.meanMicros = f.frames ? total / static_cast<double>(f.frames) : 0;
    const long long warmFrames = std::max(0LL, f.frames - warmFrom);
    f.allocationsPerWarmFrame = warmFrames ? static_cast<double>(warmAllocations) / static_cast<double>(warmFrames) : 0;
    return f;
}

// ---- bots ----

// SCENE_BENCH_TRACE=stacks: each traced allocation writes "alloc" and its return addresses (hexadecimal, as
// loaded) to standard error, without allocating, for addr2line to name afterwards (run the bench under
// `setarch -R` so the addresses are the same in every run).
void WriteAllocationStack() {
    thread_local bool inside = false;
    if (inside) return;
    inside = true;
    void* frames[28];
    const int n = ::backtrace(frames, 28);
    char line[28 * 19 + 16];
    std::size_t used = 0;
    auto put = [&](const char* text) {
        while (*text && used < sizeof line - 1) line[used++] = *text++;
    };
    put("alloc");
    for (int i = 2; i < n; ++i) {  // the hook and the counter first
        char hex[20];
        std::snprintf(hex, sizeof hex, " %lx", reinterpret_cast<unsigned long>(frames[i]));
        put(hex);
    }
    put("\n");
    [[maybe_unused]] const auto written = ::write(2, line, used);
    inside = false;
}

bool TracingStacks() {
    const char* trace = std::getenv("SCENE_BENCH_TRACE");
    return trace && std::string_view(trace) == "stacks";
}

// What a bot's frames allocated. Two systems bracket every frame of every world: the first system's before-frame
// step opens it and the last system's end-of-frame step closes it, so the bot's own work between frames is not
// counted.
struct BotFrames {
    bool on = false;
    std::filesystem::path data;
    double warmSeconds = 2;
    long long allocationsAtOpen = 0;
    std::string saveAtOpen;
    const engine::World* world = nullptr;  // the world whose scene was last loaded (a bot may start several)
    double sceneLoadedAt = 0;
    long long frames = 0, warmFrames = 0, saveFrames = 0, framesThatAllocated = 0, allocations = 0;
    std::vector<std::string> firstAllocating;
};
BotFrames s_bot;

// The save files of the data folder (everything but the preference store), as name, size and time written.
std::string SaveState() {
    std::string state;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(s_bot.data, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite3", 0) == 0) continue;
        struct stat st {};
        if (::stat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        state += name + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                 std::to_string(st.st_mtim.tv_nsec) + "\n";
    }
    return state;
}

// Seconds since the scene of `world` was loaded (since the world began, for a world not seen before).
double SceneSeconds(engine::World& world) {
    if (s_bot.world != &world) {
        s_bot.world = &world;
        s_bot.sceneLoadedAt = 0;
    }
    return world.time().unscaledTime - s_bot.sceneLoadedAt;
}

class BotFrameOpen : public engine::WorldSystem {
public:
    explicit BotFrameOpen(engine::World& world) : m_world(world) {}
    void BeforeFrame() override {
        if (!s_bot.on) return;
        s_bot.saveAtOpen = SaveState();
        s_bot.allocationsAtOpen = bench::AllocationCount();
        // SCENE_BENCH_TRACE: a debugger's breakpoint on bench::AllocationTraced stops in warm frames only; each
        // warm frame is named on standard error first, so a backtrace can be told to its frame.
        if (std::getenv("SCENE_BENCH_TRACE")) {
            const bool warm = SceneSeconds(m_world) >= s_bot.warmSeconds;
            if (warm)
                std::fprintf(stderr, "scene_bench: %s frame %llu\n", m_world.ActiveSceneName().c_str(),
                             static_cast<unsigned long long>(m_world.time().frameCount));
            bench::TraceAllocations(warm);
        }
    }

private:
    engine::World& m_world;
};
BW_WORLD_SYSTEM(BotFrameOpen, INT_MIN);

class BotFrameClose : public engine::WorldSystem {
public:
    explicit BotFrameClose(engine::World& world) : m_world(world) {}
    void SceneLoaded(engine::Scene&) override {
        // A frame that loads a scene is not warm: the trace stops here (the frame's earlier steps were traced).
        if (std::getenv("SCENE_BENCH_TRACE") && s_bot.on) {
            bench::TraceAllocations(false);
            std::fprintf(stderr, "scene_bench: that frame loaded a scene\n");
        }
        SceneSeconds(m_world);
        s_bot.sceneLoadedAt = m_world.time().unscaledTime;
    }
    void EndFrame() override {
        if (!s_bot.on) return;
        const long long made = bench::AllocationCount() - s_bot.allocationsAtOpen;
        bench::TraceAllocations(false);
        ++s_bot.frames;
        if (SceneSeconds(m_world) < s_bot.warmSeconds) return;
        if (SaveState() != s_bot.saveAtOpen) {
            ++s_bot.saveFrames;
            if (std::getenv("SCENE_BENCH_TRACE")) std::fprintf(stderr, "scene_bench: that frame wrote the save\n");
            return;
        }
        ++s_bot.warmFrames;
        if (!made) return;
        ++s_bot.framesThatAllocated;
        s_bot.allocations += made;
        if (std::getenv("SCENE_BENCH_TRACE")) std::fprintf(stderr, "scene_bench: that frame counted %lld\n", made);
        if (s_bot.firstAllocating.size() < 8)
            s_bot.firstAllocating.push_back(m_world.ActiveSceneName() + " frame " +
                                            std::to_string(m_world.time().frameCount) + ": " + std::to_string(made));
    }

private:
    engine::World& m_world;
};
BW_WORLD_SYSTEM(BotFrameClose, INT_MAX);

int RunBots(const std::string& which, double warm, const std::filesystem::path& data) {
    std::printf("%-10s %5s %9s %11s %11s %16s %12s\n", "bot", "exit", "frames", "warm frames", "save frames",
                "allocating warm", "allocations");
    int status = 0;
    bool found = false;
    for (const app::AutoplayMode& mode : app::AutoplayModes()) {
        if (which != "all" && mode.name != which) continue;
        found = true;
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        s_bot = BotFrames{};
        s_bot.data = data;
        s_bot.warmSeconds = warm;
        app::SessionOptions base;
        base.dataDir = data;
        std::ostringstream account;
        s_bot.on = true;
        int code = 1;
        try {
            code = mode.run(base, account);
        } catch (const std::exception& e) {
            std::printf("%-10s failed: %s\n", mode.name.c_str(), e.what());
        }
        s_bot.on = false;
        std::printf("%-10s %5d %9lld %11lld %11lld %16lld %12lld\n", mode.name.c_str(), code, s_bot.frames,
                    s_bot.warmFrames, s_bot.saveFrames, s_bot.framesThatAllocated, s_bot.allocations);
        for (const std::string& line : s_bot.firstAllocating) std::printf("           %s\n", line.c_str());
        std::fflush(stdout);
        if (code != 0) status = 1;
    }
    if (!found) {
        std::fprintf(stderr, "scene_bench: no bot '%s'\n", which.c_str());
        return 2;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60, warm = 2;
    std::vector<std::string> scenes;
    std::string bot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--seconds" || a == "--warm") && i + 1 < argc) {
            (a == "--seconds" ? seconds : warm) = std::atof(argv[++i]);
        } else if (a == "--bot" && i + 1 < argc) {
            bot = argv[++i];
        } else if (a == "--help" || a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: scene_bench [--seconds S] [--warm S] [SCENE ...]\n"
                                 "       scene_bench --bot MODE|all [--warm S]\n");
            return a == "--help" ? 0 : 2;
        } else {
            scenes.push_back(a);
        }
    }
    if (seconds <= 0 || warm < 0) {
        std::fprintf(stderr, "scene_bench: --seconds must be > 0 and --warm >= 0\n");
        return 2;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::SetPrinting(false);
    auto data = std::filesystem::temp_directory_path() / ("brimwald-scene-bench-" + std::to_string(::getpid()));
    if (TracingStacks()) {
        void* warm[2];
        ::backtrace(warm, 2);  // the unwinder loads (and allocates) here, not inside operator new
        bench::SetAllocationTraceHook(&WriteAllocationStack);
    }
    if (!bot.empty()) {
        const int status = RunBots(bot, warm, data);
        std::filesystem::remove_all(data);
        return status;
    }
    if (scenes.empty()) {
        for (const auto& e : std::filesystem::directory_iterator(app::GameSession::GameDataFolder() / "scenes"))
            if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
        std::sort(scenes.begin(), scenes.end());
    }
    std::printf("%-16s %9s %10s %17s %14s %13s %9s\n", "scene", "frames", "us/frame", "allocs/warm frame",
                "frames alloc.", "slowest ms", "open ms");
    int status = 0;
    for (const std::string& scene : scenes) {
        try {
            SceneFigures f = Measure(scene, seconds, warm, data);
            std::printf("%-16s %9lld %10.2f %17.3f %14lld %13.3f %9.2f\n", scene.c_str(), f.frames, f.meanMicros,
                        f.allocationsPerWarmFrame, f.warmFramesThatAllocated, f.slowestWarmMillis, f.openMillis);
        } catch (const std::exception& e) {
            std::printf("%-16s failed: %s\n", scene.c_str(), e.what());
            status = 1;
        }
        std::fflush(stdout);
    }
    std::filesystem::remove_all(data);
    return status;
}
