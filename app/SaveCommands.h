#pragma once
// `brimwald save show` and `brimwald prefs show`.
#include <filesystem>

namespace app {

// Prints the decrypted save as JSON; 2 with the reason on standard error when it cannot be read.
int RunSaveShow(const std::filesystem::path& dataFolder);
// Prints every preference key with its type and value.
int RunPrefsShow(const std::filesystem::path& dataFolder);

}  // namespace app
