/*
 * Finds the folder that holds game.json and remembers it for the process. Folder walks the places
 * from Candidates under the state's mutex and keeps the first that fits. SetFolder writes the same
 * remembered value, so it overrides the search or, given an empty path, starts it afresh.
 */
#include "platform/services/GameContent.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/engine/Errors.h"

namespace engine {
namespace {

constexpr const char* k_ContentVariable = "BRIMWALD_CONTENT";

struct GameContentState {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
};

GameContentState& ContentState() {
    static GameContentState state;
    return state;
}

bool HoldsGameData(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code form makes a missing or unreadable folder count as "no" instead of throwing.
    return std::filesystem::is_regular_file(folder / "game.json", ec);
}

}  // namespace

std::optional<std::filesystem::path> GameContent::ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.parent_path();
}

std::vector<std::filesystem::path> GameContent::Candidates() {
    std::vector<std::filesystem::path> places;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(k_ContentVariable); env && *env) {
        // An explicit choice is the only place looked at: a wrong one is an error, not a silent fallback.
        places.emplace_back(env);
        return places;
    }
    // An executable in /opt/game/bin gives /opt/game/share/brimwald. The ".." is resolved in the
    // text alone, without following links.
    if (auto exe = ExecutableFolder()) places.push_back((*exe / ".." / "share" / "brimwald").lexically_normal());
    return places;
}

std::filesystem::path GameContent::Folder() {
    GameContentState& s = ContentState();
    std::lock_guard lock(s.mutex);
    if (s.folder) return *s.folder;
    std::string tried;
    // Only a success is remembered; after a throw the next call searches again.
    for (const auto& place : Candidates()) {
        if (HoldsGameData(place)) {
            s.folder = place;
            return place;
        }
        tried += (tried.empty() ? "" : ", ") + place.string();
    }
    if (tried.empty()) tried = "(the executable's folder cannot be read)";
    throw LoadError("the game data (game.json) was not found; looked in " + tried +
                    "; set $BRIMWALD_CONTENT to the game's data folder");
}

void GameContent::SetFolder(const std::filesystem::path& folder) {
    GameContentState& s = ContentState();
    std::lock_guard lock(s.mutex);
    if (folder.empty())
        s.folder.reset();
    else
        s.folder = folder;
}

}  // namespace engine
