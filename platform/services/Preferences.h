#pragma once
// The device's preference store: int, float and string values by key.
//
// Static facade over one store. By default the store is in memory (tests, tools); Open(path) switches to an
// SQLite database at that file (the game: "<data folder>/prefs.sqlite3"; schema in docs/preferences.md).
//
// Reads are served from a copy in memory, so a write is visible to reads at once. Writes reach the file in one
// transaction per frame: the engine commits every change of a frame at its end (see PreferenceCommitSystem),
// and Commit() writes at once for the few changes that must be on disk before the caller goes on (a purchase).
// A crash loses at most the changes of the frame it happens in, never a committed one.
//
// Failures never stop the game and never replace stored values with defaults:
// - a damaged database is moved aside to "<file>.damaged" and a fresh store is created (an error is logged);
// - a store that cannot be opened (locked by another program, unreadable) is retried every half second or so;
//   meanwhile values live in memory, and once it opens, its stored values win over what was written while it
//   could not be read (those writes were made without seeing them);
// - a write the disk refuses (full, locked, read-only) is logged as an error once, kept, and retried;
// - a file that is not a regular file (a FIFO, a folder) is reported and left alone, never opened or moved.
// Keys are outside input: they only ever reach SQLite as bound parameters.
//
// A key holds one value of one type; setting it with another type replaces both. Getting a key with the wrong
// type, like getting an absent key, returns the given default. Thread-safe (one lock), though the game uses it
// from the main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    std::string type;   // "int", "float" or "string"
    std::string value;  // as text: decimal integer, shortest round-trip float, or the string itself
    bool operator==(const PrefEntry&) const = default;
};

enum class PrefStoreStatus {
    Memory,       // in memory by choice (tests, tools): nothing is ever written
    Open,         // the file is open; Failing() tells whether its last write was refused
    Unavailable,  // a file was asked for but cannot be opened yet (retried)
};

class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // The value under key with its type, or none when absent; SetValue stores one.
    static std::optional<PrefValue> GetValue(std::string_view key);
    static void SetValue(std::string_view key, PrefValue value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Every entry, sorted by key.
    static std::vector<PrefEntry> All();

    // Writes every change not yet in the file, now, in one transaction (waiting a little for another writer).
    // True when nothing is left unwritten: always in memory, and with a file when it took every change. False
    // while the store is unavailable or refuses writes (the changes stay and are retried).
    static bool Commit();
    // The end-of-frame commit: writes the frame's changes; while the store is unavailable or failing, retries it
    // every k_RetryFrames calls instead of every frame.
    static void CommitFrame();
    static constexpr int k_RetryFrames = 30;

    // Switches to the SQLite store at file (created with its folder when absent) and loads it; commits and closes
    // the store used before. Never throws for a bad file (see the failures above).
    static void Open(const std::filesystem::path& file);
    // Back to a fresh, empty in-memory store (commits and closes the database, which keeps its content).
    static void UseMemory();
    // The database file asked for (open or unavailable), or none for the in-memory store.
    static std::optional<std::filesystem::path> StorePath();
    static PrefStoreStatus Status();
    // True when the last write of the open store was refused (and its changes wait in memory).
    static bool Failing();

    // The entries of the store at file as a tool sees them, sorted by key, without creating, moving or changing
    // any file. Throws PreferenceFileError (PreferenceFile.h) when it is missing, not a regular file, locked or
    // damaged.
    static std::vector<PrefEntry> ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
