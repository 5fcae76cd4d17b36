/*
 * Keeps the one process-wide list of bot modes; a function-local static exists by the first
 * registration, whichever source file registers first.
 */
#include "app/Autoplay.h"

namespace app {

namespace {
std::vector<AutoplayMode>& Modes() {
    static std::vector<AutoplayMode> modes;
    return modes;
}
}  // namespace

bool RegisterAutoplayMode(AutoplayMode mode) {
    Modes().push_back(std::move(mode));
    return true;
}

const std::vector<AutoplayMode>& AutoplayModes() { return Modes(); }

}  // namespace app
