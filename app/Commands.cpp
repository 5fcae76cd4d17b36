#include "app/Commands.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/Autoplay.h"
#include "app/InputScript.h"
#include "app/ReminderCommands.h"
#include "app/SaveCommands.h"
#include "app/Watch.h"
#include "platform/engine/Log.h"
#include "platform/services/Application.h"

namespace app {
namespace {

// Frames a run can count (well inside long long, so the frame number never overflows).
constexpr double k_MaxFrames = 1e18;
constexpr double k_DefaultRunSeconds = 10;

double ParseNumber(const std::string& flag, const std::string& text) {
    try {
        std::size_t used = 0;
        double v = std::stod(text, &used);
        // "nan" and "inf" parse as numbers but are no count, size or time.
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        throw UsageError(flag + " expects a number, got '" + text + "'");
    }
}

void ParseSize(const std::string& flag, const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) throw UsageError(flag + " expects WxH, e.g. 1080x1920");
    double a = ParseNumber(flag, text.substr(0, x)), b = ParseNumber(flag, text.substr(x + 1));
    if (a < 1 || b < 1 || a > 16384 || b > 16384) throw UsageError(flag + " expects a size between 1 and 16384");
    w = static_cast<int>(a);
    h = static_cast<int>(b);
}

}  // namespace

int RunExitCode(int failures) { return failures > 0 || engine::Log::ErrorCount() > 0 ? 1 : 0; }

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::size_t i = 0;
    if (i < args.size() && args[i].rfind("--", 0) != 0) {
        cl.command = args[i++];
        if (cl.command != "play" && cl.command != "run" && cl.command != "autoplay" && cl.command != "save" &&
            cl.command != "prefs" && cl.command != "reminders")
            throw UsageError("unknown command '" + cl.command + "'");
        if (i < args.size() && args[i].rfind("--", 0) != 0) cl.subject = args[i++];
        // An autoplay mode may name what it plays (autoplay defence Defence2).
        if (cl.command == "autoplay" && i < args.size() && args[i].rfind("--", 0) != 0) cl.autoplayTarget = args[i++];
    }
    auto value = [&](const std::string& flag) -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
        return args[++i];
    };
    // Values after --watch/--print/--content up to the next flag all belong to it.
    auto values = [&](const std::string& flag, auto& out) {
        std::size_t before = out.size();
        while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) out.emplace_back(args[++i]);
        if (out.size() == before) throw UsageError(flag + " needs a value");
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seconds") {
            cl.seconds = ParseNumber(a, value(a));
            if (*cl.seconds < 0) throw UsageError("--seconds must be >= 0");
        } else if (a == "--frames") {
            double f = ParseNumber(a, value(a));
            // Range first: converting a double beyond long long is undefined.
            if (f < 0 || f > k_MaxFrames || f != std::floor(f))
                throw UsageError("--frames expects a whole number >= 0");
            cl.frames = static_cast<long long>(f);
        } else if (a == "--dt") {
            cl.session.dt = static_cast<float>(ParseNumber(a, value(a)));
            if (!(cl.session.dt > 0 && cl.session.dt <= 1)) throw UsageError("--dt must be in (0, 1] seconds");
        } else if (a == "--seed") {
            double s = ParseNumber(a, value(a));
            if (s < 0 || s >= 18446744073709551616.0 || s != std::floor(s))
                throw UsageError("--seed expects a whole number >= 0");
            cl.session.seed = static_cast<std::uint64_t>(s);
        } else if (a == "--data-dir") {
            // An empty folder would silently fall back to the player's real data folder.
            if (value(a).empty()) throw UsageError("--data-dir needs a folder, got an empty path");
            cl.session.dataDir = args[i];
        } else if (a == "--content") {
            values(a, cl.session.content);
        } else if (a == "--bare") {
            cl.session.bare = true;
        } else if (a == "--no-ads") {
            cl.noAds = true;
        } else if (a == "--ads") {
            cl.ads = true;
        } else if (a == "--input") {
            cl.input = value(a);
            std::error_code ec;
            if (std::filesystem::is_directory(*cl.input, ec))
                throw UsageError("--input expects an input-script file; " + *cl.input + " is a folder");
        } else if (a == "--watch") {
            values(a, cl.watch);
        } else if (a == "--print") {
            values(a, cl.print);
        } else if (a == "--log-level") {
            cl.logLevel = value(a);
            engine::LogLevel level;
            if (!engine::ParseLogLevel(cl.logLevel, level))
                throw UsageError("--log-level expects debug, info, warning or error");
        } else if (a == "--screen") {
            ParseSize(a, value(a), cl.session.screenWidth, cl.session.screenHeight);
        } else if (a == "--window") {
            ParseSize(a, value(a), cl.windowWidth, cl.windowHeight);
            cl.windowSizeGiven = true;
        } else if (a == "--screenshot") {
            cl.screenshot = value(a);
            std::string extension = std::filesystem::path(*cl.screenshot).extension().string();
            for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension != ".png")
                throw UsageError("--screenshot writes PNG images: give a FILE.png, got '" + *cl.screenshot + "'");
        } else if (a == "--mouse") {
            cl.mouseAsMouse = true;
        } else if (a == "--check-contrast") {
            cl.checkContrast = true;
        } else {
            throw UsageError("unknown option '" + a + "'");
        }
    }
    if (cl.seconds && cl.frames) throw UsageError("give --seconds or --frames, not both");
    if (cl.command == "run" && !cl.frames &&
        cl.seconds.value_or(k_DefaultRunSeconds) / cl.session.dt > k_MaxFrames)
        throw UsageError("--seconds and --dt give more frames than a run can count");
    if (cl.command == "run" && cl.subject.empty()) throw UsageError("run needs a SCENE");
    if ((cl.command == "save" || cl.command == "prefs" || cl.command == "reminders") && cl.subject != "show")
        throw UsageError(cl.command + " knows one action: show");
    if (cl.noAds && cl.ads) throw UsageError("give --ads or --no-ads, not both");
    // Bots play without ads unless asked, so their runs stay short and their accounts comparable.
    cl.session.noAds = cl.noAds || (cl.command == "autoplay" && !cl.ads);
    cl.session.scene = cl.command == "run" || cl.command == "play" ? cl.subject
                       : cl.command == "autoplay"                  ? cl.autoplayTarget
                                                                   : "";
    return cl;
}

