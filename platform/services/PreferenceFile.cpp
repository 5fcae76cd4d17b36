/*
 * Keeps preferences as typed rows in an SQLite table. Opening checks the file, sets up journal and
 * schema, prepares the statements that Write reuses, and loads the rows into the caller's map.
 * Write turns a batch of changes into one transaction, and ReadOnly goes through the same check
 * and loader on a connection of its own. Failures surface as PreferenceFileError, whose code tells
 * the caller whether to move the file aside or try again.
 */
#include "platform/services/PreferenceFile.h"

#include "platform/engine/Log.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace engine {
namespace prefsfile_detail {

// The value column has no declared type, so SQLite keeps each value in the type it was bound with,
// which LoadRows compares with the type column. A foreign table of this name is left as it is;
// preparing the statements then fails if its columns differ.
constexpr const char* k_Schema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value NOT NULL)";

[[noreturn]] void Fail(sqlite3* db, int rc) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
    // IsDamage and IsBusy compare primary codes only.
    throw PreferenceFileError(rc & 0xff, message);
}

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed.
        std::string message = error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw PreferenceFileError(rc & 0xff, message);
    }
}

// The caller owns the result: Close finalizes the three member statements, a Statement the local
// ones.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc);
    return s;
}

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

void BindText(sqlite3* db, sqlite3_stmt* s, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) throw PreferenceFileError(SQLITE_TOOBIG, "value too large");
    // The length is passed, so the text needs no terminator, and SQLITE_TRANSIENT makes SQLite
    // copy it, so it need not outlive the call. Parameter indexes start at 1.
    int rc = sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Fail(db, rc);
}

void Run(sqlite3* db, sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    // Reset and clear even after a failure, so that the shared statement is ready for the next
    // change; the step's own result is judged afterwards.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) Fail(db, rc);
}

void CheckIntegrity(sqlite3* db) {
    Statement check{Prepare(db, "PRAGMA quick_check")};
    int rc = sqlite3_step(check.s);
    if (rc != SQLITE_ROW) Fail(db, rc);
    const unsigned char* text = sqlite3_column_text(check.s, 0);
    std::string result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    // A sound file yields the single row "ok"; otherwise the first row describes a problem and
    // goes into the message.
    if (result != "ok") throw PreferenceFileError(SQLITE_CORRUPT, "integrity check: " + result);
}

void LoadRows(sqlite3* db, PrefMap& out) {
    Statement select{Prepare(db, "SELECT key, type, value FROM preferences")};
    int rc;
    // A row that fits its type is stored and continues the loop; whatever falls through reaches
    // the warning and is left out of the map, though it stays in the file.
    while ((rc = sqlite3_step(select.s)) == SQLITE_ROW) {
        sqlite3_stmt* s = select.s;
        auto text = [s](int column) {
            // Text before length: fetching the text may convert the value, and the byte count must
            // be that of the converted form.
            const unsigned char* t = sqlite3_column_text(s, column);
            int n = sqlite3_column_bytes(s, column);
            return t != nullptr ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n))
                                : std::string();
        };
        // Read before any text(2), since a conversion would make the reported type meaningless.
        const int valueType = sqlite3_column_type(s, 2);
        std::string key = text(0);
        const std::string type = text(1);
        if (type == "int" && valueType == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // SQLite integers have 64 bits: 3000000000 does not fit an int and is skipped rather
            // than cut off.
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
    if (rc != SQLITE_DONE) Fail(db, rc);
}

// "file:" URI of a path, percent-encoding everything but unreserved characters and '/'.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 below. A space, 0x20,
    // becomes "%20"; a '?' left plain would start the query too early.
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

