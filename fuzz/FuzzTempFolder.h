#pragma once
// A scratch folder for one fuzzing process that leaves nothing behind: "brimwald-fuzz-<pid>-XXXXXX" in /dev/shm
// when the machine has it (a file per input costs nothing there), else in the temporary folder; removed when the
// process exits normally, and, since libFuzzer leaves on a crash or a timeout without running exit handlers,
// removed by the next fuzzing process when the process that made it is gone.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

inline std::filesystem::path& ScratchPath() {
    static std::filesystem::path path;
    return path;
}

inline std::filesystem::path ScratchFolder() {
    std::filesystem::path& path = ScratchPath();
    if (!path.empty()) return path;
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                      : std::filesystem::temp_directory_path();
    // Folders of fuzzing processes that are gone.
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("brimwald-fuzz-", 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + 14, nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
    std::string pattern = (base / ("brimwald-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(ScratchPath(), ignored);
    });
    return path;
}

}  // namespace fuzzsupport
