/*
 * Holds one process-wide table of script actions, filled by registration and read by the lookups.
 */
#include "platform/engine/ScriptActions.h"

#include <map>

namespace engine {
namespace {
struct RegisteredAction {
    ScriptAction run;
    std::vector<std::string> otherKeys;
};
// Built on first use, so registrations during static initialization of other source files find it
// ready.
std::map<std::string, RegisteredAction>& Actions() {
    static std::map<std::string, RegisteredAction> actions;
    return actions;
}
}  // namespace

bool RegisterScriptAction(const std::string& key, ScriptAction action, std::vector<std::string> otherKeys) {
    // Registering a key again replaces both its action and its key list.
    Actions()[key] = {std::move(action), std::move(otherKeys)};
    return true;
}

const ScriptAction* FindScriptAction(const std::string& key) {
    auto it = Actions().find(key);
    return it == Actions().end() ? nullptr : &it->second.run;
}

const std::vector<std::string>& ScriptActionOtherKeys(const std::string& key) {
    // Static, so the returned reference outlives the call.
    static const std::vector<std::string> none;
    auto it = Actions().find(key);
    return it == Actions().end() ? none : it->second.otherKeys;
}

std::vector<std::string> ScriptActionKeys() {
    std::vector<std::string> keys;
    // Map order makes the result sorted.
    for (auto& [k, v] : Actions()) keys.push_back(k);
    return keys;
}

}  // namespace engine
