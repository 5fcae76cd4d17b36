// The command line on CLI11: one subcommand per command, each with only the options it takes, values converted
// strictly (decimal only, range-checked) and the help generated from the same declarations.
// The only file that includes CLI11, which is heavy to compile.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "platform/engine/Log.h"

namespace app {
namespace {

const char* k_CommandFooter = R"(Exit codes: 0 clean run, 1 the run logged an error (an uncaught exception, a failing script line, a failed
save or preference write), 2 bad arguments or files (also: the data folder is in use by another run).
See docs/cli.md for the input-script and replay format and the --watch syntax.)";

const char* k_ProgramFooter = R"(With no command (or only options), `play` is meant: `brimwald` opens the game in a window.
`brimwald COMMAND --help` shows the options of one command.

The game data (game.json, scenes, assets) is looked up at run time: $BRIMWALD_CONTENT when set, else
share/brimwald next to the program's folder (<folder of brimwald>/../share/brimwald).

Exit codes: 0 clean run, 1 the run logged an error (an uncaught exception, a failing script line, a failed
save or preference write), 2 bad arguments or files (also: the data folder is in use by another run).
See docs/cli.md for the input-script and replay format and the --watch syntax.)";

// Values as a person types them: decimal, nothing before or after, no "inf" or "nan", no hexadecimal or octal
// reading of a leading 0x or 0 (what strtol-style parsing would do).
double CliNumber(const std::string& flag, const std::string& text) {
    double v = 0;
    const char* last = text.data() + text.size();
    // The general format takes "2.5" and "1e3" alike. A leading space or '+' makes from_chars
    // fail, and "0x10" stops after the 0, which the check on `end` then refuses.
    auto [end, ec] = std::from_chars(text.data(), last, v, std::chars_format::general);
    // `ec` catches text with no number and values out of double range, `end` catches a tail as in
    // "5s", and isfinite catches "inf" and "nan", which from_chars itself accepts. Negative
    // numbers pass, so each caller checks its own range.
    if (ec != std::errc() || end != last || !std::isfinite(v))
        throw UsageError(flag + " expects a number, got '" + text + "'");
    return v;
}

// The type argument sets the limits: a value that does not fit is refused, never wrapped, and an
// unsigned type refuses "-1" because from_chars takes no minus sign there. `expected` is the
// phrase that completes the error message.
template <class Integer>
Integer CliWholeNumber(const std::string& flag, const std::string& text, const std::string& expected) {
    Integer v = 0;
    const char* last = text.data() + text.size();
    // Base 10 is fixed, so "010" is ten. Empty text gives an error code, which is how a missing
    // half of a size such as "x1920" is caught.
    auto [end, ec] = std::from_chars(text.data(), last, v, 10);
    if (ec != std::errc() || end != last) throw UsageError(flag + " expects " + expected + ", got '" + text + "'");
    return v;
}

void CliSize(const std::string& flag, const std::string& text, int& w, int& h) {
    // Splits at the first lower-case x. "10x20x30" leaves "20x30" as the height, which the
    // whole-number parse refuses because it stops at the second x.
    const auto x = text.find('x');
    const std::string expected = "a size WxH between 1x1 and 16384x16384, e.g. 1080x1920";
    if (x == std::string::npos) throw UsageError(flag + " expects " + expected + ", got '" + text + "'");
    const int a = CliWholeNumber<int>(flag, text.substr(0, x), expected);
    const int b = CliWholeNumber<int>(flag, text.substr(x + 1), expected);
    if (a < 1 || b < 1 || a > 16384 || b > 16384)
        throw UsageError(flag + " expects " + expected + ", got '" + text + "'");
    // Written only once both halves have passed, so a refused size leaves the caller's defaults as
    // they were.
    w = a;
    h = b;
}

// Declares the options of each command straight into one CommandLine.
class CliOptions {
public:
    explicit CliOptions(CommandLine& cl) : m_cl(cl) {}

