#include "platform/services/Preferences.h"

#include "platform/engine/Log.h"

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <variant>

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

const char* TypeName(const Value& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

std::string FloatText(float f) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(f);
}

std::string ValueText(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return FloatText(*f);
    return std::get<std::string>(v);
}

// An SQLite failure while opening or using the database; `code` is SQLite's primary result code.
struct SqlError {
    int code;
    std::string message;
};

bool IsDamage(int code) {
    // CORRUPT and NOTADB: the file is not a sound database. ERROR while setting up: a database
    // whose schema is not ours (a table of that name with other columns, say).
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR || code == SQLITE_FORMAT ||
           code == SQLITE_SCHEMA;
}

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

constexpr const char* k_Schema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value NOT NULL)";

class SqliteStore {
public:
    ~SqliteStore() { Close(); }

    // Opens (creating when absent) and loads every row into `out`. Throws SqlError.
    void Open(const std::filesystem::path& file, std::map<std::string, Value, std::less<>>& out) {
        int rc = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) Throw(rc);
        sqlite3_extended_result_codes(m_db, 0);
        sqlite3_busy_timeout(m_db, 2000);  // another process reading (brimwald prefs show)
        CheckIntegrity();
        Exec("PRAGMA synchronous = FULL");  // each committed write reaches the disk (SQLite's default)
        Exec(k_Schema);
        m_upsert = Prepare("INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)");
        m_delete = Prepare("DELETE FROM preferences WHERE key = ?1");
        m_deleteAll = Prepare("DELETE FROM preferences");
        Load(out);
    }

    void Close() {
        m_upsert.reset();
        m_delete.reset();
        m_deleteAll.reset();
        if (m_db != nullptr) sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    void Upsert(std::string_view key, const Value& value) {
        sqlite3_stmt* s = m_upsert.get();
        Bind(s, 1, key);
        Bind(s, 2, TypeName(value));
        int rc = SQLITE_OK;
        if (auto* i = std::get_if<int>(&value)) rc = sqlite3_bind_int(s, 3, *i);
        else if (auto* f = std::get_if<float>(&value)) rc = sqlite3_bind_double(s, 3, static_cast<double>(*f));
        else Bind(s, 3, std::get<std::string>(value));
        if (rc != SQLITE_OK) Throw(rc);
        Run(s);
    }

    void Delete(std::string_view key) {
        Bind(m_delete.get(), 1, key);
        Run(m_delete.get());
    }

    void DeleteAll() { Run(m_deleteAll.get()); }

private:
    [[noreturn]] void Throw(int rc) const {
        std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        throw SqlError{rc & 0xff, message};
    }

    void Exec(const char* sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string message = error != nullptr ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            throw SqlError{rc & 0xff, message};
        }
    }

    Stmt Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK) Throw(rc);
        return Stmt(s);
    }

    void Bind(sqlite3_stmt* s, int index, std::string_view text) {
        if (text.size() > static_cast<std::size_t>(INT_MAX)) throw SqlError{SQLITE_TOOBIG, "value too large"};
        int rc = sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) Throw(rc);
    }

    void Run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) Throw(rc);
    }

    void CheckIntegrity() {
        Stmt check = Prepare("PRAGMA quick_check");
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) Throw(rc);
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        std::string result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        if (result != "ok") throw SqlError{SQLITE_CORRUPT, "integrity check: " + result};
    }

    void Load(std::map<std::string, Value, std::less<>>& out) {
        Stmt select = Prepare("SELECT key, type, value FROM preferences");
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            auto text = [s](int column) {
                const unsigned char* t = sqlite3_column_text(s, column);
                int n = sqlite3_column_bytes(s, column);
                return t != nullptr ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n))
                                    : std::string();
            };
            const int valueType = sqlite3_column_type(s, 2);
            std::string key = text(0);
            const std::string type = text(1);
            if (type == "int" && valueType == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v >= INT_MIN && v <= INT_MAX) {
                    out[key] = static_cast<int>(v);
                    continue;
                }
            } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
                out[key] = static_cast<float>(sqlite3_column_double(s, 2));
                continue;
            } else if (type == "string" && valueType != SQLITE_NULL) {
                out[key] = text(2);
                continue;
            }
            Log::Warning("[Preferences] skipping an entry whose value does not match its type \"" + type + "\"");
        }
        if (rc != SQLITE_DONE) Throw(rc);
    }

    sqlite3* m_db = nullptr;
    Stmt m_upsert, m_delete, m_deleteAll;
};

struct PrefState {
    std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    std::unique_ptr<SqliteStore> store;  // null: in memory only
    std::optional<std::filesystem::path> path;
};

PrefState& State() {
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

// Opens state.store at file, recovering from damage. Called with the lock held.
void OpenLocked(PrefState& s, const std::filesystem::path& file) {
    s.store.reset();
    s.values.clear();
    s.path.reset();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto store = std::make_unique<SqliteStore>();
        std::map<std::string, Value, std::less<>> loaded;
        try {
            store->Open(file, loaded);
            s.store = std::move(store);
            s.values = std::move(loaded);
            s.path = file;
            return;
        } catch (const SqlError& e) {
            store.reset();
            if (attempt == 0 && IsDamage(e.code)) {
                MoveAside(file);
                Log::Error(Str("[Preferences] the preference store ", file.string(), " is damaged (", e.message,
                               "); moved it to ", file.string(), ".damaged and started a fresh store"));
                continue;
            }
            Log::Error(Str("[Preferences] cannot open the preference store ", file.string(), " (", e.message,
                           "); preferences are kept in memory for this run"));
            return;
        }
    }
}

// Mirrors one change to the database; a failure is logged and the value stays in memory. A database
// found damaged while running is moved aside and rebuilt from the copy in memory.
template <typename Op>
void Persist(PrefState& s, Op op) {
    if (!s.store) return;
    try {
        op(*s.store);
    } catch (const SqlError& e) {
        if (!IsDamage(e.code) || !s.path) {
            Log::Error("[Preferences] cannot write the preference store (" + e.message + ")");
            return;
        }
        const std::filesystem::path file = *s.path;
        auto values = s.values;  // already holds the change
        OpenLocked(s, file);
        s.values = std::move(values);
        if (!s.store) return;
        try {
            for (const auto& [key, value] : s.values) s.store->Upsert(key, value);
        } catch (const SqlError& again) {
            Log::Error("[Preferences] cannot rebuild the preference store (" + again.message + ")");
        }
    }
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Set(std::string_view key, Value value) {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) it = s.values.emplace(std::string(key), value).first;
    else it->second = value;
    Persist(s, [&](SqliteStore& store) { store.Upsert(key, value); });
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
float Preferences::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::HasKey(std::string_view key) {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    Persist(s, [&](SqliteStore& store) { store.Delete(key); });
}

void Preferences::DeleteAll() {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    Persist(s, [](SqliteStore& store) { store.DeleteAll(); });
}

std::vector<PrefEntry> Preferences::All() {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<PrefEntry> out;
    out.reserve(s.values.size());
    for (const auto& [key, value] : s.values) out.push_back({key, TypeName(value), ValueText(value)});
    return out;
}

void Preferences::Open(const std::filesystem::path& file) {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    OpenLocked(s, file);
}

void Preferences::UseMemory() {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    s.store.reset();
    s.values.clear();
    s.path.reset();
}

std::optional<std::filesystem::path> Preferences::StorePath() {
    PrefState& s = State();
    std::lock_guard lock(s.mutex);
    return s.path;
}

}  // namespace engine
