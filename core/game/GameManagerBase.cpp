#include "core/game/GameManagerBase.h"

#include <filesystem>
#include <system_error>

namespace Core::Game::detail {

void KeepUnreadableSave(const std::string& path, const std::string& reason) {
    const std::string kept = path + ".unreadable";
    std::error_code ec;
    std::filesystem::rename(path, kept, ec);
    if (ec) {
        engine::Log::Error(engine::Str("[GAME] Could not keep the unreadable save as ", kept, ": ", ec.message(),
                                       " (", reason, ")"));
        return;
    }
    engine::Log::Warning(engine::Str("[GAME] Unreadable save kept as ", kept, " (", reason, ")"));
}

int SaturatingAdd(int a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(sum);
}

}  // namespace Core::Game::detail