    // An option with one value, handed to `use` (which checks it and throws UsageError) once parsing is done.
    CLI::Option* Value(CLI::App& sub, const std::string& flag, const std::string& typeName, const std::string& help,
                       std::function<void(const std::string&)> use) {
        // The value is taken as plain text so that the strict parsers above decide what is a
        // number, not CLI11's own conversion. A UsageError thrown by `use` is no CLI::ParseError,
        // so it passes the catch clauses in ParseCommandLine with its message unchanged.
        return sub.add_option_function<std::string>(flag, std::move(use), help)->type_name(typeName);
    }

    void DataDir(CLI::App& sub) {
        Value(sub, "--data-dir", "DIR",
              "where the save and preferences live (default: $BRIMWALD_DATA_DIR, else ~/.local/share/brimwald)",
              [this](const std::string& v) {
                  // An empty folder would silently fall back to the player's real data folder.
                  if (v.empty()) throw UsageError("--data-dir needs a folder, got an empty path");
                  m_cl.session.dataDir = v;
              });
    }

    // What every command that runs the game takes.
    void Game(CLI::App& sub) {
        DataDir(sub);
        // A vector option goes on taking plain words: `play --content mods Town` reads Town as a
        // second folder, not as SCENE. The scene has to come first, or after another option. The
        // folders wait in m_content until Finish().
        sub.add_option("--content", m_content,
                       "look for scenes, @assets and %templates in DIR before the game data (several may follow)")
            ->type_name("DIR");
        Value(sub, "--seed", "N", "seed of the random generator, 0 to 18446744073709551615 (default 1)",
              [this](const std::string& v) {
                  m_cl.session.seed =
                      CliWholeNumber<std::uint64_t>("--seed", v, "a whole number from 0 to 18446744073709551615");
              });
        sub.add_flag("--bare", m_cl.session.bare, "run the scene alone, without the persistent objects of game.json");
        sub.add_flag("--no-ads", m_cl.noAds, "run without the ad layer");
        Value(sub, "--log-level", "LEVEL", "lowest level logged: debug, info (default), warning or error",
              [this](const std::string& v) {
                  // Parsed here only to refuse a bad name early. The text is what gets stored, and
                  // RunCommand turns it into a level again.
                  engine::LogLevel level;
                  if (!engine::ParseLogLevel(v, level))
                      throw UsageError("--log-level expects debug, info, warning or error, got '" + v + "'");
                  m_cl.logLevel = v;
              });
    }

    // Returns the option so that Length can pair it with --frames; autoplay calls this directly
    // and so has no --frames. Zero is allowed, and RunHeadless then steps no frame at all.
    CLI::Option* Seconds(CLI::App& sub, const std::string& help) {
        return Value(sub, "--seconds", "S", help, [this](const std::string& v) {
            m_cl.seconds = CliNumber("--seconds", v);
            if (*m_cl.seconds < 0) throw UsageError("--seconds must be >= 0, got '" + v + "'");
        });
    }

    void Length(CLI::App& sub, const std::string& what) {
        CLI::Option* seconds = Seconds(sub, "how long " + what + " lasts, in seconds");
        CLI::Option* frames = Value(sub, "--frames", "N", what + " lasts N frames", [this](const std::string& v) {
            const auto n = CliWholeNumber<long long>("--frames", v, "a whole number of frames >= 0");
            // A long long reaches about 9.2 * 10^18, so a count such as 5000000000000000000 parses
            // without error and only this check stops it.
            if (n < 0 || static_cast<double>(n) > k_MaxRunFrames)
                throw UsageError("--frames expects a whole number of frames from 0 to 10^18, got '" + v + "'");
            m_cl.frames = n;
        });
        // CLI11 applies the exclusion both ways, so giving both options is a parse error in either
        // order and the commands never have to choose between the two lengths.
        seconds->excludes(frames);
    }

    void Input(CLI::App& sub) {
        Value(sub, "--input", "FILE", "input script or replay to run (JSON lines, docs/cli.md)",
              [this](const std::string& v) {
                  std::error_code ec;
                  // With an error_code, a path that does not exist gives false instead of
                  // throwing. Only an existing folder is refused here; a missing file passes this
                  // check and is left to the code that loads the script.
                  if (std::filesystem::is_directory(v, ec))
                      throw UsageError("--input expects an input-script file; " + v + " is a folder");
                  m_cl.input = v;
              });
    }

