#include "platform/engine/ScriptActions.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, ScriptAction>& Actions() {
    static std::map<std::string, ScriptAction> actions;
    return actions;
}
}  // namespace

bool RegisterScriptAction(const std::string& key, ScriptAction action) {
    Actions()[key] = std::move(action);
    return true;
}

const ScriptAction* FindScriptAction(const std::string& key) {
    auto it = Actions().find(key);
    return it == Actions().end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptActionKeys() {
    std::vector<std::string> keys;
    for (auto& [k, v] : Actions()) keys.push_back(k);
    return keys;
}

}  // namespace engine
