// Autoplay "runner": flies the endless tunnel by dragging a finger (RunnerPilot), dodging enemies and
// collecting coins, and prints distance, score and coins at the crash or when the time is up.
#include <cmath>
#include <ostream>

#include "app/Autoplay.h"
#include "app/autoplay/RunnerPilot.h"
#include "runner/GameManager.h"
#include "runner/PlayerController.h"
#include "runner/RunnerScreen.h"
#include "runner/ScoreManager.h"

namespace {

// Used when the session options give no positive play time.
constexpr double k_RunnerDefaultSeconds = 120;
constexpr double k_RunnerReportEvery = 30;

struct Flight {
    // Negative means the flight has not begun. seconds() then returns 0, so neither the time limit
    // nor the progress reports can trigger while the bot is still waiting for play to start.
    double startTime = -1;
    float startZ = 0, lastZ = 0;
    double seconds(engine::World& w) const { return startTime < 0 ? 0 : w.time().time - startTime; }
};

void Report(std::ostream& out, const char* lead, double seconds, float distance, const Skylane::RunnerScreen* screen) {
    const Skylane::ScoreManager* score = Skylane::ScoreManager::Instance();
    // Seconds are rounded to one decimal by way of tenths: 12.34 becomes 123, then 12.3.
    out << lead << std::lround(seconds * 10) / 10.0 << " s distance " << std::lround(distance) << " score "
        << (score ? score->Score() : 0) << " coins " << (screen ? screen->runCoins() : 0) << "\n";
}

int PlayRunner(const app::SessionOptions& base, std::ostream& out) {
    app::SessionOptions options = base;
    options.scene = "Runner";
    const double limit = base.playSeconds > 0 ? base.playSeconds : k_RunnerDefaultSeconds;
    app::GameSession session(options);
    engine::World& world = session.world();
    session.Step();
    auto* screen = world.FindFirstObjectOfType<Skylane::RunnerScreen>();
    if (!Skylane::GameManager::Instance() || !Skylane::PlayerController::Instance() || !screen) {
        out << "runner: the Runner scene has no game manager, dragon or runner screen\n";
        return 1;
    }
    const Skylane::ScoreManager* score = Skylane::ScoreManager::Instance();
    out << "runner: flying the tunnel for up to " << limit << " s (best score so far " << (score ? score->HighScore() : 0)
        << ")\n";

    app::RunnerPilot pilot;
    Flight flight;
    double nextReport = k_RunnerReportEvery;
    bool crashed = false;
    while (!session.QuitRequested()) {
        Skylane::PlayerController* dragon = Skylane::PlayerController::Instance();
        // Updated only while the dragon is uncrashed, so whatever moves it after the crash does
        // not count towards the distance.
        if (dragon && !dragon->crashed()) flight.lastZ = dragon->transform().position().z;
        if (flight.startTime < 0 && Skylane::GameManager::IsPlaying()) {
            flight.startTime = world.time().time;
            flight.startZ = flight.lastZ;
        }
        // Tested before the time limit, so a crash seen in the very frame the time runs out still
        // counts as a crash.
        if (screen->crashed()) {
            crashed = true;
            break;
        }
        if (flight.seconds(world) >= limit) break;
        if (flight.startTime < 0 && world.time().time > 10) {
            out << "runner: the flight did not start\n";
            return 1;
        }
        // With the default limit of 120 s the reports come at 30, 60 and 90 s; at 120 s the check
        // above leaves the loop first.
        if (flight.seconds(world) >= nextReport) {
            Report(out, "  t=", flight.seconds(world), flight.lastZ - flight.startZ, screen);
            nextReport += k_RunnerReportEvery;
        }
        // The touches must be fed before the step, which runs the frame that reads them.
        pilot.Act();
        session.Step();
    }
    pilot.Release();
    // Taken before the extra steps below, which advance the world clock and would otherwise
    // lengthen the reported survival time.
    const double seconds = flight.seconds(world);
    const float distance = flight.lastZ - flight.startZ;
    if (crashed) {
        // Runs slightly past the screen's own delay, so that resultShown() is read after the
        // result was due.
        session.StepSeconds(screen->resultDelay + 0.1f);
        out << "runner: crashed" << (screen->resultShown() ? ", result screen shown" : "") << "\n";
    }
    Report(out, "runner: survived ", seconds, distance, screen);
    // Reaching the time limit or a quit request counts as success; a crash gives 1.
    return crashed ? 1 : 0;
}

}  // namespace

BW_AUTOPLAY_MODE("runner", "flies the endless tunnel by dragging; prints distance, score and coins (--seconds S)",
                 PlayRunner);
