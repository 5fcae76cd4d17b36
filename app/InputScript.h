#pragma once
// The headless input script: JSON lines, each with "at" (unscaled seconds) or "frame", and one action. A replay
// (written by `play --record`) is an input script whose "dt" lines give each frame's time step and whose "clock"
// lines the wall clock the game read (see ReplayClock.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace app {

struct ScriptLine {
    int lineNumber = 0;
    bool byFrame = false;
    double at = 0;               // unscaled seconds since the run started
    std::uint64_t frame = 0;     // or the frame it runs before
    std::string action;          // the action key: call, set, click, ...
    engine::Json line;
};

class InputRecorder;

class InputScript {
public:
    // Parses and checks every line; throws engine::LoadError naming the file and line. A file that is not a
    // regular file or is larger than engine::k_MaxContentFileSize is refused unread.
    static InputScript Load(const std::filesystem::path& file);
    static InputScript Parse(const std::string& name, const std::string& text);

    // Runs every line due before the next frame of `world`. Errors are logged and counted.
    void RunDue(engine::World& world);
    bool Finished() const { return m_next >= m_lines.size(); }
    // Failures of lines at run time (object missing, bad method, ...).
    int errors() const { return m_errors; }

    // The time step a "dt" line gave the frame about to run (the last RunDue), once; empty when none did.
    std::optional<float> TakeStep();
    // The highest frame a "dt" line gives a step to (0 when there is none): how long a replay lasts.
    std::uint64_t LastStepFrame() const { return m_lastStepFrame; }
    // The screen a "screen" line of frame 1 sets: the size the replayed session started with.
    std::optional<std::pair<int, int>> StartScreen() const { return m_startScreen; }
    // The wall clock (microseconds since 1970, UTC) a "clock" line gave the frame about to run, once.
    std::optional<std::int64_t> TakeClock();
    // The clock a "clock" line of frame 1 gives: the time the replayed session started at (its game read it
    // from then on).
    std::optional<std::int64_t> StartClock() const { return m_startClock; }
    // Lines run from now on are also handed to `recorder` (a window session being recorded); null stops it.
    void SetRecorder(InputRecorder* recorder) { m_recorder = recorder; }
    // In the window: "dt", "screen" and "clock" lines are passed over, the window's own clocks and size hold.
    void FollowWindow() { m_followsWindow = true; }

private:
    void RunLine(engine::World& world, const ScriptLine& line);
    std::vector<ScriptLine> m_lines;
    std::size_t m_next = 0;
    int m_errors = 0;
    std::string m_name;
    std::optional<float> m_step;
    std::uint64_t m_lastStepFrame = 0;
    std::optional<std::pair<int, int>> m_startScreen;
    std::optional<std::int64_t> m_clock;
    std::optional<std::int64_t> m_startClock;
    InputRecorder* m_recorder = nullptr;
    bool m_followsWindow = false;
};

// Runs one line's action on `world` now (call, set, activate, deactivate, load, or an engine piece's action:
// touch, mouse, key, click, focus; not the replay's dt, screen and clock); throws with the reason when it fails.
void RunScriptAction(engine::World& world, const std::string& action, const engine::Json& line);

// The "screen" value [w, h] of a line as a size, or throws engine::EngineError.
std::pair<int, int> ReadScreenSize(const engine::Json& value);

}  // namespace app
