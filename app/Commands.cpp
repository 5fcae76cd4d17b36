/*
 * Carries out a parsed command line and turns the outcome into the process exit code. RunCommand
 * answers help at once, sets the log level and hands over to one function per command. RunHeadless
 * reads its input files first, then builds a session, steps it frame by frame and prints the
 * requested values; RunAutoplay looks up a registered mode and lets it run. Both reset the log's
 * error count before the game starts, because RunExitCode reads that shared count at the end.
 * Engine errors caught while loading give 2, errors logged during a run give 1.
 */
#include "app/Commands.h"

#include <cmath>
#include <iostream>
#include <tuple>

#include "app/Autoplay.h"
#include "app/InputScript.h"
#include "app/ReplayClock.h"
#include "app/ReminderCommands.h"
#include "app/SaveCommands.h"
#include "app/StateHash.h"
#include "app/Watch.h"
#include "platform/engine/Log.h"
#include "platform/services/Application.h"

namespace app {

int RunExitCode(int failures) { return failures > 0 || engine::Log::ErrorCount() > 0 ? 1 : 0; }

int RunCommand(const CommandLine& cl) {
    if (cl.command == "help") {
        std::cout << cl.output;
        return 0;
    }
    engine::LogLevel level = engine::LogLevel::Info;
    // The result is ignored because the parser has already refused unknown names; Info stands if a
    // CommandLine built elsewhere holds one.
    engine::ParseLogLevel(cl.logLevel, level);
    engine::Log::SetMinimumLevel(level);
    if (cl.command == "run") return RunHeadless(cl);
    if (cl.command == "play") return RunWindow(cl);
    if (cl.command == "autoplay") return RunAutoplay(cl);
    // The remaining commands need only the resolved folder, not a session. `prefs` is the
    // fall-through, so a new command has to be handled above it.
    auto folder = engine::Application::ResolveDataFolder(cl.session.dataDir);
    if (cl.command == "save") return RunSaveShow(folder);
    if (cl.command == "reminders") return RunRemindersShow(folder);
    return RunPrefsShow(folder);
}

int RunHeadless(const CommandLine& cl) {
    std::optional<InputScript> script;
    std::vector<Watch> watches, prints;
    // Done before the session exists, so a bad script or expression ends the command before the
    // data folder is claimed.
    try {
        if (cl.input) script = InputScript::Load(*cl.input);
        for (const auto& w : cl.watch) watches.emplace_back(w);
        for (const auto& p : cl.print) prints.emplace_back(p);
    } catch (const engine::LoadError& e) {
        std::cerr << "brimwald: " << e.what() << "\n";
        return 2;
    }
    SessionOptions options = cl.session;
    // A replay starts on the screen it was recorded on, at the time it was recorded at.
    if (script && script->StartScreen()) std::tie(options.screenWidth, options.screenHeight) = *script->StartScreen();
    std::optional<ReplayClock> clock;
    if (script && script->StartClock()) clock.emplace(*script->StartClock());
    std::unique_ptr<GameSession> session;
    // Reset before the session is built, so that errors logged while the scene loads count towards
    // the exit code.
    engine::Log::ResetErrorCount();
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const engine::EngineError& e) {
        // Scene, template, asset and game.json errors: one line naming file, object, component and setting.
        std::cerr << "brimwald: " << e.what() << "\n";
        return 2;
    }
    engine::World& world = session->world();
    const float dt = cl.session.dt;
    // A replay lasts as long as the session it recorded, unless told otherwise.
    const bool replayLength = !cl.frames && !cl.seconds && script && script->LastStepFrame() > 0;
    // --frames wins, then --seconds, then the replay's own length, then the default. The 1e-6
    // absorbs float rounding: 7 s at a --dt of 0.7 divides to about 10.0000002, which would round
    // up to 11 frames instead of 10.
    long long frames = cl.frames     ? *cl.frames
                       : replayLength ? static_cast<long long>(script->LastStepFrame())
                                      : static_cast<long long>(std::ceil(cl.seconds.value_or(k_DefaultRunSeconds) / dt - 1e-6));
    // Taken after loading, so the difference below covers only the frames stepped here.
    std::uint64_t uncaughtBefore = world.UncaughtErrorCount();
    for (auto& w : watches) w.Check(world, std::cout);
    for (long long f = 0; f < frames && !session->QuitRequested(); ++f) {
        // Input due on this frame goes in before the step, so the frame already sees it.
        if (script) script->RunDue(world);
        // A replay's frame lasts what it lasted in the window; other frames last --dt.
        const std::optional<float> step = script ? script->TakeStep() : std::nullopt;
        if (clock) {
            // The clock the window's game read: the last one noted, moved on by each later frame's step.
            const std::optional<std::int64_t> noted = script->TakeClock();
            // Frame 0 already stands at the replay's start time, so advancing begins with the
            // second frame. A noted time is set afterwards and overrides the computed one.
            if (f > 0) clock->Advance(step.value_or(dt));
            if (noted) clock->Set(*noted);
        }
        session->Step(step);
        for (auto& w : watches) w.Check(world, std::cout);
    }
    for (auto& p : prints) std::cout << p.expression() << " = " << p.Read(world) << "\n";
    if (cl.stateHash) PrintStateHash(world, std::cout);
    std::cout.flush();
    int failures = static_cast<int>(world.UncaughtErrorCount() - uncaughtBefore) + (script ? script->errors() : 0);
    // Destroyed before the exit code is worked out, so that an error logged during shutdown still
    // turns it into 1. The prints and the hash above need the world and have to come earlier.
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
                // A mode's own failure code is passed on as it is; a mode that returns 0 still
                // ends with 1 if the run logged an error.
                return code != 0 ? code : RunExitCode(0);
            } catch (const engine::EngineError& e) {
                std::cerr << "brimwald: " << e.what() << "\n";
                return 2;
            }
        }
    throw UsageError("unknown autoplay mode '" + cl.subject + "' (`brimwald autoplay` lists the modes)");
}

}  // namespace app
