/*
 * Keeps the application's settings and requests in one process-wide state object and resolves the
 * data folder and device identifier on demand. The mutex guards the folder, the cached identifier
 * and the opener, while the simple flags and numbers are atomics read without it. DataFolder takes
 * that mutex itself, so it must not be called with the mutex held. DeviceId takes deviceIdMutex
 * first and the state mutex only briefly inside it, an order that new code has to keep.
 */
#include "platform/services/Application.h"

#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/services/DurableFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr int k_DefaultQuality = 2;
constexpr int k_DefaultFrameRate = 60;
// Label hashed under the machine id, so that Brimwald's identifier reveals nothing of the machine
// id and differs from what other programs derive from it.
constexpr std::string_view k_DeviceIdLabel = "brimwald.device-id.v1";
constexpr const char* k_DeviceIdFile = "device-id";

struct AppState {
    std::mutex mutex;
    std::mutex deviceIdMutex;  // held while an identifier is derived, so two threads agree on it
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::string> deviceId;  // the derived or stored one, not the override
    Application::UrlOpener opener;
    std::atomic<bool> quit{false};
    std::atomic<int> quality{k_DefaultQuality};
    std::atomic<int> frameRate{k_DefaultFrameRate};
    std::atomic<bool> neverSleep{false};
};

AppState& AppStateOf() {
    // Built on the first call, which C++ makes thread-safe, so it also works from other files'
    // static initializers.
    static AppState state;
    return state;
}

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::filesystem::path HomeFolder() {
    if (auto home = Env("HOME")) return *home;
    // Reached only without a usable HOME; the current folder is the last resort when the user
    // database has no entry either.
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return std::filesystem::current_path();
}

bool IsHexId(const std::string& text) {
    // 16 bytes written as hex make 32 digits. Text of another length or with upper-case digits is
    // not accepted as a stored identifier.
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string Trim(std::string text) {
    const char* space = " \t\r\n";
    // For all-blank text the search returns npos and this erases everything; the next line then
    // adds 1 to npos, which wraps to 0, and erases from the start of an empty string.
    text.erase(0, text.find_first_not_of(space));
    text.erase(text.find_last_not_of(space) + 1);
    return text;
}

std::optional<std::string> ReadFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    line = Trim(line);
    // A blank first line counts as no value, so an empty machine-id file falls through to the
    // stored identifier.
    if (line.empty()) return std::nullopt;
    return line;
}

std::string DeriveDeviceId(const std::filesystem::path& folder) {
    if (auto machineId = ReadFirstLine("/etc/machine-id")) {
        crypto::Bytes mac = crypto::HmacSha256(crypto::AsBytes(*machineId), crypto::AsBytes(k_DeviceIdLabel));
        // HMAC-SHA256 yields 32 bytes; the first 16 give the 32 hex digits that an identifier has.
        return crypto::ToHex(std::span(mac).first(16));
    }
    const std::filesystem::path file = folder / k_DeviceIdFile;
    // A stored line that is not a valid identifier is passed over, and the new random one is
    // written in its place.
    if (auto stored = ReadFirstLine(file); stored && IsHexId(*stored)) return *stored;
    std::string id = crypto::ToHex(crypto::RandomBytes(16));
    try {
        DurableFile::Write(file, id + "\n", 0600);
    } catch (const std::exception& e) {
        // The identifier then holds for this run only; saves written now will not load next time.
        Log::Error(Str("[Application] cannot store the device identifier: ", e.what()));
    }
    return id;
}

}  // namespace

std::filesystem::path Application::ResolveDataFolder(std::optional<std::filesystem::path> cli) {
    if (cli && !cli->empty()) return *cli;
    if (auto dir = Env("BRIMWALD_DATA_DIR")) return *dir;
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return std::filesystem::path(*xdg) / "brimwald";
    return HomeFolder() / ".local" / "share" / "brimwald";
}

std::filesystem::path Application::DataFolder() {
    AppState& s = AppStateOf();
    std::lock_guard lock(s.mutex);
    if (!s.dataFolder) s.dataFolder = ResolveDataFolder();
    // Runs on every call, not just the first, so a folder deleted during the run is made again.
    std::filesystem::create_directories(*s.dataFolder);
    return *s.dataFolder;
}

void Application::SetDataFolder(const std::filesystem::path& folder) {
    AppState& s = AppStateOf();
    std::lock_guard lock(s.mutex);
    // Created before anything is stored: if this throws, the previous folder and identifier stay
    // in force.
    std::filesystem::create_directories(folder);
    s.dataFolder = folder;
    s.deviceId.reset();
}

