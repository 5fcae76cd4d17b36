#pragma once
// The application's services: data folder, device identifier, opening addresses, quitting,
// quality levels, target frame rate, screen sleep and the platform's name. All static; the state
// lives for the run of the program and is safe to touch from any thread.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    // ---- Data folder --------------------------------------------------------------------------
    // Where the data folder is, in this order: cli (--data-dir), else $BRIMWALD_DATA_DIR, else
    // $XDG_DATA_HOME/brimwald (only when that is an absolute path, as the XDG base-directory rules say), else
    // $HOME/.local/share/brimwald (HOME from the user database when unset). Empty variables count
    // as unset. Creates nothing.
    static std::filesystem::path ResolveDataFolder(std::optional<std::filesystem::path> cli = std::nullopt);
    // The data folder, resolved on first use (ResolveDataFolder()) unless set; created (with its
    // parents) when it does not exist. Throws std::filesystem::filesystem_error when it cannot be.
    static std::filesystem::path DataFolder();
    // Fixes the data folder (the command line calls it with ResolveDataFolder(--data-dir); tests
    // with a temporary folder) and creates it. Forgets a device identifier read from the old folder.
    static void SetDataFolder(const std::filesystem::path& folder);

    // ---- Device identifier --------------------------------------------------------------------
    // A stable per-machine identifier (32 lower-case hex digits): $BRIMWALD_DEVICE_ID when set and
    // not empty; else HMAC-SHA256 under /etc/machine-id of an app-specific label (so the machine
    // id itself is never exposed); else a random identifier created once in
    // "<data folder>/device-id" and read back ever after. Never logged.
    static std::string DeviceId();
    // The same identifier when it already exists, without creating "<data folder>/device-id" (read-only tools);
    // none when it would have to be made.
    static std::optional<std::string> ExistingDeviceId();

    // ---- Opening addresses --------------------------------------------------------------------
    using UrlOpener = std::function<void(const std::string& url)>;
    // Logs "Opening <url>" and hands the address to the installed opener, if any (headless runs
    // install none, so they only log). An address that is empty, starts with '-' or holds a
    // control character is refused with a warning and not opened.
    static void OpenUrl(const std::string& url);
    // The desktop front-end installs XdgOpen; tests install a recorder. Empty: only log.
    static void SetUrlOpener(UrlOpener opener);
    // Runs "xdg-open <url>" with the address as one argument (fork + execvp, no shell), detached:
    // it does not wait for the opener, and leaves no zombie. Logs an error when it cannot start.
    static void XdgOpen(const std::string& url);

    // ---- Quitting -----------------------------------------------------------------------------
    // Asks the main loop to end after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();

    // ---- Quality levels and frame rate ---------------------------------------------------------
    static const std::vector<std::string>& QualityNames();  // {"Low", "Medium", "High"}
    static int QualityLevel();                               // index into QualityNames(); default 2
    static void SetQualityLevel(int level);                  // clamped to the valid range
    static int TargetFrameRate();                            // frames per second; default 60
    static void SetTargetFrameRate(int fps);                 // <= 0: as fast as the display allows

    // ---- Screen ---------------------------------------------------------------------------------
    // Whether the screen must stay on while the game runs (the front-end inhibits the screen saver).
    static void SetScreenNeverSleeps(bool neverSleeps);
    static bool ScreenNeverSleeps();

    // "Linux" (or the name of the system the program was built for).
    static std::string PlatformName();

    // Back to the start-up state: data folder unresolved, no opener, no quit request, quality,
    // frame rate and screen setting at their defaults, device identifier forgotten. For tests.
    static void ResetForTesting();
};

}  // namespace engine
