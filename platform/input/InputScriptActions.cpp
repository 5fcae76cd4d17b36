// The input script's touch, mouse and key lines, fed to the input system like a front-end would.
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonInput.h"
#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

// Far outside any screen, well inside float range: a position beyond it is a mistake in the script.
constexpr double k_MaxScreenCoordinate = 1e7;

// An optional "pos" that is missing gives (0, 0), which looks the same as a real [0, 0], so such
// callers must test for the key themselves. One that is present but malformed throws even when
// optional.
Vector2 ReadPos(const Json& line, const char* action, bool required) {
    if (!line.contains("pos")) {
        if (required) throw EngineError(Str("\"", action, "\" needs \"pos\": [x, y]"));
        return {};
    }
    const Json& p = line["pos"];
    // The array and size tests come first so that the elements are only indexed when both exist.
    // The limit is checked as double, before the narrowing to float.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
        std::fabs(p[0].get<double>()) > k_MaxScreenCoordinate || std::fabs(p[1].get<double>()) > k_MaxScreenCoordinate)
        throw EngineError(Str("\"pos\" must be [x, y] in screen pixels, got ", DescribeJsonValue(p)));
    return {p[0].get<float>(), p[1].get<float>()};
}

// The fallback covers only a missing key; a value of the wrong type throws.
int ReadInt(const Json& line, const char* key, int fallback) {
    if (!line.contains(key)) return fallback;
    const Json& v = line[key];
    // Unsigned and signed values are tested in their own 64-bit type before narrowing, so
    // 3000000000 is rejected rather than wrapped. A number stored as floating point, such as 1.0,
    // is rejected too.
    bool fits = v.is_number_unsigned() ? std::in_range<int>(v.get<std::uint64_t>())
                                       : v.is_number_integer() && std::in_range<int>(v.get<std::int64_t>());
    if (!fits) throw EngineError(Str("\"", key, "\" must be an integer in int range, got ",
                                     DescribeJsonValue(v)));
    return v.get<int>();
}

// Gathers the allowed verbs while searching, so the list is complete exactly when nothing matched
// and the error needs it, for example "down|move|up|cancel". The line must already contain the
// action key.
std::string ReadVerb(const Json& line, const char* action, std::initializer_list<const char*> verbs) {
    const Json& v = line[action];
    std::string allowed;
    for (const char* verb : verbs) {
        if (v.is_string() && v.get<std::string>() == verb) return verb;
        allowed += allowed.empty() ? verb : std::string("|") + verb;
    }
    throw EngineError(Str("\"", action, "\" must be ", allowed, ", got ", DescribeJsonValue(v)));
}

}  // namespace

BW_SCRIPT_ACTION("touch", [](World&, const Json& line) {
    std::string verb = ReadVerb(line, "touch", {"down", "move", "up", "cancel"});
    int id = ReadInt(line, "id", 0);
    if (id < 0) throw EngineError(Str("\"id\" must be a finger id >= 0, got ", id));
    if (verb == "down") {
        Input::FeedTouchDown(id, ReadPos(line, "touch", true));
    } else if (verb == "move") {
        Input::FeedTouchMove(id, ReadPos(line, "touch", true));
    } else if (verb == "up") {
        // Without "pos" the finger lifts where it last was, so the two overloads must stay apart:
        // passing a default position would drag the touch to (0, 0).
        if (line.contains("pos"))
            Input::FeedTouchUp(id, ReadPos(line, "touch", true));
        else
            Input::FeedTouchUp(id);
    } else {
        // ReadVerb lets only the four verbs through, so this branch is "cancel". It does not read
        // "pos".
        Input::FeedTouchCancel(id);
    }
}, {"id", "pos"});

BW_SCRIPT_ACTION("mouse", [](World&, const Json& line) {
    std::string verb = ReadVerb(line, "mouse", {"move", "down", "up", "scroll"});
    if (verb == "move") {
        Input::FeedMouseMove(ReadPos(line, "mouse", true));
        return;
    }
    // Moving and scrolling return before "button" is read, so that key has no effect on them.
    if (verb == "scroll") {
        if (!line.contains("delta") || !line["delta"].is_array() || line["delta"].size() != 2)
            throw EngineError("\"scroll\" needs \"delta\": [x, y]");
        Input::FeedMouseScroll({line["delta"][0].get<float>(), line["delta"][1].get<float>()});
        return;
    }
    // Defaults to the left button. ReadInt checks only the int range; the feed call throws for
    // anything outside 0..2.
    int button = ReadInt(line, "button", 0);
    // Remembered separately because pos is (0, 0) when the key is missing; a click without "pos"
    // then happens at the current pointer position.
    bool hasPos = line.contains("pos");
    Vector2 pos = ReadPos(line, "mouse", false);
    if (verb == "down")
        hasPos ? Input::FeedMouseDown(button, pos) : Input::FeedMouseDown(button);
    else
        hasPos ? Input::FeedMouseUp(button, pos) : Input::FeedMouseUp(button);
}, {"button", "pos", "delta"});

BW_SCRIPT_ACTION("key", [](World&, const Json& line) {
    if (!line["key"].is_string()) throw EngineError(Str("\"key\" must be a key name, got ", DescribeJsonValue(line["key"])));
    std::string key = line["key"].get<std::string>();
    // ReadVerb looks the key up without testing that it exists, so a missing "state" has to be
    // caught first.
    if (!line.contains("state")) throw EngineError("\"key\" needs \"state\": \"down\" or \"up\"");
    std::string state = ReadVerb(line, "state", {"down", "up"});
    // The key name is checked against the known keys inside the feed call, which throws for an
    // unknown one.
    if (state == "down")
        Input::FeedKeyDown(key);
    else
        Input::FeedKeyUp(key);
}, {"state"});

}  // namespace engine
