/*
 * Claims a folder by locking a file in it and keeping the descriptor open in a process-wide map;
 * the open descriptor is the claim. Acquire opens the file, checks its type, takes the lock and
 * only then writes the process id, so a run that loses can read the holder's number but never
 * overwrites it.
 */
#include "platform/services/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace folderlock_detail {

struct Claims {
    std::mutex mutex;
    std::map<std::string, int> fds;  // by folder, as given made absolute
};

Claims& Held() {
    static Claims claims;
    return claims;
}

pid_t ReadHolder(int fd) {
    // Zeroed and read one byte short, so the text is always terminated for strtol.
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    const long pid = std::strtol(text, nullptr, 10);
    // Text without a leading positive number gives 0, meaning the holder is unknown.
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace folderlock_detail

using namespace folderlock_detail;

void DataFolderLock::Acquire(const std::filesystem::path& folder) {
    const std::string key = std::filesystem::absolute(folder).lexically_normal().string();
    std::lock_guard guard(Held().mutex);
    // An flock belongs to the open file, not the process, so opening the file again would collide
    // with our own lock.
    if (Held().fds.count(key) != 0) return;
    const std::filesystem::path file = folder / k_FileName;
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game ends. O_NOFOLLOW refuses a symbolic link as the lock file.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) throw std::runtime_error("cannot make the lock file " + file.string() + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw std::runtime_error(file.string() + " is not a regular file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since reading the holder and closing the file can both change errno.
        const int error = errno;
        const pid_t holder = ReadHolder(fd);
        ::close(fd);
        if (error != EWOULDBLOCK)
            throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
        throw DataFolderInUse("the data folder " + folder.string() + " is in use by another run of the game (" +
                                  (holder > 0 ? "process " + std::to_string(holder) : std::string("a process")) +
                                  "); wait for it to end, or give another --data-dir",
                              holder);
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds without the number; a second run then cannot say who holds it.
    }
    Held().fds[key] = fd;
}

void DataFolderLock::ReleaseAll() {
    std::lock_guard guard(Held().mutex);
    // Closing the descriptors gives up the locks; the lock files stay in their folders for the
    // next claim.
    for (auto& [folder, fd] : Held().fds) ::close(fd);
    Held().fds.clear();
}

}  // namespace engine
