// `brimwald play`: the desktop window when the front-end is built, else a clear refusal.
#include "app/Commands.h"

#if BRIMWALD_WITH_FRONTEND
#include "app/frontend/GameWindow.h"
#else
#include <iostream>
#endif

namespace app {

int RunWindow(const CommandLine& cl) {
#if BRIMWALD_WITH_FRONTEND
    return frontend::RunGameWindow(cl);
#else
    (void)cl;
    std::cerr << "brimwald: this build has no desktop window (BRIMWALD_FRONTEND is OFF); use `brimwald run SCENE` "
                 "or `brimwald autoplay`.\n";
    return 2;
#endif
}

}  // namespace app
