#pragma once
// Crash-safe replacement of a whole file. Everyone who writes a file of the game's own uses this.
//
// Write(path, bytes):
//   1. creates a new file beside the target ("<name>.tmp-<pid>-<random>", same folder, so the
//      rename below never crosses file systems), writes every byte, fsyncs it and closes it;
//   2. renames it over the target (atomic on POSIX: a reader sees the old file or the new one,
//      never a mix);
//   3. fsyncs the folder so that the rename itself survives a power cut.
// On any failure before step 2 the temporary file is removed, the previous file is untouched, and
// a DurableFileError is thrown that names the path, the step and the system's reason; the caller
// logs it. A failure in step 3 is reported the same way, but the new content is already in place.
// A symbolic link at the target is replaced by the regular file, not followed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <sys/types.h>

namespace engine {

class DurableFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DurableFile {
public:
    // mode: permission bits of the new file (before the umask).
    static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, mode_t mode = 0644);
    static void Write(const std::filesystem::path& path, std::string_view text, mode_t mode = 0644);

    // The steps of Write, for failure injection in tests.
    enum class Step { Create, WriteBytes, SyncFile, Rename, SyncFolder };
    // Test hook: called before each step; returning false makes that step fail as if the system
    // had refused it (for WriteBytes: after half the bytes are written, to model a torn write).
    // An empty function (the default) injects nothing.
    using FailureInjector = std::function<bool(Step)>;
    static void SetFailureInjectorForTesting(FailureInjector injector);
};

const char* ToString(DurableFile::Step step);

}  // namespace engine
