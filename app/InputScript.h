#pragma once
// The headless input script: JSON lines, each with "at" (unscaled seconds) or "frame", and one action.
#include <filesystem>
#include <string>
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

class InputScript {
public:
    // Parses and checks every line; throws engine::LoadError naming the file and line.
    static InputScript Load(const std::filesystem::path& file);
    static InputScript Parse(const std::string& name, const std::string& text);

    // Runs every line due before the next frame of `world`. Errors are logged and counted.
    void RunDue(engine::World& world);
    bool Finished() const { return m_next >= m_lines.size(); }
    // Failures of lines at run time (object missing, bad method, ...).
    int errors() const { return m_errors; }

private:
    void RunLine(engine::World& world, const ScriptLine& line);
    std::vector<ScriptLine> m_lines;
    std::size_t m_next = 0;
    int m_errors = 0;
    std::string m_name;
};

}  // namespace app