    // What a session prints when it ends.
    void Print(CLI::App& sub) {
        sub.add_option("--print", m_cl.print, "print a value once when the session ends")->type_name("REF.name");
        sub.add_flag("--state-hash", m_cl.stateHash, "print the hash of the whole game state when the session ends");
    }

    // Has to run after program.parse(), which is what fills m_content; called earlier it would
    // copy nothing.
    void Finish() {
        for (const auto& c : m_content) m_cl.session.content.emplace_back(c);
    }

private:
    CommandLine& m_cl;
    // Shared by the --content options of play, run and autoplay. At most one command is accepted
    // per call, so their folders cannot mix.
    std::vector<std::string> m_content;
};

// Has to list every command that ParseCommandLine adds to the program: a first word that is not
// here is refused before CLI11 sees it.
const std::vector<std::string> k_CommandNames = {"play", "run", "autoplay", "save", "prefs", "reminders"};

// "run", "save show": the command as typed after the program's name ("" for the program itself).
std::string CliCommandPath(const CLI::App& sub) {
    // The program has no parent and ends the recursion with "". Its direct children then add no
    // leading space, so the action `show` under `save` gives "save show".
    if (!sub.get_parent()) return "";
    const std::string above = CliCommandPath(*sub.get_parent());
    return above.empty() ? sub.get_name() : above + " " + sub.get_name();
}

// The command the arguments reached, the deepest one named.
const CLI::App& CliDeepestCommand(const CLI::App& program) {
    const CLI::App* deepest = &program;
    // Goes down one level per pass, for example program, save, show, and stops at a level with no
    // parsed child. The inner range is evaluated once, so reassigning `deepest` inside it does not
    // disturb the loop.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const CLI::App* sub : deepest->get_subcommands())
            if (sub->parsed()) {
                deepest = sub;
                deeper = true;
            }
    }
    return *deepest;
}

std::string CliHelpHint(const CLI::App& sub) {
    const std::string path = CliCommandPath(sub);
    return " (see brimwald " + (path.empty() ? "" : path + " ") + "--help)";
}

