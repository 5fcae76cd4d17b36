#pragma once
// What the command line asks for: the command, its subject and its checked options (parsed in CommandLine.cpp).
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameSession.h"

namespace app {

// Frames a run can count (well inside long long, so the frame number never overflows).
inline constexpr double k_MaxRunFrames = 1e18;
// How long `run` lasts when neither --seconds nor --frames is given.
inline constexpr double k_DefaultRunSeconds = 10;

// Bad arguments: the message is printed and the program exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    std::string command = "play";  // play, run, autoplay, save, prefs, reminders; "help" prints `output`
    std::string subject;           // scene, autoplay mode, or "show"
    std::string autoplayTarget;    // what an autoplay mode plays (a level), when given
    std::string output;            // command "help": the generated help or the version, for standard output
    SessionOptions session;
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::optional<std::string> input;
    std::optional<std::string> record;  // play --record FILE: the session's input written as a replay
    bool stateHash = false;             // --state-hash: print the hash of the whole game state at the end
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

// Parses the arguments after the program name. Throws UsageError with a message naming the fault for anything a
// command does not take or a value outside its range. `--help` (for the program or one command) and `--version`
// give command "help" with the text in `output`.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace app