int RunCommand(const CommandLine& cl) {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::ParseLogLevel(cl.logLevel, level);
    engine::Log::SetMinimumLevel(level);
    if (cl.command == "run") return RunHeadless(cl);
    if (cl.command == "play") return RunWindow(cl);
    if (cl.command == "autoplay") return RunAutoplay(cl);
    auto folder = engine::Application::ResolveDataFolder(cl.session.dataDir);
    if (cl.command == "save") return RunSaveShow(folder);
    if (cl.command == "reminders") return RunRemindersShow(folder);
    return RunPrefsShow(folder);
}

int RunHeadless(const CommandLine& cl) {
    std::optional<InputScript> script;
    std::vector<Watch> watches, prints;
    try {
        if (cl.input) script = InputScript::Load(*cl.input);
        for (const auto& w : cl.watch) watches.emplace_back(w);
        for (const auto& p : cl.print) prints.emplace_back(p);
    } catch (const engine::LoadError& e) {
        std::cerr << "brimwald: " << e.what() << "\n";
        return 2;
    }
    std::unique_ptr<GameSession> session;
    engine::Log::ResetErrorCount();
    try {
        session = std::make_unique<GameSession>(cl.session);
    } catch (const engine::EngineError& e) {
        // Scene, template, asset and game.json errors: one line naming file, object, component and setting.
        std::cerr << "brimwald: " << e.what() << "\n";
        return 2;
    }
    engine::World& world = session->world();
    const float dt = cl.session.dt;
    long long frames = cl.frames ? *cl.frames
                                 : static_cast<long long>(std::ceil(cl.seconds.value_or(k_DefaultRunSeconds) / dt - 1e-6));
    std::uint64_t uncaughtBefore = world.UncaughtErrorCount();
    for (auto& w : watches) w.Check(world, std::cout);
    for (long long f = 0; f < frames && !session->QuitRequested(); ++f) {
        if (script) script->RunDue(world);
        session->Step();
        for (auto& w : watches) w.Check(world, std::cout);
    }
    for (auto& p : prints) std::cout << p.expression() << " = " << p.Read(world) << "\n";
    std::cout.flush();
    int failures = static_cast<int>(world.UncaughtErrorCount() - uncaughtBefore) + (script ? script->errors() : 0);
    session.reset();
    return RunExitCode(failures);
}

int RunAutoplay(const CommandLine& cl) {
    const auto& modes = AutoplayModes();
    if (cl.subject.empty()) {
        std::cout << "Autoplay modes:\n";
        for (const auto& m : modes) std::cout << "  " << m.name << "  " << m.description << "\n";
        if (modes.empty()) std::cout << "  (none yet)\n";
        return 0;
    }
    for (const auto& m : modes)
        if (m.name == cl.subject) {
            engine::Log::ResetErrorCount();
            try {
                SessionOptions options = cl.session;
                if (cl.seconds) options.playSeconds = *cl.seconds;
                const int code = m.run(options, std::cout);
                return code != 0 ? code : RunExitCode(0);
            } catch (const engine::EngineError& e) {
                std::cerr << "brimwald: " << e.what() << "\n";
                return 2;
            }
        }
    throw UsageError("unknown autoplay mode '" + cl.subject + "'");
}

}  // namespace app
