#pragma once
// Parsing of the command line and the commands it starts.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameSession.h"

namespace app {

// Bad arguments: the message is printed and the program exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    std::string command = "play";  // play, run, autoplay, save, prefs, reminders
    std::string subject;           // scene, autoplay mode, or "show"
    std::string autoplayTarget;    // what an autoplay mode plays (a level), when given
    SessionOptions session;
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::optional<std::string> input;
    std::vector<std::string> watch;
    std::vector<std::string> print;
    std::string logLevel = "info";
    bool noAds = false;  // --no-ads
    bool ads = false;    // --ads (autoplay: with the ad layer)
    // Window options.
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowSizeGiven = false;  // --window: exactly this size; otherwise the default shrunk to fit the display
    std::optional<std::string> screenshot;
    bool mouseAsMouse = false;
    bool checkContrast = false;  // --check-contrast: measure every text against the pixels behind it
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The exit code of a run that counted `failures` (uncaught exceptions, failing script lines): 1 when there were
// any, or when the run logged an error since engine::Log::ResetErrorCount (a scene that failed to load, a save or
// preference write that failed, ...), else 0.
int RunExitCode(int failures);
int RunCommand(const CommandLine& cl);

int RunHeadless(const CommandLine& cl);
int RunWindow(const CommandLine& cl);
int RunAutoplay(const CommandLine& cl);

}  // namespace app
