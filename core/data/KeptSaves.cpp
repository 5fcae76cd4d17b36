/*
 * Moves a save file aside within its own folder, under the save's name plus a marker and a UTC
 * time stamp, so that its bytes outlive the next save. The kept names are the only index: listing
 * scans the folder and sorts by what the names say, and keeping uses that list to spot a copy with
 * the same bytes and to make room at the limit before it claims a free name.
 */
#include "core/data/KeptSaves.h"

#include "core/data/SaveCodec.h"
#include "platform/services/WallClock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace Core::Data {
namespace keptsaves_detail {

std::string KeptPrefix(const std::filesystem::path& savePath) { return savePath.filename().string() + ".unreadable-"; }

std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(engine::WallClock::Now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    // The stamp has a fixed width and no dash, because KeptSaves compares stamps as text and takes
    // the first dash as the start of the suffix.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::optional<Bytes> ReadQuietly(const std::filesystem::path& path) {
    try {
        return ReadSaveFile(path.string());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace keptsaves_detail

using namespace keptsaves_detail;

std::vector<std::filesystem::path> KeptSaves(const std::filesystem::path& savePath) {
    std::vector<std::filesystem::path> kept;
    const std::string prefix = KeptPrefix(savePath);
    std::error_code ec;
    // With ec passed, a folder that cannot be opened gives an empty list, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(savePath.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size()) kept.push_back(entry.path());
    }
    // By time stamp, then by the "-N" suffix of saves kept within one second.
    auto order = [&](const std::filesystem::path& p) {
        const std::string rest = p.filename().string().substr(prefix.size());
        const auto dash = rest.find('-');
        const std::string stamp = rest.substr(0, dash);
        int n = 1;
        // Compared as a number, so "-10" sorts after "-2"; a name without a suffix counts as 1,
        // matching the first try in KeepUnreadableSave.
        if (dash != std::string::npos) n = std::atoi(rest.c_str() + dash + 1);
        return std::make_pair(stamp, n);
    };
    std::sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
    return kept;
}

std::optional<std::filesystem::path> KeepUnreadableSave(const std::filesystem::path& savePath, std::string& error) {
    std::vector<std::filesystem::path> kept = KeptSaves(savePath);
    std::error_code ec;
    // The same bytes kept already (the same unreadable save met again): one copy is enough.
    if (const auto bytes = ReadQuietly(savePath)) {
        for (const auto& copy : kept) {
            // A copy that cannot be read gives nullopt, which never equals the bytes in hand.
            if (ReadQuietly(copy) == bytes) {
                // If the original cannot be removed, the search ends and the move below is tried
                // instead.
                if (std::filesystem::remove(savePath, ec)) return copy;
                break;
            }
        }
    }
    // The list runs from oldest to newest, so the newest copy makes way and the earliest ones
    // stay.
    if (kept.size() >= k_MaxKeptSaves) std::filesystem::remove(kept.back(), ec);

    const std::filesystem::path base = savePath.parent_path() / (KeptPrefix(savePath) + TimeStamp());
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path target = n == 1 ? base : std::filesystem::path(base.string() + "-" + std::to_string(n));
        // link + unlink instead of rename: never replaces a file that is already there.
        if (::link(savePath.c_str(), target.c_str()) == 0) {
            ::unlink(savePath.c_str());
            return target;
        }
        // The name is taken, so the next suffix is tried; other errors do not loop.
        if (errno == EEXIST) continue;
        // No hard links on this file system: rename, having made sure nothing is in the way.
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
            std::filesystem::rename(savePath, target, ec);
            if (!ec) return target;
        }
        error = ec ? ec.message() : std::strerror(errno);
        return std::nullopt;
    }
    error = "too many kept saves in one second";
    return std::nullopt;
}

}  // namespace Core::Data
