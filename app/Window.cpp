// The desktop window. TODO(front-end): not built yet; `brimwald play` says so instead of pretending.
#include <iostream>

#include "app/Commands.h"

namespace app {

int RunWindow(const CommandLine&) {
    std::cerr << "brimwald: the desktop window is not available yet; use `brimwald run SCENE` or "
                 "`brimwald autoplay` meanwhile.\n";
    return 2;
}

}  // namespace app
