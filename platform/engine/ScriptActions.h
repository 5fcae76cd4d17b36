#pragma once
// Actions of the headless input script ({"touch": ...}, {"click": ...}, ...): each engine piece registers the
// keys it handles, and the script player dispatches every line to the action named by its key.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"

namespace engine {

class World;

// Runs one script line; throws EngineError (or SettingError) with a clear message for a bad line.
using ScriptAction = std::function<void(World& world, const Json& line)>;

bool RegisterScriptAction(const std::string& key, ScriptAction action);
// The action for a line's key, or nullptr.
const ScriptAction* FindScriptAction(const std::string& key);
std::vector<std::string> ScriptActionKeys();

}  // namespace engine

// BW_SCRIPT_ACTION("click", [](engine::World& w, const engine::Json& line) { ... });
#define BW_SCRIPT_ACTION(Key, ...) \
    [[maybe_unused]] static const bool BW_CONCAT(bwAction_, __COUNTER__) = ::engine::RegisterScriptAction(Key, __VA_ARGS__)