// The message for arguments a command does not take: the first stray option by name.
std::string StrayArguments(const CLI::App& sub) {
    const std::string path = CliCommandPath(sub);
    const std::string who = path.empty() ? "brimwald" : "`" + path + "`";
    // A mistyped option often leaves its value stray as well, so the option is named first and the
    // rest is not listed. A lone "-" counts as a plain word.
    for (const std::string& a : sub.remaining())
        if (a.size() > 1 && a[0] == '-') return who + " takes no option " + a + CliHelpHint(sub);
    std::string list;
    // Builds "'a', 'b'": the opening quote comes with the separator, the closing one after each
    // word.
    for (const std::string& a : sub.remaining()) list += (list.empty() ? "'" : ", '") + a + "'";
    return who + " takes no further arguments, got " + list + CliHelpHint(sub);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& given) {
    std::vector<std::string> args = given;
    if (!args.empty() && args[0] == "help") {  // `brimwald help [COMMAND]` is `brimwald [COMMAND] --help`
        args.erase(args.begin());
        args.push_back("--help");
    }
    // Comes after the help rewrite, so `help` followed by an unknown word gets this message too.
    // An empty first argument is left to CLI11.
    if (!args.empty() && !args[0].empty() && args[0][0] != '-' &&
        std::find(k_CommandNames.begin(), k_CommandNames.end(), args[0]) == k_CommandNames.end()) {
        std::string known;
        for (const auto& c : k_CommandNames) known += (known.empty() ? "" : ", ") + c;
        throw UsageError("unknown command '" + args[0] + "' (the commands: " + known + "; see brimwald --help)");
    }
    // Options alone mean `play`, as the bare program does; the program's own --help and --version stay its own.
    if (!args.empty() && args[0] != "--help" && args[0] != "-h" && args[0] != "--version" && args[0].rfind("-", 0) == 0)
        args.insert(args.begin(), "play");

    // The options below keep references to `cl` and `options`, directly or through their
    // callbacks, so both have to live until parsing is over.
    CommandLine cl;
    CliOptions options(cl);
    CLI::App program("Brimwald - a single-player dragon game.", "brimwald");
    program.footer(k_CommandFooter);  // what the commands inherit
    // No command at all is accepted, and `cl` then keeps its default "play". The limit of one also
    // lets several commands bind the same fields, such as cl.subject, without overwriting each
    // other.
    program.require_subcommand(0, 1);
    bool version = false;
    program.add_flag("--version", version, "print the version and exit");

    CLI::App* play = program.add_subcommand("play", "Play in a desktop window, from the first scene or SCENE (docs/frontend.md).");
    play->add_option("SCENE", cl.subject, "a scene name or a path to a .json scene file");
    options.Game(*play);
    options.Length(*play, "the window session");
    options.Value(*play, "--window", "WxH", "window size (default 540x960, shrunk to fit the display)",
                  [&cl](const std::string& v) {
                      CliSize("--window", v, cl.windowWidth, cl.windowHeight);
                      cl.windowSizeGiven = true;
                  });
    options.Value(*play, "--screenshot", "FILE.png", "save the last frame as a PNG image", [&cl](const std::string& v) {
        std::string extension = std::filesystem::path(v).extension().string();
        // Lower-cased so that SHOT.PNG passes too. The cast matters because std::tolower is
        // undefined for negative values, which a plain char can hold for non-ASCII bytes.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension != ".png") throw UsageError("--screenshot writes PNG images: give a FILE.png, got '" + v + "'");
        cl.screenshot = v;
    });
    play->add_flag("--mouse", cl.mouseAsMouse, "deliver the mouse as a mouse rather than as finger 0");
    play->add_flag("--check-contrast", cl.checkContrast,
                   "measure every drawn text against the pixels behind it; exit 1 when one is below 4.5:1");
    options.Input(*play);
    options.Value(*play, "--record", "FILE", "write the session's input and frame times to FILE as a replay",
                  [&cl](const std::string& v) {
                      std::error_code ec;
                      // The empty path needs its own test, since is_directory answers false for
                      // it. A file that does not exist yet is fine.
                      if (v.empty() || std::filesystem::is_directory(v, ec))
                          throw UsageError("--record expects a file to write the replay to, got '" + v + "'");
                      cl.record = v;
                  });
    options.Print(*play);

    CLI::App* run = program.add_subcommand(
        "run", "Run headless, deterministic and as fast as the CPU allows. SCENE is a scene name or a .json path.");
    // Unlike `play`, which falls back to the game's first scene, `run` insists on a scene.
    run->add_option("SCENE", cl.subject, "a scene name or a path to a .json scene file")->required();
    options.Game(*run);
    options.Length(*run, "the run");
    options.Value(*run, "--dt", "S", "seconds per frame, 0 < S <= 1 (default 1/60)", [&cl](const std::string& v) {
        const double dt = CliNumber("--dt", v);
        if (!(dt > 0 && dt <= 1)) throw UsageError("--dt must be in (0, 1] seconds, got '" + v + "'");
        cl.session.dt = static_cast<float>(dt);
    });
    options.Input(*run);
    run->add_option("--watch", cl.watch, "print a line whenever a value changes (REF.name: docs/cli.md)")
        ->type_name("REF.name");
    options.Print(*run);
    options.Value(*run, "--screen", "WxH", "screen size the game sees (default 1080x1920)", [&cl](const std::string& v) {
        CliSize("--screen", v, cl.session.screenWidth, cl.session.screenHeight);
    });

    CLI::App* autoplay = program.add_subcommand(
        "autoplay", "Let a bot play a mode of the game and print what happened (no MODE: list the modes).");
    autoplay->add_option("MODE", cl.subject, "story, tutorial, defence, runner, menus, ...");
    autoplay->add_option("LEVEL", cl.autoplayTarget, "what the mode plays (defence: Defence1..3)");
    options.Game(*autoplay);
    options.Seconds(*autoplay, "how long a bot plays where the mode allows it (runner: default 120)");
    autoplay->add_flag("--ads", cl.ads, "play with the ad layer (bots play without it by default)");

    struct Tool {
        const char* name;
        const char* about;
    };
    for (const Tool& tool : {Tool{"save", "Decrypt the save file and print it as JSON."},
                             Tool{"prefs", "Print every preference key with its type and value."},
                             Tool{"reminders", "Print the pending local reminders."}}) {
        CLI::App* sub = program.add_subcommand(tool.name, tool.about);
        // A bare `save` is thus a parse error, which the last catch clause below rewords. The
        // options sit on `show`, so --data-dir has to follow that word.
        sub->require_subcommand(1);
        CLI::App* show = sub->add_subcommand("show", tool.about);
        options.DataDir(*show);
    }

    // CLI11 copies the footer into a subcommand when it is created, so changing it only now leaves
    // the short text with the commands. Set before them, this longer one would show up in the help
    // of each command.
    program.footer(k_ProgramFooter);

    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes the arguments last first
    try {
        // CallForHelp and ExtrasError both derive from CLI::ParseError, so their clauses have to
        // stay above the general one, which would otherwise take them first.
        program.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        cl.command = "help";
        cl.output = program.help();  // the help of the command named, if any
        return cl;
    } catch (const CLI::ExtrasError&) {
        throw UsageError(StrayArguments(CliDeepestCommand(program)));
    } catch (const CLI::ParseError& e) {
        const CLI::App& where = CliDeepestCommand(program);
        std::string what = e.what();
        // CLI11 raises RequiredError both for a missing SCENE and for a missing action, and only
        // the text tells them apart. A bare `save` ends up as "save: needs an action: show (see
        // brimwald save --help)".
        if (e.get_name() == "RequiredError" && what.find("subcommand") != std::string::npos)
            what = "needs an action: show";
        const std::string path = CliCommandPath(where);
        throw UsageError((path.empty() ? "" : path + ": ") + what + CliHelpHint(where));
    }
    options.Finish();

    if (version) {
        // Reached by `--version run Town`. With the words the other way round, --version is a
        // stray option of `run` and has already been refused.
        if (!program.get_subcommands().empty()) throw UsageError("--version takes no command");
        cl.command = "help";
        cl.output = std::string("brimwald ") + BRIMWALD_VERSION + "\n";
        return cl;
    }
    // Runs at most once, and not at all without a command. For `save show` it sets the command to
    // "save" and the subject to "show"; for the others the subject stays the positional argument.
    for (const CLI::App* sub : program.get_subcommands()) {
        cl.command = sub->get_name();
        for (const CLI::App* action : sub->get_subcommands()) cl.subject = action->get_name();
    }
    // RunHeadless casts this quotient to long long, which is undefined when it does not fit. At
    // the default 1/60 s per frame, 1e17 seconds would be about 6e18 frames and is refused. With
    // --frames the quotient is not used, so it is not checked.
    if (cl.command == "run" && !cl.frames &&
        cl.seconds.value_or(k_DefaultRunSeconds) / cl.session.dt > k_MaxRunFrames)
        throw UsageError("--seconds and --dt give more frames than a run can count");
    if (cl.noAds && cl.ads) throw UsageError("give --ads or --no-ads, not both");
    // Bots play without ads unless asked, so their runs stay short and their accounts comparable.
    cl.session.noAds = cl.noAds || (cl.command == "autoplay" && !cl.ads);
    // Needs cl.command settled by the loop above. `run Town` starts in Town, while `autoplay
    // defence Defence2` puts Defence2 here and keeps "defence" as the subject that picks the mode.
    // Left empty, it means the game's first scene.
    cl.session.scene = cl.command == "run" || cl.command == "play" ? cl.subject
                       : cl.command == "autoplay"                  ? cl.autoplayTarget
                                                                   : "";
    return cl;
}

}  // namespace app