std::string Application::DeviceId() {
    // Read afresh on each call and never cached, so the override does not replace the identifier
    // kept in the state.
    if (auto overrideId = Env("BRIMWALD_DEVICE_ID")) return *overrideId;
    // Held through the whole derivation, so a second thread waits here and then finds the cached
    // identifier instead of making another random one.
    std::lock_guard derive(AppStateOf().deviceIdMutex);
    {
        std::lock_guard lock(AppStateOf().mutex);
        if (AppStateOf().deviceId) return *AppStateOf().deviceId;
    }
    // The state mutex has been released by now because DataFolder locks it, and std::mutex cannot
    // be locked twice by one thread.
    const std::filesystem::path folder = DataFolder();
    std::string id = DeriveDeviceId(folder);
    std::lock_guard lock(AppStateOf().mutex);
    AppStateOf().deviceId = id;
    return id;
}

std::optional<std::string> Application::ExistingDeviceId() {
    if (auto overrideId = Env("BRIMWALD_DEVICE_ID")) return *overrideId;
    // With a machine id DeviceId derives its result without needing the identifier file, so
    // calling it creates none.
    if (ReadFirstLine("/etc/machine-id")) return DeviceId();
    if (auto stored = ReadFirstLine(DataFolder() / k_DeviceIdFile); stored && IsHexId(*stored)) return *stored;
    return std::nullopt;
}

void Application::OpenUrl(const std::string& url) {
    const bool control = std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, the bytes of UTF-8 characters are negative and would pass for
        // control characters without the cast.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    // A leading '-' could be read as an option by the program that receives the address.
    if (url.empty() || url.front() == '-' || control) {
        Log::Warning("[Application] refusing to open a malformed address");
        return;
    }
    Log::Info(Str("Opening ", url));
    UrlOpener opener;
    {
        std::lock_guard lock(AppStateOf().mutex);
        // Copied under the lock and called outside it, so an opener may call back into Application
        // without deadlocking.
        opener = AppStateOf().opener;
    }
    if (opener) opener(url);
}

void Application::SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(AppStateOf().mutex);
    AppStateOf().opener = std::move(opener);
}

void Application::XdgOpen(const std::string& url) {
    // Everything the children need is prepared before fork: after it only async-signal-safe calls.
    std::string program = "xdg-open";
    // The argument array needs writable character pointers, so the const address is copied first.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        Log::Error(Str("[Application] cannot start xdg-open: ", std::strerror(errno)));
        return;
    }
    if (child == 0) {
        // The child forks the opener and leaves at once, so the opener is re-parented to init and
        // never becomes our zombie, and we need not wait for a browser to start.
        const pid_t grandchild = ::fork();
        // The new session detaches the opener from the game's terminal. _exit is used because exit
        // would run the parent's exit handlers and flush its copied buffers a second time.
        if (grandchild == 0) {
            ::setsid();
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Waits only for the short-lived middle child, trying again when a signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The middle child exits with 1 when the second fork failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Log::Error("[Application] cannot start xdg-open");
}

void Application::Quit() { AppStateOf().quit = true; }
bool Application::QuitRequested() { return AppStateOf().quit; }
void Application::ResetQuit() { AppStateOf().quit = false; }

const std::vector<std::string>& Application::QualityNames() {
    static const std::vector<std::string> names{"Low", "Medium", "High"};
    return names;
}

int Application::QualityLevel() { return AppStateOf().quality; }

void Application::SetQualityLevel(int level) {
    // With three names the range is 0 to 2, so 7 becomes 2 and -1 becomes 0. The upper bound
    // follows the list when a name is added.
    AppStateOf().quality = std::clamp(level, 0, static_cast<int>(QualityNames().size()) - 1);
}

int Application::TargetFrameRate() { return AppStateOf().frameRate; }
// Stored as given, so readers have to handle zero and negative values.
void Application::SetTargetFrameRate(int fps) { AppStateOf().frameRate = fps; }

void Application::SetScreenNeverSleeps(bool neverSleeps) { AppStateOf().neverSleep = neverSleeps; }
bool Application::ScreenNeverSleeps() { return AppStateOf().neverSleep; }

std::string Application::PlatformName() {
#if defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

void Application::ResetForTesting() {
    // Environment variables are not part of this state, so their overrides still apply after a
    // reset.
    AppState& s = AppStateOf();
    std::lock_guard lock(s.mutex);
    s.dataFolder.reset();
    s.deviceId.reset();
    s.opener = nullptr;
    s.quit = false;
    s.quality = k_DefaultQuality;
    s.frameRate = k_DefaultFrameRate;
    s.neverSleep = false;
}

}  // namespace engine
