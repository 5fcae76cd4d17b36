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

// `otherKeys`: the keys a line of this action may have besides its own key and its timing ("at"/"frame"); the
// script reader refuses any other key.
bool RegisterScriptAction(const std::string& key, ScriptAction action, std::vector<std::string> otherKeys = {});
// The action for a line's key, or nullptr.
const ScriptAction* FindScriptAction(const std::string& key);
// The other keys a line of that action may have (empty for an unknown action).
const std::vector<std::string>& ScriptActionOtherKeys(const std::string& key);
std::vector<std::string> ScriptActionKeys();

}  // namespace engine

// BW_SCRIPT_ACTION("click", [](engine::World& w, const engine::Json& line) { ... });
// BW_SCRIPT_ACTION("touch", [](engine::World& w, const engine::Json& line) { ... }, {"id", "pos"});
#define BW_SCRIPT_ACTION(Key, ...) \
    [[maybe_unused]] static const bool BW_CONCAT(bwAction_, __COUNTER__) = ::engine::RegisterScriptAction(Key, __VA_ARGS__)
