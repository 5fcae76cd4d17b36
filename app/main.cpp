// The brimwald command line: the window, the headless runner, autoplay bots and save/preference tools.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Commands.h"

namespace {

const char* k_Help = R"(Brimwald - a single-player dragon game.

Usage:
  brimwald [play [SCENE]] [--window WxH] [--frames N | --seconds S] [--screenshot FILE.png] [--mouse]
                          [--check-contrast] [--input FILE] [common options]
      Play in a desktop window, from the first scene or SCENE (see docs/frontend.md).
  brimwald run SCENE [--seconds S | --frames N] [--dt SECONDS] [--input FILE] [--watch REF.name ...]
               [--print REF.name ...] [--screen WxH] [common options]
      Run headless, deterministic and as fast as the CPU allows. SCENE is a scene name or a .json path.
  brimwald autoplay [MODE [LEVEL]] [--seconds S] [common options]
      Let a bot play a mode of the game and print what happened (no MODE: list the modes). --seconds
      limits how long a bot plays where the mode allows it (runner: default 120).
  brimwald save show [--data-dir DIR]
      Decrypt the save file and print it as JSON.
  brimwald prefs show [--data-dir DIR]
      Print every preference key with its type and value.
  brimwald reminders show [--data-dir DIR]
      Print the pending local reminders (the "come back and play" notification).
  brimwald --help | --version

Common options:
  --data-dir DIR        where the save and preferences live (default: $BRIMWALD_DATA_DIR, else
                        $XDG_DATA_HOME/brimwald, else ~/.local/share/brimwald)
  --content DIR         look for scenes, @assets and %templates in DIR before the game's data/ (repeatable)
  --seed N              seed of the random generator (default 1)
  --bare                run the scene alone, without the persistent objects of data/game.json
  --no-ads              run without the ad layer (autoplay runs without it unless given --ads)
  --ads                 autoplay: play with the ad layer
  --log-level LEVEL     debug, info, warning or error (default info)

The game data (game.json, scenes, assets) is looked up at run time: $BRIMWALD_CONTENT when set, else
share/brimwald next to the program's folder (<folder of brimwald>/../share/brimwald).

Exit codes: 0 clean run, 1 the run logged an error (an uncaught exception, a failing script line, a failed
save or preference write), 2 bad arguments or files (also: the data folder is in use by another run).
See docs/cli.md for the input-script format and the --watch syntax.
)";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::cout << k_Help;
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "brimwald " << BRIMWALD_VERSION << "\n";
        return 0;
    }
    try {
        app::CommandLine cl = app::ParseCommandLine(args);
        return app::RunCommand(cl);
    } catch (const app::UsageError& e) {
        std::cerr << "brimwald: " << e.what() << "\n(see brimwald --help)\n";
        return 2;
    }
}
