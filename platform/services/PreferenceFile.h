#pragma once
// The preference store's SQLite file: opening it for the game (WAL journal), writing a batch of changes in one
// transaction, and reading it without changing anything (for tools). The schema is in docs/preferences.md.
//
// Keys and values only ever reach SQLite as bound parameters. Every failure throws PreferenceFileError with
// SQLite's primary result code (or SQLITE_CANTOPEN for a file that is not a regular file), so the caller can tell
// damage (move the file aside) from a lock or a full disk (retry later).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

class PreferenceFileError : public std::runtime_error {
public:
    PreferenceFileError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }
    // The file is not a sound store of ours (not SQLite, failing its check, a foreign table): move it aside.
    bool IsDamage() const;
    // Someone else holds the database (SQLITE_BUSY or SQLITE_LOCKED): try again later.
    bool IsBusy() const;

private:
    int m_code;
};

// "int", "float" or "string".
const char* PrefTypeName(const PrefValue& value);

// Reports, without opening anything, whether file or one of its journal files ("-wal", "-shm", "-journal")
// exists but is not a regular file (a FIFO, a folder, a device): such a store is never opened, moved or replaced.
// Returns the offending path.
std::optional<std::filesystem::path> NonRegularStoreFile(const std::filesystem::path& file);

// One change of a batch: a value to store, or nullopt to delete the key.
struct PrefChange {
    std::string key;
    std::optional<PrefValue> value;
};

class PreferenceFile {
public:
    // Opens (creating when absent) the store at file for reading and writing, in WAL mode with full sync (a
    // committed batch survives a crash and a power cut), and loads every row into `out`. Rows whose value does not
    // match their type are skipped with a warning. Waits at most busyMilliseconds for another program that holds
    // the file. Throws PreferenceFileError.
    PreferenceFile(const std::filesystem::path& file, PrefMap& out, int busyMilliseconds);
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // Writes the changes (after deleting every row first when clearAll) in one transaction: all or none.
    // Waits at most busyMilliseconds for another writer. Throws PreferenceFileError, having rolled back.
    void Write(bool clearAll, std::span<const PrefChange> changes, int busyMilliseconds);

    // Every row of the store at file, without creating, moving or changing any file (a tool's view; safe while
    // the game runs). Throws PreferenceFileError when the file is missing, not a regular file, locked or damaged.
    static PrefMap ReadOnly(const std::filesystem::path& file);

private:
    void Close();

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
};

}  // namespace engine
