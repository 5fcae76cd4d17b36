#pragma once
// Where the game's own data (scenes, templates, assets, game.json, save settings) is found at run time.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameContent {
public:
    // The game data folder, looked up once and kept: $BRIMWALD_CONTENT when set (it must hold game.json),
    // else "<folder of the executable>/../share/brimwald" (an installed program, and the build tree, whose
    // build writes share/brimwald there as a link to the sources' data/). Throws LoadError naming every place
    // tried when none holds game.json.
    static std::filesystem::path Folder();
    // The places Folder() tries, in order (for its error message and for tests).
    static std::vector<std::filesystem::path> Candidates();
    // Fixes the folder (tests, tools); an empty path forgets it so the next Folder() looks again.
    static void SetFolder(const std::filesystem::path& folder);
    // The folder of the running executable (from /proc/self/exe), if it can be read.
    static std::optional<std::filesystem::path> ExecutableFolder();
};

}  // namespace engine
