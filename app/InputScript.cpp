/*
 * Turns a text of JSON lines into checked ScriptLine records, then feeds them to a World frame by
 * frame. Load reads a file and hands its text to Parse, which refuses the whole script at the
 * first bad line. Before each frame RunDue passes the due lines to RunLine, which sends ordinary
 * actions on to RunScriptAction, while "dt" and "clock" values wait in m_step and m_clock until
 * TakeStep and TakeClock collect them. A line that fails at run time is logged and counted, and
 * the script goes on.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "app/InputRecorder.h"
#include "platform/engine/JsonInput.h"
#include "platform/engine/ScriptActions.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/Screen.h"

namespace app {
namespace {

// Actions the runner itself handles; the others are registered by engine pieces (touch, mouse, key, click).
// "dt", "screen" and "clock" are the replay's: the frame's time step, the size of the screen, the wall clock.
const std::set<std::string> k_CoreActions = {"call", "set", "activate", "deactivate", "load", "dt", "screen", "clock"};

// The keys a line of a core action may have besides the action and its timing.
const std::vector<std::string>& CoreActionOtherKeys(const std::string& action) {
    static const std::vector<std::string> call = {"method", "arg"}, set = {"value"}, none;
    if (action == "call") return call;
    if (action == "set") return set;
    return none;
}

// The longest frame a replay may step: the window never steps more than a quarter of a second.
constexpr double k_MaxReplayStep = 1.0;

engine::Object& Resolve(engine::World& world, const std::string& reference) {
    engine::WorldReadContext ctx(world);
    engine::Object* o = ctx.ResolveObject(reference);
    if (!o) throw engine::EngineError("nothing found for '" + reference + "'");
    return *o;
}

// A reference that resolves to something other than a GameObject, such as a component, is refused
// by the cast. The string check matters for callers of RunScriptAction whose JSON did not come
// through Parse.
engine::GameObject& ResolveObject(engine::World& world, const engine::Json& ref) {
    if (!ref.is_string()) throw engine::EngineError("expected an object reference \"#id\"");
    auto* go = dynamic_cast<engine::GameObject*>(&Resolve(world, ref.get<std::string>()));
    if (!go) throw engine::EngineError("'" + ref.get<std::string>() + "' is not an object");
    return *go;
}

}  // namespace

// Parse uses this to check a line, and RunLine to read it again. [1280, 720] passes; [1280.0, 720]
// does not, because a JSON number with a decimal point is not an integer. The range is checked on
// 64 bits, before the narrowing to int.
std::pair<int, int> ReadScreenSize(const engine::Json& v) {
    auto side = [](const engine::Json& n) {
        return n.is_number_integer() && n.get<std::int64_t>() >= 1 && n.get<std::int64_t>() <= 16384;
    };
    if (!v.is_array() || v.size() != 2 || !side(v[0]) || !side(v[1]))
        throw engine::EngineError("\"screen\" must be [width, height] in pixels, each from 1 to 16384, got " +
                                  engine::DescribeJsonValue(v));
    return {v[0].get<int>(), v[1].get<int>()};
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    // The same checks as a content file: a regular file (a FIFO would block), at most k_MaxContentFileSize bytes.
    std::string text;
    try {
        text = engine::ReadContentFile(file);
    } catch (const engine::LoadError& e) {
        throw engine::LoadError(std::string("input script ") + e.what());
    }
    return Parse(file.string(), text);
}

InputScript InputScript::Parse(const std::string& name, const std::string& text) {
    InputScript script;
    script.m_name = name;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank lines are skipped, so messages give the line's place in the file.
        // Counting from 1 also leaves negative numbers free for RunDue to mark lines that have
        // run.
        ++number;
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string where = name + ":" + std::to_string(number) + ": ";
        ScriptLine line;
        line.lineNumber = number;
        try {
            line.line = engine::ParseJsonInput(raw);
        } catch (const engine::JsonInputError& e) {
            throw engine::LoadError(where + "bad JSON: " + e.what());
        }
        const engine::Json& j = line.line;
        if (!j.is_object()) throw engine::LoadError(where + "each line must be a JSON object");
        // Equal means that both are there or neither is. Past this check, the lookups below use a
        // key that exists, which the const operator[] requires.
        if (j.contains("at") == j.contains("frame"))
            throw engine::LoadError(where + "each line needs exactly one of \"at\" or \"frame\"");
        if (j.contains("at")) {
            if (!j["at"].is_number() || j["at"].get<double>() < 0)
                throw engine::LoadError(where + "\"at\" must be a number of seconds >= 0");
            line.at = j["at"].get<double>();
        } else {
            // The parser stores only whole numbers without a minus sign as unsigned, so -1 and 2.0
            // fail here before they are converted.
            if (!j["frame"].is_number_unsigned() || j["frame"].get<std::uint64_t>() < 1)
                throw engine::LoadError(where + "\"frame\" must be a frame number >= 1");
            line.byFrame = true;
            line.frame = j["frame"].get<std::uint64_t>();
        }
        std::vector<std::string> actions;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "at" || key == "frame") continue;
            if (k_CoreActions.count(key) || engine::FindScriptAction(key)) actions.push_back(key);
        }
        if (actions.size() != 1) {
            // This list is written out apart from k_CoreActions, so a new core action has to be
            // added to both.
            std::string known = "call, set, activate, deactivate, load, dt, screen, clock";
            for (const auto& k : engine::ScriptActionKeys()) known += ", " + k;
            throw engine::LoadError(where + "each line needs exactly one action (" + known + ")");
        }
        line.action = actions.front();
        // Every other key must belong to the action: a misspelt "pos" or "methdo" is a mistake, not a default.
        const auto& otherKeys = k_CoreActions.count(line.action) ? CoreActionOtherKeys(line.action)
                                                                 : engine::ScriptActionOtherKeys(line.action);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "at" || key == "frame" || key == line.action || key == "comment") continue;
            if (std::find(otherKeys.begin(), otherKeys.end(), key) == otherKeys.end()) {
                std::string expected;
                for (const auto& k : otherKeys) expected += (expected.empty() ? "" : ", ") + k;
                throw engine::LoadError(where + "unknown key '" + key + "' in a \"" + line.action + "\" line" +
                                        (expected.empty() ? "" : " (it may also have " + expected + ")"));
            }
        }
        if (line.action == "call" && (!j.contains("method") || !j["method"].is_string()))
            throw engine::LoadError(where + "\"call\" needs a \"method\"");
        if (line.action == "set" && !j.contains("value")) throw engine::LoadError(where + "\"set\" needs a \"value\"");
        if ((line.action == "call" || line.action == "set" || line.action == "activate" ||
             line.action == "deactivate" || line.action == "load") &&
            !j[line.action].is_string())
            throw engine::LoadError(where + "\"" + line.action + "\" must be a string");
        if (line.action == "dt") {
            const engine::Json& dt = j["dt"];
            if (!line.byFrame) throw engine::LoadError(where + "a \"dt\" line needs a \"frame\": the frame it steps");
            if (!dt.is_number() || !(dt.get<double>() >= 0 && dt.get<double>() <= k_MaxReplayStep))
                throw engine::LoadError(where + "\"dt\" must be a number of seconds from 0 to 1");
            // Lines may stand in any frame order, so the highest frame is kept, not that of the
            // latest line.
            script.m_lastStepFrame = std::max(script.m_lastStepFrame, line.frame);
        }
        if (line.action == "clock") {
            const engine::Json& clock = j["clock"];
            if (!line.byFrame) throw engine::LoadError(where + "a \"clock\" line needs a \"frame\": the frame it starts");
            if (!clock.is_number_integer() || clock.get<std::int64_t>() < 0)
                throw engine::LoadError(where + "\"clock\" must be a whole number of microseconds since 1970 (UTC)");
            // The first "clock" line of frame 1 is kept apart from m_clock, so the start time is
            // known before any line runs.
            if (line.frame == 1 && !script.m_startClock) script.m_startClock = clock.get<std::int64_t>();
        }
        if (line.action == "screen") {
            try {
                const auto size = ReadScreenSize(j["screen"]);
                if (line.byFrame && line.frame == 1 && !script.m_startScreen) script.m_startScreen = size;
            } catch (const engine::EngineError& e) {
                throw engine::LoadError(where + e.what());
            }
        }
        // j refers into line.line, so the move has to come after the last use of j.
        script.m_lines.push_back(std::move(line));
    }
    // Lines stay in file order; RunDue runs every line that is due, so lines due together keep that order.
    return script;
}

// Empties m_step as it hands the value out. RunDue does not clear it, so a step left untaken would
// be handed out for a later frame.
std::optional<float> InputScript::TakeStep() { return std::exchange(m_step, std::nullopt); }

std::optional<std::int64_t> InputScript::TakeClock() { return std::exchange(m_clock, std::nullopt); }

void InputScript::RunDue(engine::World& world) {
    // Time and frame lines may interleave: run every line that is due, in order, skipping none.
    const double now = world.time().unscaledTime;
    const std::uint64_t nextFrame = world.time().frameCount + 1;
    // The scan goes on past lines that are not yet due, since a later one may be due first. Take
    // an "at" 5 line followed by a "frame" 2 line: the second runs before frame 2 and is marked,
    // m_next stays on the first until 5 seconds have passed, then moves past both.
    for (std::size_t i = m_next; i < m_lines.size(); ++i) {
        ScriptLine& l = m_lines[i];
        if (l.lineNumber < 0) continue;
        // The tolerance lets a summed time just under the mark count: at 0.4999999999 a line for
        // 0.5 is due.
        bool due = l.byFrame ? l.frame <= nextFrame : l.at <= now + 1e-9;
        if (!due) continue;
        RunLine(world, l);
        // Negated only after RunLine, which prints the number in its error message. RunLine
        // catches std::exception, so a line that failed that way is marked too and is not tried
        // again.
        l.lineNumber = -l.lineNumber;  // done
    }
    while (m_next < m_lines.size() && m_lines[m_next].lineNumber < 0) ++m_next;
}

void InputScript::RunLine(engine::World& world, const ScriptLine& l) {
    const engine::Json& j = l.line;
    // Returning here still lets RunDue mark the line as done, so the script can finish in the
    // window too.
    if (m_followsWindow && (l.action == "dt" || l.action == "screen" || l.action == "clock")) return;
    try {
        if (l.action == "dt") {
            m_step = j["dt"].get<float>();
        } else if (l.action == "clock") {
            m_clock = j["clock"].get<std::int64_t>();
        } else if (l.action == "screen") {
            const auto [w, h] = ReadScreenSize(j["screen"]);
            engine::Screen::SetSize(w, h);
        } else {
            // Recorded before it runs, so a replay meets a failing line as the session did.
            if (m_recorder) m_recorder->Record(world.time().frameCount + 1, j);
            RunScriptAction(world, l.action, j);
        }
    } catch (const std::exception& e) {
        ++m_errors;
        engine::Log::Error(engine::Str(m_name, ":", l.lineNumber, ": ", l.action, " failed: ", e.what()));
    }
}

// Values are read with little checking here, since Parse has done it. Another caller must pass an
// object that holds the action's key and, for "call" and "set", also "method" or "value", as the
// const operator[] needs them present.
void RunScriptAction(engine::World& world, const std::string& action, const engine::Json& j) {
    if (action == "call") {
        engine::WorldReadContext ctx(world);
        // Without an "arg", Call is given a JSON null.
        engine::Reflect::Call(Resolve(world, j["call"].get<std::string>()), j["method"].get<std::string>(),
                              j.value("arg", engine::Json()), ctx);
    } else if (action == "set") {
        std::string reference, path;
        // "#lamp/Light.range" splits into the reference "#lamp/Light" and the path "range".
        if (!engine::SplitMemberReference(j["set"].get<std::string>(), reference, path))
            throw engine::EngineError("\"set\" must name \"#id/Type.setting\"");
        engine::WorldReadContext ctx(world);
        engine::Reflect::Set(Resolve(world, reference), path, j["value"], ctx);
    } else if (action == "activate" || action == "deactivate") {
        ResolveObject(world, j[action]).SetActive(action == "activate");
    } else if (action == "load") {
        world.LoadScene(j["load"].get<std::string>());
    } else if (const engine::ScriptAction* registered = engine::FindScriptAction(action)) {
        (*registered)(world, j);
    } else {
        // "dt", "screen" and "clock" also end here unless an engine piece registers them, since
        // RunLine handles them itself.
        throw engine::EngineError("no input action '" + action + "'");
    }
}

}  // namespace app