bool Exists(const std::filesystem::path& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling one still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace prefsfile_detail

using namespace prefsfile_detail;

bool PreferenceFileError::IsDamage() const {
    // CORRUPT and NOTADB: not a sound database. ERROR, FORMAT, SCHEMA while setting up: a database whose schema is
    // not ours (a table of that name with other columns, say).
    return m_code == SQLITE_CORRUPT || m_code == SQLITE_NOTADB || m_code == SQLITE_ERROR ||
           m_code == SQLITE_FORMAT || m_code == SQLITE_SCHEMA;
}

bool PreferenceFileError::IsBusy() const { return m_code == SQLITE_BUSY || m_code == SQLITE_LOCKED; }

const char* PrefTypeName(const PrefValue& value) {
    // The numbers follow the order of the alternatives in PrefValue, and the names must be ones
    // the CHECK in k_Schema accepts.
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

std::optional<std::filesystem::path> NonRegularStoreFile(const std::filesystem::path& file) {
    const std::string base = file.string();
    // The empty suffix stands for the store file itself.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path path = base + suffix;
        struct stat info {};
        // SQLite follows a symbolic link, so its target is what counts.
        if (::stat(path.c_str(), &info) != 0) {
            if (::lstat(path.c_str(), &info) == 0) return path;  // a dangling link
            continue;
        }
        if (!S_ISREG(info.st_mode)) return path;
    }
    return std::nullopt;
}

PreferenceFile::PreferenceFile(const std::filesystem::path& file, PrefMap& out, int busyMilliseconds) {
    if (auto odd = NonRegularStoreFile(file))
        throw PreferenceFileError(SQLITE_CANTOPEN, odd->string() + " is not a regular file; it is left alone");
    try {
        int rc = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // A failed open can still leave a handle, which supplies the message here and is closed in
        // the catch below.
        if (rc != SQLITE_OK) Fail(m_db, rc);
        sqlite3_extended_result_codes(m_db, 0);
        sqlite3_busy_timeout(m_db, busyMilliseconds);  // another program writing the store
        // Opening alone does not read the file, so one that is not SQLite is found out here,
        // before the setup statements try to change it.
        CheckIntegrity(m_db);
        // WAL: a reader (brimwald prefs show) never blocks the game, and a commit is one append plus one sync.
        Exec(m_db, "PRAGMA journal_mode = WAL");
        Exec(m_db, "PRAGMA synchronous = FULL");  // a committed batch survives a power cut, not just a crash
        Exec(m_db, k_Schema);
        // Prepared after the schema has run, because compiling needs the table to exist.
        m_upsert = Prepare(m_db, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)");
        m_delete = Prepare(m_db, "DELETE FROM preferences WHERE key = ?1");
        m_deleteAll = Prepare(m_db, "DELETE FROM preferences");
        LoadRows(m_db, out);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handles are released here.
        // Rows loaded before the failure remain in out.
        Close();
        throw;
    }
}

PreferenceFile::~PreferenceFile() { Close(); }

void PreferenceFile::Close() {
    // Statements go before their connection. Finalizing null does nothing and the pointers are
    // reset below, so calling this again is harmless.
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    m_upsert = m_delete = m_deleteAll = nullptr;
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void PreferenceFile::Write(bool clearAll, std::span<const PrefChange> changes, int busyMilliseconds) {
    sqlite3_busy_timeout(m_db, busyMilliseconds);
    // IMMEDIATE takes the write lock now, so a wait for another writer happens before any row
    // changes. It stands outside the try because a failed BEGIN leaves nothing to roll back.
    Exec(m_db, "BEGIN IMMEDIATE");
    try {
        // Has to come first, or it would erase the changes of this very batch.
        if (clearAll) Run(m_db, m_deleteAll);
        for (const PrefChange& change : changes) {
            if (!change.value) {
                BindText(m_db, m_delete, 1, change.key);
                // Deleting a key that has no row still ends in SQLITE_DONE, so it is not an error.
                Run(m_db, m_delete);
                continue;
            }
            const PrefValue& value = *change.value;
            sqlite3_stmt* s = m_upsert;
            BindText(m_db, s, 1, change.key);
            BindText(m_db, s, 2, PrefTypeName(value));
            int rc = SQLITE_OK;
            // A float widens to double exactly, so LoadRows gets the same value back. NaN must be
            // kept out by the caller: SQLite binds it as NULL, which the column refuses.
            if (auto* i = std::get_if<int>(&value)) rc = sqlite3_bind_int(s, 3, *i);
            else if (auto* f = std::get_if<float>(&value)) rc = sqlite3_bind_double(s, 3, static_cast<double>(*f));
            else BindText(m_db, s, 3, std::get<std::string>(value));
            if (rc != SQLITE_OK) Fail(m_db, rc);
            Run(m_db, s);
        }
        Exec(m_db, "COMMIT");
    } catch (...) {
        // The result is ignored: SQLite may have rolled back by itself already, and the first
        // error is the one to report. Without this, a failed batch could leave the transaction
        // open and the next BEGIN would fail.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

PrefMap PreferenceFile::ReadOnly(const std::filesystem::path& file) {
    if (!Exists(file)) throw PreferenceFileError(SQLITE_CANTOPEN, file.string() + " does not exist");
    if (auto odd = NonRegularStoreFile(file))
        throw PreferenceFileError(SQLITE_CANTOPEN, odd->string() + " is not a regular file");
    // Without a write-ahead log or a journal beside it, the file is the whole store and nobody is writing it:
    // read it as immutable, so SQLite creates no "-wal"/"-shm" files. Otherwise share the writer's log.
    const std::string base = file.string();
    const bool live = Exists(base + "-wal") || Exists(base + "-journal");
    sqlite3* db = nullptr;
    struct Closer {
        // A reference, set up before the open, so that the handle is closed on each way out, a
        // failed open included.
        sqlite3*& db;
        ~Closer() {
            if (db != nullptr) sqlite3_close_v2(db);
        }
    } closer{db};
    // "/home/p/my prefs.db" with no log beside it becomes
    // "file:/home/p/my%20prefs.db?mode=ro&immutable=1". SQLITE_OPEN_URI is what makes SQLite heed
    // the query.
    int rc = sqlite3_open_v2(FileUri(file, live ? "mode=ro" : "mode=ro&immutable=1").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc);
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 2000);
    CheckIntegrity(db);
    PrefMap out;
    LoadRows(db, out);
    return out;
}

}  // namespace engine
