// TODO(level progress): the save and preference viewers arrive with the level-progress work.
#include "app/SaveCommands.h"

#include <iostream>

namespace app {

int RunSaveShow(const std::filesystem::path&) {
    std::cerr << "brimwald: save show is not available yet\n";
    return 2;
}

int RunPrefsShow(const std::filesystem::path&) {
    std::cerr << "brimwald: prefs show is not available yet\n";
    return 2;
}

}  // namespace app
