/*
 * Replaces a file by filling a temporary beside it and renaming that over the target. The span
 * form of Write runs the whole sequence; the text form converts and forwards to it. Injected
 * consults one process-wide test hook, kept behind a mutex, at each named step. Failures end in
 * Fail, reached through abandon while the temporary still exists. The process id that Write puts
 * into the temporary's name is what later lets RemoveStaleTemporaries tell a dead writer's
 * leftovers from a file still in use.
 */
#include "platform/services/DurableFile.h"

#include "platform/crypto/Crypto.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

std::mutex& InjectorMutex() {
    static std::mutex mutex;
    return mutex;
}
DurableFile::FailureInjector& Injector() {
    static DurableFile::FailureInjector injector;
    return injector;
}

// True when the test hook asks this step to fail.
bool Injected(DurableFile::Step step) {
    // The hook runs while this lock is held, so it must not call SetFailureInjectorForTesting
    // itself: the mutex is not recursive.
    std::lock_guard lock(InjectorMutex());
    return Injector() && !Injector()(step);
}

[[noreturn]] void Fail(const std::filesystem::path& path, DurableFile::Step step, int error) {
    throw DurableFileError("cannot write " + path.string() + ": " + ToString(step) + " failed: " +
                           std::strerror(error));
}

// Closes a descriptor on every path out of Write.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Gives up ownership, so the destructor does not close the number a second time; by then
    // another thread may have been given the same one.
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// Writes all of bytes, retrying after signals and short writes; returns 0 or an errno.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // After a short write, go on from the first unwritten byte: if 4 of 10 bytes went out, the
        // next call gets data + 4 and size 6.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int FsyncRetry(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Temporaries left by a writer that was killed before its rename: removed once their process is gone.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& target) {
    const std::string prefix = target + ".tmp-";
    std::error_code ec;
    // An error while listing just ends the sweep: the new content is already in place, so failed
    // tidying must not fail the write.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        // For "save.json.tmp-4711-a1b2c3d4e5f6" the rest is "4711-a1b2c3d4e5f6", the dash is at 4
        // and the pid is 4711.
        const auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        long pid = 0;
        try {
            pid = std::stol(rest.substr(0, dash));
        } catch (const std::exception&) {
            continue;
        }
        // Our own id is skipped because another thread may be writing the same target now. Zero
        // and negative ids would make kill address process groups.
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 only asks whether the process exists. EPERM means it does, under another user,
        // so ESRCH alone counts as gone.
        if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace

const char* ToString(DurableFile::Step step) {
    switch (step) {
        case DurableFile::Step::Create: return "creating the new file";
        case DurableFile::Step::WriteBytes: return "writing";
        case DurableFile::Step::SyncFile: return "flushing the new file";
        case DurableFile::Step::Rename: return "renaming the new file over the old";
        case DurableFile::Step::SyncFolder: return "flushing the folder";
    }
    return "writing";
}

void DurableFile::SetFailureInjectorForTesting(FailureInjector injector) {
    std::lock_guard lock(InjectorMutex());
    Injector() = std::move(injector);
}

void DurableFile::Write(const std::filesystem::path& path, std::string_view text, mode_t mode) {
    Write(path, crypto::AsBytes(text), mode);
}

void DurableFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, mode_t mode) {
    if (path.empty() || !path.has_filename()) throw DurableFileError("cannot write '" + path.string() + "': not a file path");
    // A bare name such as "save.json" has no parent, and both the temporary and the folder flush
    // need a folder to open.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::filesystem::path temp =
        folder / (path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                  crypto::ToHex(crypto::RandomBytes(6)));

    Fd file;
    if (Injected(Step::Create)) Fail(path, Step::Create, EACCES);
    // O_EXCL refuses a name that already exists, so two writers never share a temporary.
    file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file.fd < 0) Fail(path, Step::Create, errno);

    // From here on, a failure removes the temporary file: the target is never touched.
    auto abandon = [&](Step step, int error) {
        // The caller's errno arrives by value, so the close and unlink below cannot overwrite the
        // reason that is reported.
        int keep = error;
        if (file.fd >= 0) ::close(file.Release());
        ::unlink(temp.c_str());
        Fail(path, step, keep);
    };

    if (Injected(Step::WriteBytes)) {
        (void)WriteAll(file.fd, bytes.data(), bytes.size() / 2);
        abandon(Step::WriteBytes, ENOSPC);
    }
    if (int e = WriteAll(file.fd, bytes.data(), bytes.size()); e != 0) abandon(Step::WriteBytes, e);
    if (Injected(Step::SyncFile)) abandon(Step::SyncFile, EIO);
    if (int e = FsyncRetry(file.fd); e != 0) abandon(Step::SyncFile, e);
    // close() can report a delayed write error (NFS and the like).
    if (::close(file.Release()) != 0) abandon(Step::SyncFile, errno);

    if (Injected(Step::Rename)) abandon(Step::Rename, EXDEV);
    if (::rename(temp.c_str(), path.c_str()) != 0) abandon(Step::Rename, errno);
    // Our own temporary has lost its name by now. Sweeping before the folder is flushed lets that
    // flush cover the removals too.
    RemoveStaleTemporaries(folder, path.filename().string());

    // Fail rather than abandon from here on: there is no temporary left to remove.
    if (Injected(Step::SyncFolder)) Fail(path, Step::SyncFolder, EIO);
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd < 0) Fail(path, Step::SyncFolder, errno);
    // Some file systems cannot flush a folder (EINVAL); the rename is then as durable as they allow.
    if (int e = FsyncRetry(dir.fd); e != 0 && e != EINVAL) Fail(path, Step::SyncFolder, e);
}

}  // namespace engine
