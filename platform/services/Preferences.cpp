#include "platform/services/Preferences.h"

#include "platform/engine/Log.h"
#include "platform/services/PreferenceFile.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <system_error>

namespace engine {
namespace prefs_detail {

// How long a commit waits for another program that holds the write lock: a frame's commit only briefly, an
// explicit Commit (a purchase) a little longer.
// Opening at start-up may wait longer: the run has not begun.
constexpr int k_FrameBusyMilliseconds = 20;
constexpr int k_CommitBusyMilliseconds = 200;
constexpr int k_OpenBusyMilliseconds = 2000;

std::string FloatText(float f) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(f);
}

std::string ValueText(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return FloatText(*f);
    return std::get<std::string>(v);
}

std::vector<PrefEntry> Entries(const PrefMap& values) {
    std::vector<PrefEntry> out;
    out.reserve(values.size());
    for (const auto& [key, value] : values) out.push_back({key, PrefTypeName(value), ValueText(value)});
    return out;
}

struct PrefState {
    std::mutex mutex;
    PrefMap values;
    std::unique_ptr<PreferenceFile> file;     // open: the store's file
    std::optional<std::filesystem::path> path;  // asked for (open or unavailable)
    // Changes not yet in the file, by key (nullopt: deleted); clearAll: every row goes first.
    using DirtyMap = std::map<std::string, std::optional<PrefValue>, std::less<>>;
    DirtyMap dirty;
    // Nodes and rows of changes already written, kept for the next ones: a value changed every frame (the
    // runner's best score) is written frame after frame without allocating.
    std::vector<DirtyMap::node_type> spareDirty;
    std::vector<PrefChange> rows;  // grow-only: the rows written are the first dirty.size()
    // Nodes for keys not yet in the store, made when it opens, so the first write of a new key (a first high
    // score, a first coin) takes one instead of allocating.
    std::vector<PrefMap::node_type> spareValues;
    bool clearAll = false;
    bool failing = false;     // the last write was refused (logged once per episode)
    int retryCountdown = 0;   // frames until the next attempt while unavailable or failing

    ~PrefState() {
        // A normal exit that never closed the store: write what is left, silently (the log may be gone).
        try {
            if (file && (!dirty.empty() || clearAll)) {
                std::vector<PrefChange> changes;
                for (auto& [key, value] : dirty) changes.push_back({key, value});
                file->Write(clearAll, changes, k_FrameBusyMilliseconds);
            }
        } catch (...) {
        }
    }
};

PrefState& PrefStateOf() {
    static PrefState state;
    return state;
}

// Moves the database file and its journal files aside (rename replaces an older ".damaged").
void MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string();
    const std::string target = base + ".damaged";
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Error("[Preferences] cannot move the damaged store aside (" + ec.message() + "); removing it");
        std::filesystem::remove(file, ec);
    }
    // A journal left beside a fresh database would be replayed into it: move those too.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path extra = base + suffix;
        if (std::filesystem::exists(extra, ec)) {
            std::filesystem::rename(extra, target + suffix, ec);
            if (ec) std::filesystem::remove(extra, ec);
        }
    }
}

// Opens the file into `loaded`, moving a damaged one aside and starting fresh. Throws PreferenceFileError when
// it cannot be opened at all (the caller decides what that means).
std::unique_ptr<PreferenceFile> OpenFile(const std::filesystem::path& file, PrefMap& loaded, int busyMilliseconds) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    try {
        return std::make_unique<PreferenceFile>(file, loaded, busyMilliseconds);
    } catch (const PreferenceFileError& e) {
        if (!e.IsDamage()) throw;
        MoveAside(file);
        Log::Error(Str("[Preferences] the preference store ", file.string(), " is damaged (", e.what(), "); moved it to ",
                       file.string(), ".damaged and started a fresh store"));
        loaded.clear();
        return std::make_unique<PreferenceFile>(file, loaded, busyMilliseconds);
    }
}

void MarkDirty(PrefState& s, std::string_view key, std::optional<PrefValue> value) {
    if (!s.path) return;  // in memory by choice
    auto it = s.dirty.find(key);
    if (it != s.dirty.end()) {
        it->second = std::move(value);
    } else if (!s.spareDirty.empty()) {
        auto node = std::move(s.spareDirty.back());
        s.spareDirty.pop_back();
        node.key().assign(key);
        node.mapped() = std::move(value);
        s.dirty.insert(std::move(node));
    } else {
        s.dirty.emplace(std::string(key), std::move(value));
    }
}

