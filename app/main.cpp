// The brimwald command line: the window, the headless runner, autoplay bots and save/preference tools.
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"

int main(int argc, char** argv) {
    try {
        app::CommandLine cl = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        return app::RunCommand(cl);
    } catch (const app::UsageError& e) {
        std::cerr << "brimwald: " << e.what() << "\n";
        return 2;
    }
}
