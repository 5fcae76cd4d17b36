/*
 * Runs the game in a window: opens SDL and a GL context, builds the session and its drawers, then
 * repeats one frame until a frame or time limit, a quit or a closed window. In each frame scripted
 * clicks and keys join SDL's event queue, events become input for the world, the world takes one
 * step, sound follows, and the picture is drawn, checked or saved if asked, and swapped. Input,
 * replay notes and step keep that order, because an action is recorded against the step about to
 * run. The loop's lambdas hold width and height by reference, so a resize reaches them.
 */
#include "app/frontend/GameWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/ReplayClock.h"
#include "app/StateHash.h"
#include "app/Watch.h"
#include "app/frontend/AudioOutput.h"
#include "app/frontend/ContrastCheck.h"
#include "app/frontend/DrawCalls.h"
#include "app/frontend/FrameStats.h"
#include "app/frontend/Gl.h"
#include "app/frontend/InputBridge.h"
#include "app/frontend/NoticeBanner.h"
#include "app/frontend/PngFile.h"
#include "app/frontend/AdDrawer.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/SoundBridge.h"
#include "app/frontend/SpriteAtlas.h"
#include "app/frontend/TextRenderer.h"
#include "app/frontend/UiBatch.h"
#include "app/frontend/UiBatchDraw.h"
#include "app/frontend/UiDrawer.h"
#include "app/frontend/UiShapes.h"
#include "app/frontend/UiTexturePages.h"
#include "menus/OptionsMenu.h"
#include "platform/engine/Log.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"

namespace app::frontend {
namespace {

using Clock = std::chrono::steady_clock;

// A scripted press: a click, or (with a second point) a drag to it over k_ScriptedDragFrames frames.
struct ScriptedClick {
    // Compared with the window loop's own counter, which starts at 0. The coordinates are in
    // window units like those of a real mouse event, and are scaled to pixels later.
    long long frame = 0;
    int x = 0, y = 0;
    bool drag = false;
    int toX = 0, toY = 0;
};
constexpr long long k_ScriptedDragFrames = 12;

// Reads items such as "120:300,200" (a click) or "120:300,200>500,200" (a drag). After the first
// point another character is tried: none left means a click, and anything other than '>' with a
// full second point rejects the item. A rejected item is warned about and skipped while the others
// are kept; a null text, an unset variable, gives an empty list.
std::vector<ScriptedClick> ParseClicks(const char* text) {
    std::vector<ScriptedClick> clicks;
    if (!text) return clicks;
    std::stringstream all(text);
    std::string item;
    while (std::getline(all, item, ';')) {
        if (item.empty()) continue;
        ScriptedClick c;
        char colon = 0, comma = 0;
        std::stringstream one(item);
        bool ok = static_cast<bool>(one >> c.frame >> colon >> c.x >> comma >> c.y) && colon == ':' && comma == ',' &&
                  c.frame >= 0;
        char arrow = 0, comma2 = 0;
        if (ok && one >> arrow) {
            c.drag = arrow == '>' && static_cast<bool>(one >> c.toX >> comma2 >> c.toY) && comma2 == ',';
            ok = c.drag;
        }
        if (!ok) {
            engine::Log::Warning(engine::Str("BRIMWALD_CLICKS: ignoring '", item, "' (expected FRAME:X,Y or FRAME:X,Y>X2,Y2)"));
            continue;
        }
        clicks.push_back(c);
    }
    return clicks;
}

// Queues the event with SDL instead of calling the input code, so a scripted press takes the same
// path as a real one, including the scaling and the press filter.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = 0;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// A scripted key (BRIMWALD_KEYS="FRAME:NAME;...", SDL key names such as Escape): down before FRAME, up a frame later.
struct ScriptedKey {
    long long frame = 0;
    SDL_Keycode key = SDLK_UNKNOWN;
};

std::vector<ScriptedKey> ParseKeys(const char* text) {
    std::vector<ScriptedKey> keys;
    if (!text) return keys;
    std::stringstream all(text);
    std::string item;
    while (std::getline(all, item, ';')) {
        if (item.empty()) continue;
        const std::size_t colon = item.find(':');
        ScriptedKey k;
        // The first character that is not a digit must be the colon, and it may not come first. So
        // std::stoll gets at least one digit and no sign or letter: "90:Escape" passes, ":Escape"
        // and "-1:Escape" do not.
        bool ok = colon != std::string::npos && colon > 0 &&
                  item.find_first_not_of("0123456789") == colon;
        if (ok) {
            k.frame = std::stoll(item.substr(0, colon));
            k.key = SDL_GetKeyFromName(item.substr(colon + 1).c_str());
            ok = k.key != SDLK_UNKNOWN;
        }
        if (!ok) {
            engine::Log::Warning(engine::Str("BRIMWALD_KEYS: ignoring '", item, "' (expected FRAME:KEY)"));
            continue;
        }
        keys.push_back(k);
    }
    return keys;
}

// Fills in both the key code and the scan code, so a handler can read either. The repeat field
// stays 0 from the zeroed event, which the F3 check in the loop relies on.
void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

std::filesystem::path FontFile() {
    std::filesystem::path shipped = GameSession::GameDataFolder() / "fonts" / "DejaVuSans.ttf";
    // With an error code the check returns false instead of throwing when the folder cannot be
    // read, and the system's font is used.
    std::error_code ec;
    if (std::filesystem::is_regular_file(shipped, ec)) return shipped;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// SDL, its font library and the window with its GL context, released in reverse order.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool ttf = false;

    // Each part is released only if it was made, so the early returns of RunGameWindow can leave
    // at any stage of the setup. The context goes before its window, and SDL itself last.
    ~SdlWindow() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        SDL_Quit();
    }
};

// Reads the back buffer, so it must run after a draw and before the swap, which leaves that
// buffer's contents undefined. Returns false if the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // GL pads rows to 4 bytes by default. At a width of 1366 a row is 4098 bytes and would be
    // padded to 4100, shifting the rows and running past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up, PNG rows top-down.
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // Half the rows are enough, as each swap places two: with a height of 5, rows 0 and 1 trade
    // with 4 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<long>(stride * static_cast<std::size_t>(y)),
                         pixels.begin() + static_cast<long>(stride * static_cast<std::size_t>(y + 1)),
                         pixels.begin() + static_cast<long>(stride * static_cast<std::size_t>(height - 1 - y)));
    std::string error;
    if (!WritePng(file, width, height, pixels, error)) {
        std::cerr << "brimwald: screenshot: " << error << "\n";
        return false;
    }
    engine::Log::Info(engine::Str("Screenshot saved to ", file.string()));
    return true;
}