// Room made when the store opens: nodes (with room for a key's text) for new keys and for changes, and rows to
// write them, so the writes of a warm game allocate nothing until more keys are new or changed in one frame
// than this.
constexpr std::size_t k_PrefRoomEntries = 16;
constexpr std::size_t k_PrefKeyRoom = 48;

void MakeRoom(PrefState& s) {
    auto roomyKey = [](std::size_t i) {
        std::string key;
        key.reserve(k_PrefKeyRoom);
        key.append(std::to_string(i));
        return key;
    };
    s.spareValues.reserve(k_PrefRoomEntries);
    while (s.spareValues.size() < k_PrefRoomEntries) {
        PrefMap made;
        made.emplace(roomyKey(s.spareValues.size()), 0);
        s.spareValues.push_back(made.extract(made.begin()));
    }
    s.spareDirty.reserve(64);
    while (s.spareDirty.size() < k_PrefRoomEntries) {
        PrefState::DirtyMap made;
        made.emplace(roomyKey(s.spareDirty.size()), std::nullopt);
        s.spareDirty.push_back(made.extract(made.begin()));
    }
    if (s.rows.size() < k_PrefRoomEntries) {
        s.rows.resize(k_PrefRoomEntries);
        for (PrefChange& row : s.rows) row.key.reserve(k_PrefKeyRoom);
    }
}

// The changes written: their nodes are kept (up to a few dozen) for the next changes.
void ClearDirty(PrefState& s) {
    constexpr std::size_t k_SpareNodes = 64;
    while (!s.dirty.empty() && s.spareDirty.size() < k_SpareNodes)
        s.spareDirty.push_back(s.dirty.extract(s.dirty.begin()));
    s.dirty.clear();
}

// The store could not be read until now: load it, keep its stored values over the changes made without seeing
// them, and keep the rest of those changes to be written.
void ReopenLocked(PrefState& s, int busyMilliseconds) {
    PrefMap loaded;
    try {
        s.file = OpenFile(*s.path, loaded, busyMilliseconds);
    } catch (const PreferenceFileError&) {
        return;  // still unavailable; reported when it first failed
    }
    int kept = 0;
    for (auto it = s.dirty.begin(); it != s.dirty.end();) {
        if (loaded.find(it->first) != loaded.end()) {
            ++kept;
            it = s.dirty.erase(it);
            continue;
        }
        if (it->second) loaded[it->first] = *it->second;
        ++it;
    }
    s.clearAll = false;  // a reset made without seeing the store never erases it
    s.values = std::move(loaded);
    Log::Warning(Str("[Preferences] the preference store ", s.path->string(), " can be used again",
                     kept > 0 ? Str("; its stored values were kept over ", kept, " changes made while it could not be read")
                              : std::string()));
}

// Writes the pending changes; true when nothing is left unwritten.
bool CommitLocked(PrefState& s, int busyMilliseconds) {
    if (!s.path) return true;
    if (!s.file) ReopenLocked(s, busyMilliseconds);
    if (!s.file) return false;
    if (s.dirty.empty() && !s.clearAll) return true;
    std::vector<PrefChange>& rows = s.rows;
    if (rows.size() < s.dirty.size()) rows.resize(s.dirty.size());
    std::size_t row = 0;
    for (const auto& [key, value] : s.dirty) {
        rows[row].key.assign(key);
        rows[row++].value = value;
    }
    try {
        s.file->Write(s.clearAll, std::span<const PrefChange>(rows.data(), row), busyMilliseconds);
    } catch (const PreferenceFileError& e) {
        if (!e.IsDamage()) {
            if (!s.failing)
                Log::Error(Str("[Preferences] cannot write the preference store ", s.path->string(), " (", e.what(),
                               "); ", s.dirty.size() + (s.clearAll ? 1 : 0),
                               " changes are kept in memory and retried"));
            s.failing = true;
            return false;
        }
        // Found damaged while running: move it aside and rebuild it from the values in memory.
        s.file.reset();
        MoveAside(*s.path);
        Log::Error(Str("[Preferences] the preference store ", s.path->string(), " is damaged (", e.what(),
                       "); moved it to ", s.path->string(), ".damaged and rebuilt it from memory"));
        PrefMap ignored;
        try {
            s.file = std::make_unique<PreferenceFile>(*s.path, ignored, busyMilliseconds);
            std::vector<PrefChange> changes;
            for (const auto& [key, value] : s.values) changes.push_back({key, value});
            s.file->Write(true, changes, busyMilliseconds);
        } catch (const PreferenceFileError& again) {
            Log::Error(Str("[Preferences] cannot rebuild the preference store (", again.what(), ")"));
            s.failing = true;
            return false;
        }
    }
    ClearDirty(s);
    s.clearAll = false;
    if (s.failing) Log::Info(Str("[Preferences] the preference store ", s.path->string(), " takes writes again"));
    s.failing = false;
    return true;
}

