#pragma once
// An exclusive claim on a data folder by one run of the game, so that two runs never interleave their saves (each
// adding coins to the balance it read would lose the other's). The claim is an advisory lock (flock) on
// "<folder>/lock", which holds the owner's process id as text; the system drops it when the process ends, even
// when it is killed, so a stale file never blocks a later run. Tools that only read (save show, prefs show,
// reminders show) take no lock.
#include <filesystem>
#include <stdexcept>
#include <sys/types.h>

namespace engine {

class DataFolderInUse : public std::runtime_error {
public:
    DataFolderInUse(const std::string& message, pid_t holder) : std::runtime_error(message), m_holder(holder) {}
    // The process that holds the folder, 0 when it could not be read.
    pid_t holder() const { return m_holder; }

private:
    pid_t m_holder;
};

class DataFolderLock {
public:
    static constexpr const char* k_FileName = "lock";
    // Claims folder for the rest of this process (claiming it again is nothing). Throws DataFolderInUse when
    // another process holds it, std::runtime_error when the lock file cannot be made.
    static void Acquire(const std::filesystem::path& folder);
    // Gives every claim of this process up (tests).
    static void ReleaseAll();
};

}  // namespace engine
