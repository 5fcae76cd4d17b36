#pragma once
// The device's preference store: int, float and string values by key.
//
// Static facade over one store. By default the store is in memory (tests, tools); Open(path)
// switches to an SQLite database at that file (the game: "<data folder>/prefs.sqlite3"). Its
// schema is documented in docs/preferences.md. Every Set/Delete is written to the database at
// once in its own transaction (autocommit), so it is durable when the call returns; reads are
// served from a copy in memory kept equal to the database, so a write is visible at once.
//
// Failures never stop the game: a damaged database is moved aside to "<file>.damaged" and a fresh
// store is created; a write that the disk refuses is logged as an error and kept in memory for the
// rest of the run. Keys are outside input: they only ever reach SQLite as bound parameters.
//
// A key holds one value of one type; setting it with another type replaces both. Getting a key
// with the wrong type, like getting an absent key, returns the given default.
// Thread-safe (one lock), though the game uses it from the main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PrefEntry {
    std::string key;
    std::string type;   // "int", "float" or "string"
    std::string value;  // as text: decimal integer, shortest round-trip float, or the string itself
    bool operator==(const PrefEntry&) const = default;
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
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Every entry, sorted by key (for `brimwald prefs show`).
    static std::vector<PrefEntry> All();

    // Switches to the SQLite store at file (created with its folder when absent) and loads it.
    // A damaged file is moved to "<file>.damaged" and a fresh store created, with an error logged.
    // When no database can be used at all (say, the folder is read-only), logs an error and keeps
    // an empty in-memory store. Never throws for a bad file.
    static void Open(const std::filesystem::path& file);
    // Back to a fresh, empty in-memory store (closes the database, which keeps its content).
    static void UseMemory();
    // The database file in use, or none for the in-memory store.
    static std::optional<std::filesystem::path> StorePath();
};

}  // namespace engine