void CloseLocked(PrefState& s) {
    if (s.file) CommitLocked(s, k_CommitBusyMilliseconds);
    if (s.file && (!s.dirty.empty() || s.clearAll))
        Log::Error(Str("[Preferences] closing the preference store with ", s.dirty.size(), " changes unwritten"));
    s.file.reset();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.failing = false;
    s.path.reset();
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Set(std::string_view key, PrefValue value) {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        it->second = value;
    } else if (!s.spareValues.empty()) {
        auto node = std::move(s.spareValues.back());
        s.spareValues.pop_back();
        node.key().assign(key);
        node.mapped() = value;
        it = s.values.insert(std::move(node)).position;
    } else {
        it = s.values.emplace(std::string(key), value).first;
    }
    if (auto* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        // SQLite has no NaN: the value lives in memory for this run, the file keeps what it had.
        if (s.path) Log::Error("[Preferences] cannot store a NaN float; it is kept in memory for this run only");
        return;
    }
    MarkDirty(s, key, std::move(value));
}

}  // namespace prefs_detail

using namespace prefs_detail;

int Preferences::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
float Preferences::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

std::optional<PrefValue> Preferences::GetValue(std::string_view key) {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    return it->second;
}

void Preferences::SetValue(std::string_view key, PrefValue value) { Set(key, std::move(value)); }

void Preferences::DeleteKey(std::string_view key) {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    MarkDirty(s, key, std::nullopt);
}

void Preferences::DeleteAll() {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty.clear();
    if (s.path) s.clearAll = true;
}

std::vector<PrefEntry> Preferences::All() {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    return Entries(s.values);
}

bool Preferences::Commit() {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    s.retryCountdown = k_RetryFrames;
    return CommitLocked(s, k_CommitBusyMilliseconds);
}

void Preferences::CommitFrame() {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    if (!s.path) return;
    const bool troubled = !s.file || s.failing;
    if (troubled && s.retryCountdown-- > 0) return;
    if (s.file && s.dirty.empty() && !s.clearAll) return;
    s.retryCountdown = k_RetryFrames;
    CommitLocked(s, k_FrameBusyMilliseconds);
}

void Preferences::Open(const std::filesystem::path& file) {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.path = file;
    s.retryCountdown = k_RetryFrames;
    MakeRoom(s);
    try {
        s.file = OpenFile(file, s.values, k_OpenBusyMilliseconds);
    } catch (const PreferenceFileError& e) {
        s.values.clear();
        Log::Error(Str("[Preferences] cannot open the preference store ", file.string(), " (", e.what(),
                       "); preferences are kept in memory and the store is tried again; purchases wait for it"));
    }
}

void Preferences::UseMemory() {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

std::optional<std::filesystem::path> Preferences::StorePath() {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    return s.path;
}

PrefStoreStatus Preferences::Status() {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    if (!s.path) return PrefStoreStatus::Memory;
    return s.file ? PrefStoreStatus::Open : PrefStoreStatus::Unavailable;
}

bool Preferences::Failing() {
    PrefState& s = PrefStateOf();
    std::lock_guard lock(s.mutex);
    return s.failing;
}

std::vector<PrefEntry> Preferences::ReadFile(const std::filesystem::path& file) {
    return Entries(PreferenceFile::ReadOnly(file));
}

}  // namespace engine
