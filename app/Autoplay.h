#pragma once
// Headless bots that play one of the game's modes and print what happened (`brimwald autoplay MODE`).
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameSession.h"

namespace app {

// Plays the mode in a session built from `base` (data folder, seed, content) and writes a readable account
// to `out`. Returns the process exit code (0 when the bot reached the mode's end).
using AutoplayFn = std::function<int(const SessionOptions& base, std::ostream& out)>;

struct AutoplayMode {
    std::string name;
    std::string description;
    AutoplayFn run;
};

bool RegisterAutoplayMode(AutoplayMode mode);
const std::vector<AutoplayMode>& AutoplayModes();

}  // namespace app

#define BW_AUTOPLAY_MODE(Name, Description, ...) \
    [[maybe_unused]] static const bool BW_CONCAT(bwAutoplay_, __COUNTER__) = \
        ::app::RegisterAutoplayMode(::app::AutoplayMode{Name, Description, __VA_ARGS__})