// The first line of a replay says what it is and how to play it back.
std::string ReplayComment(const CommandLine& cl, const std::string& firstScene) {
    // Reads cl.record without testing it, so call this only when recording. A scene not named on
    // the command line is written out as the session's first scene, so the replay does not depend
    // on that default.
    std::string replay = "brimwald run " + (cl.session.scene.empty() ? firstScene : cl.session.scene) + " --input " +
                         *cl.record;
    if (cl.session.seed != 1) replay += " --seed " + std::to_string(cl.session.seed);
    if (cl.session.bare) replay += " --bare";
    if (cl.session.noAds) replay += " --no-ads";
    for (const auto& c : cl.session.content) replay += " --content " + c.string();
    return "recorded by brimwald play " + std::string(BRIMWALD_VERSION) + "; replay with: " + replay +
           " (on a data folder in the state this session started from)";
}

// The default window keeps its proportions and shrinks to fit the display's usable area (below panels and
// docks, with room for the title bar); a size given on the command line is used as it is.
void FitToDisplay(const CommandLine& cl, int& width, int& height) {
    width = cl.windowWidth;
    height = cl.windowHeight;
    SDL_Rect usable{};
    if (cl.windowSizeGiven || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    constexpr int k_TitleBar = 40;
    // The smallest factor wins and 1.0 keeps the window from growing. A 1600x1000 window on a
    // usable area of 1920x540 gives min(1, 1.2, 500/1000) = 0.5, so 800x500.
    const double fit = std::min({1.0, static_cast<double>(usable.w) / width,
                                 static_cast<double>(std::max(usable.h - k_TitleBar, 1)) / height});
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
}

// The display's refresh rate, or 60 when the display does not say.
int DisplayRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

}  // namespace

