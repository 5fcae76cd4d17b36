#pragma once
// `brimwald reminders show`: the pending local reminders of a data folder.
#include <filesystem>

namespace app {

int RunRemindersShow(const std::filesystem::path& dataFolder);

}  // namespace app
