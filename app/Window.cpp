// `brimwald play`: the desktop window when the front-end is built, else a clear refusal.
#include "app/Commands.h"

#include <cstdlib>
#include <iostream>

#if BRIMWALD_WITH_FRONTEND
#include "app/frontend/GameWindow.h"
#endif

namespace app {
namespace {

[[maybe_unused]] bool WindowVariableSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

int RunWindow(const CommandLine& cl) {
#if BRIMWALD_WITH_FRONTEND
    // Without a display the window would open nowhere; a video driver chosen by hand (SDL_VIDEODRIVER) knows best.
    if (!WindowVariableSet("DISPLAY") && !WindowVariableSet("WAYLAND_DISPLAY") && !WindowVariableSet("SDL_VIDEODRIVER")) {
        std::cerr << "brimwald: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "`brimwald run SCENE` and `brimwald autoplay MODE` run without one\n";
        return 2;
    }
    return frontend::RunGameWindow(cl);
#else
    (void)cl;
    std::cerr << "brimwald: this build has no desktop window (BRIMWALD_FRONTEND is OFF); use `brimwald run SCENE` "
                 "or `brimwald autoplay`.\n";
    return 2;
#endif
}

}  // namespace app