// Returns 2 when the setup or a screenshot fails, otherwise the code RunExitCode gives for the
// number of failures. Script, recording and watches are opened first, so a mistake in them is
// reported before a window appears.
int RunGameWindow(const CommandLine& cl) {
    std::optional<InputScript> script;
    std::optional<InputRecorder> recorder;
    std::vector<Watch> prints;
    try {
        if (cl.input) script = InputScript::Load(*cl.input);
        if (cl.record) recorder.emplace(*cl.record);
        for (const auto& p : cl.print) prints.emplace_back(p);
    } catch (const engine::LoadError& e) {
        std::cerr << "brimwald: " << e.what() << "\n";
        return 2;
    }
    if (script) script->FollowWindow();

    // Declared before the session, drawers and audio, so it is destroyed after them and the GL
    // context outlives everything that draws with it.
    SdlWindow sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "brimwald: cannot open a window: " << SDL_GetError() << "\n";
        return 2;
    }
    // A font library that fails to start does not stop the run; the flag just keeps the destructor
    // from closing what never opened.
    sdl.ttf = TTF_Init() == 0;
    // SDL applies these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int windowWidth = 0, windowHeight = 0;
    FitToDisplay(cl, windowWidth, windowHeight);
    sdl.window = SDL_CreateWindow("Brimwald", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                  windowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        std::cerr << "brimwald: cannot open a window: " << SDL_GetError() << "\n";
        return 2;
    }
    sdl.gl = SDL_GL_CreateContext(sdl.window);
    if (!sdl.gl) {
        std::cerr << "brimwald: no OpenGL context: " << SDL_GetError() << "\n";
        return 2;
    }
    int width = windowWidth, height = windowHeight;
    // On a high-density display the drawable has more pixels than the window has units, for
    // example 2560x1440 for a 1280x720 window. Drawing uses these pixels; mouse positions come in
    // window units.
    SDL_GL_GetDrawableSize(sdl.window, &width, &height);

    // Before the session, so the first scene already lays out its interface for the window.
    engine::Screen::SetSize(std::max(width, 1), std::max(height, 1));
    // A recorded session's game reads the clock the replay gives it back (ReplayClock.h), from its start on.
    std::optional<ReplayClock> clock;
    if (recorder) clock.emplace(ReplayClock::FromTimePoint(std::chrono::system_clock::now()));
    SessionOptions options = cl.session;
    options.screenWidth = width;
    options.screenHeight = height;
    std::unique_ptr<GameSession> session;
    engine::Log::ResetErrorCount();
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const engine::EngineError& e) {
        std::cerr << "brimwald: " << e.what() << "\n";
        return 2;
    }
    engine::World& world = session->world();
    // The player's quality (shadows, particle detail) holds from the first frame, whichever scene the window
    // starts in; the options page applies it again when it opens.
    engine::Application::SetQualityLevel(TowerDefense::UI::OptionsMenu::StoredQuality());
    engine::Application::SetUrlOpener(&engine::Application::XdgOpen);

    std::vector<std::filesystem::path> dataFolders = options.content;
    dataFolders.push_back(GameSession::GameDataFolder());
    // The interface's sprites and texts share texture pages, and each frame's interface is one batch of quads.
    UiTexturePages uiPages;
    UiBatch uiBatch;
    TextRenderer text(FontFile(), uiPages);
    SpriteAtlas sprites(dataFolders, uiPages);
    SceneDrawer sceneDrawer(dataFolders);
    UiDrawer uiDrawer(text, sprites);
    // The player's input reaches the game as input-script lines, recorded for a replay when asked.
    auto feed = [&](const std::string& action, const engine::Json& line) {
        // Recorded before it runs, so an action that throws is in the replay too. The frame is the
        // count plus one because input is handled ahead of the step it belongs to.
        if (recorder) recorder->Record(world.time().frameCount + 1, line);
        try {
            RunScriptAction(world, action, line);
        } catch (const std::exception& e) {
            // A failing action is logged and the loop goes on, so one bad input does not end the
            // run.
            engine::Log::Error(engine::Str("input ", line.dump(), ": ", e.what()));
        }
    };
    InputBridge input(cl.mouseAsMouse, feed);
    if (recorder) {
        recorder->Screen(1, width, height, ReplayComment(cl, session->firstScene()));
        recorder->Clock(1, clock->Now());
        if (script) script->SetRecorder(&*recorder);
    }
    AudioOutput audio;
    SoundBridge sound(audio, dataFolders);
    FrameStats stats;
    AdDrawer adDrawer(text);
    // The ad is asked first and the widgets only if it did not take the press. This matches the
    // drawing order, where the ad lies over the widgets.
    input.SetPressFilter(
        [&](engine::Vector2 p) { return adDrawer.HandlePress(p, width, height) || uiDrawer.HandlePress(world, p, feed); });
    engine::Screen::SetSize(width, height);

    std::vector<ScriptedClick> clicks = ParseClicks(std::getenv("BRIMWALD_CLICKS"));
    const std::vector<ScriptedKey> keys = ParseKeys(std::getenv("BRIMWALD_KEYS"));
    // BRIMWALD_FRAME_DT="S" (environment): every frame steps the game by S seconds (0 to 0.25) whatever the clock
    // says, so two runs draw the same frames and their pictures can be compared pixel by pixel.
    std::optional<double> fixedDt;
    if (const char* v = std::getenv("BRIMWALD_FRAME_DT")) {
        char* end = nullptr;
        const double s = std::strtod(v, &end);
        // The whole text must be a number: "0.02" is taken, "0.02s" is not, since parsing stops
        // before its end. NaN fails both comparisons and is refused as well.
        if (end != v && *end == '\0' && s >= 0 && s <= 0.25) fixedDt = s;
        else engine::Log::Warning(engine::Str("BRIMWALD_FRAME_DT: ignoring '", v, "' (expected seconds, 0 to 0.25)"));
    }
    // Errors counted up to here, such as those while the session was built, are subtracted from
    // the exit code's failures at the end.
    const std::uint64_t uncaughtBefore = world.UncaughtErrorCount();
    // Neither 0 nor 1, so the first frame sees a change and sets the interval.
    int swapInterval = -2;
    bool keepAwake = !SDL_IsScreenSaverEnabled();
    bool screenshotTaken = false, screenshotFailed = false;
    bool closed = false;
    // The first frame has no earlier one to measure from and steps by this value, unless a fixed
    // step is set.
    double dt = 1.0 / 60.0;
    Clock::time_point previousStart = Clock::now();

    auto draw = [&](bool texts) {
        glViewport(0, 0, width, height);
        sceneDrawer.Draw(world, width, height);
        // One frame can be drawn up to three times when contrast is checked; without clearing,
        // each draw would add to the quads of the last.
        uiBatch.Clear();
        UiPainter paint(uiBatch, uiPages.Solid());
        uiDrawer.Draw(paint, input.pointer(), input.pointerHeld(), texts);
        // What lies over every widget is drawn in both renders of the contrast check: a banner covering a label
        // hides it in both, rather than reading as the label's own pixels.
        adDrawer.Draw(paint, width, height);
        DrawNoticeBanner(text, paint, width, height);
        if (texts) stats.Draw(text, paint, width, height);
        DrawUiBatch(uiBatch, width, height);
    };
    // --check-contrast: each new look of the interface is drawn once without its texts and every text measured
    // against the pixels read back; texts below the minimum are reported once each.
    std::size_t checkedLook = 0;
    int looksChecked = 0, textsChecked = 0;
    std::set<std::pair<std::string, std::string>> faint;
    auto checkContrast = [&] {
        // A look already measured is skipped, because a check costs two read-backs and two more
        // draws.
        if (uiDrawer.signature() == checkedLook) return;
        checkedLook = uiDrawer.signature();
        auto readBack = [&] {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        const std::vector<std::uint8_t> withText = readBack();
        draw(false);
        const std::vector<std::uint8_t> behind = readBack();
        ++looksChecked;
        for (const ContrastResult& r : ContrastCheck::Measure(uiDrawer.textBoxes(), withText, behind, width, height)) {
            ++textsChecked;
            // The pair is stored only when the ratio is too low, as the first test ends the
            // condition otherwise. So faint holds just the failing texts, and one seen again in
            // another look is not printed twice.
            if (r.ratio >= ContrastCheck::k_Minimum || !faint.emplace(r.box.owner, r.box.text).second) continue;
            std::printf("contrast %.2f:1 below %.1f:1 in %s: '%s' (%s) colour %02x%02x%02x over %02x%02x%02x\n", r.ratio,
                        ContrastCheck::k_Minimum, world.ActiveSceneName().c_str(), r.box.text.c_str(), r.box.owner.c_str(),
                        static_cast<unsigned>(r.box.color.r * 255), static_cast<unsigned>(r.box.color.g * 255),
                        static_cast<unsigned>(r.box.color.b * 255), static_cast<unsigned>(r.behind.r * 255),
                        static_cast<unsigned>(r.behind.g * 255), static_cast<unsigned>(r.behind.b * 255));
        }
        // The back buffer now holds the picture without texts; this puts the full one back before
        // the screenshot and the swap.
        draw(true);
    };

    for (long long frame = 0; !cl.frames || frame < *cl.frames; ++frame) {
        const Clock::time_point start = Clock::now();
        // Measured from start to start. After a stall of three seconds the world steps 0.25 s
        // rather than all of it at once.
        if (fixedDt) dt = *fixedDt;
        else if (frame > 0) dt = std::clamp(std::chrono::duration<double>(start - previousStart).count(), 0.0, 0.25);
        previousStart = start;
        if (clock && frame > 0) {
            // This frame began a step after the last; the real clock is noted again once it has drifted away
            // (a frame longer than the longest step, the system clock set).
            clock->Advance(static_cast<float>(dt));
            const ReplayClock::Micros real = ReplayClock::FromTimePoint(std::chrono::system_clock::now());
            // Both clocks count microseconds, so the limit in seconds is multiplied up. Setting
            // the clock and recording the same value makes the replay jump at the same step.
            if (std::abs(static_cast<double>(real - clock->Now())) > ReplayClock::k_MaxDrift * 1e6) {
                clock->Set(real);
                recorder->Clock(world.time().frameCount + 1, real);
            }
        }

        for (const auto& c : clicks) {
            // A click at frame 10 goes down at 10 and up at 12. A drag goes down at 10, moves on
            // frames 11 to 21 and is released at 22.
            const long long length = c.drag ? k_ScriptedDragFrames : 2;
            if (c.frame == frame) {
                PushMouse(SDL_MOUSEMOTION, c.x, c.y);
                PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
            } else if (c.drag && frame > c.frame && frame < c.frame + length) {
                // Divided by length - 1, so the last move, 11 frames after the press, has t = 1
                // and reaches the target before the release.
                const double t = static_cast<double>(frame - c.frame) / static_cast<double>(length - 1);
                PushMouse(SDL_MOUSEMOTION, static_cast<int>(c.x + (c.toX - c.x) * t), static_cast<int>(c.y + (c.toY - c.y) * t));
            } else if (c.frame + length == frame) {
                PushMouse(SDL_MOUSEBUTTONUP, c.drag ? c.toX : c.x, c.drag ? c.toY : c.y);
            }
        }
        for (const ScriptedKey& k : keys) {
            if (k.frame == frame) PushKey(SDL_KEYDOWN, k.key);
            else if (k.frame + 1 == frame) PushKey(SDL_KEYUP, k.key);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) closed = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(sdl.window, &width, &height);
                width = std::max(width, 1);
                height = std::max(height, 1);
                engine::Screen::SetSize(width, height);
                if (recorder) recorder->Screen(world.time().frameCount + 1, width, height);
            }
            // Repeats are left out, or holding F3 would make the overlay flicker. The key still
            // goes on to the game's input below.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_F3) stats.visible = !stats.visible;
            }
            int windowWidth = 1, windowHeight = 1;
            // Asked again for each event, since a resize earlier in the same queue changes the
            // scale for the mouse events after it.
            SDL_GetWindowSize(sdl.window, &windowWidth, &windowHeight);
            input.Handle(e, static_cast<float>(width) / static_cast<float>(std::max(windowWidth, 1)),
                         static_cast<float>(height) / static_cast<float>(std::max(windowHeight, 1)), height);
        }
        // Leaves before the step, so a closed window adds no further frame to the world or the
        // recording.
        if (closed) break;

        // Scripted actions and the recorded step length both come before the world's step:
        // frameCount + 1 names the frame that is about to run.
        if (script) script->RunDue(world);
        if (recorder) recorder->Step(world.time().frameCount + 1, static_cast<float>(dt));
        world.Step(static_cast<float>(dt));
        sound.Sync(world);
        const Clock::time_point updated = Clock::now();
        if (session->QuitRequested()) break;
        // Summed steps can land a hair below the limit; without the small allowance one extra
        // frame would run.
        if (cl.seconds && world.time().unscaledTime >= *cl.seconds - 1e-6) break;

        draw(true);
        if (cl.checkContrast) checkContrast();
        // Taken on the last frame of a run with a frame limit. Runs that end another way are
        // handled after the loop.
        if (cl.screenshot && cl.frames && frame + 1 == *cl.frames) {
            screenshotTaken = true;
            screenshotFailed = !SaveScreenshot(*cl.screenshot, width, height);
        }
        SDL_GL_SwapWindow(sdl.window);
        text.EndFrame();
        const Clock::time_point drawn = Clock::now();

        // The display's rate (vsync where the driver gives it, and a sleep where it does not), or less where the
        // game asks for less.
        const int wanted = engine::Application::TargetFrameRate();
        // Asked every frame, so a window moved to another display takes on that display's rate.
        const int displayRate = DisplayRate(sdl.window);
        const int fps = wanted > 0 ? std::min(wanted, displayRate) : displayRate;
        // On a 144 Hz display a wish for 60 gives 60 frames with vsync off, paced by the sleep
        // below; a wish for 200 is cut to 144 with vsync on.
        const int wantInterval = fps >= displayRate ? 1 : 0;
        if (wantInterval != swapInterval) {
            SDL_GL_SetSwapInterval(wantInterval);
            swapInterval = wantInterval;
        }
        // Counts from the frame's start, so work and sleep together fill the frame: at 60 a
        // second, 10 ms of work leaves about 6.7 ms of sleep. A frame already late does not sleep.
        std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / fps));
        if (const bool awake = engine::Application::ScreenNeverSleeps(); awake != keepAwake) {
            if (awake) SDL_DisableScreenSaver();
            else SDL_EnableScreenSaver();
            keepAwake = awake;
        }
        // The first time includes the sleep; update runs from the frame's start to the sound sync,
        // draw from there through the swap. Taking the draw calls also resets their count for the
        // next frame.
        stats.Record(std::chrono::duration<double>(Clock::now() - start).count(),
                     std::chrono::duration<double>(updated - start).count(),
                     std::chrono::duration<double>(drawn - updated).count(), DrawCalls::TakeFrame());
    }
    // The run ended early (quit, closed window): still show what the player last saw.
    if (cl.screenshot && !screenshotTaken) {
        // Drawn anew because the last swap left the back buffer undefined, and a quit or time
        // limit leaves the loop before drawing.
        draw(true);
        screenshotFailed = !SaveScreenshot(*cl.screenshot, width, height);
    }
    audio.StopAll();
    engine::Log::Info(stats.RunSummary());
    engine::Application::SetUrlOpener({});
    if (cl.checkContrast) {
        std::printf("contrast: %d texts on %d looks of the interface, %zu below %.1f:1\n", textsChecked, looksChecked,
                    faint.size(), ContrastCheck::k_Minimum);
        std::fflush(stdout);
    }
    // The watches and the state hash read the world, which the session owns, so both come before
    // the session is reset.
    for (const Watch& p : prints) std::cout << p.expression() << " = " << p.Read(world) << "\n";
    if (cl.stateHash) PrintStateHash(world, std::cout);
    std::cout.flush();
    if (recorder) {
        std::string error;
        if (recorder->Finish(error))
            engine::Log::Info(engine::Str("Replay of ", world.time().frameCount, " frames saved to ", recorder->file().string()));
        else
            engine::Log::Error(error);
    }
    // Adds uncaught errors since the loop was set up, script errors and distinct faint texts: 1, 0
    // and 2 make 3 failures.
    const int failures = static_cast<int>(world.UncaughtErrorCount() - uncaughtBefore) + (script ? script->errors() : 0) +
                         static_cast<int>(faint.size());
    // Ends the session while audio, drawers and input still exist; left to scope they would go
    // first, being declared after it.
    session.reset();
    // A screenshot that could not be saved takes precedence over the failure count.
    if (screenshotFailed) return 2;
    return RunExitCode(failures);
}

}  // namespace app::frontend
