/*
 * Checks the typed key-value store in memory, on its SQLite file and when that file is damaged,
 * locked or not a file at all. Setters change the values in memory at once, and the changes reach
 * the file in a batch on Commit, at the end of a frame or when the store is closed. The tests
 * therefore look from two sides: through the getters, and through separate SQLite connections that
 * see only what was committed. The store is static, so UseMemory is used both to reset it and to
 * close the file before it is opened again.
 */
#include "platform/services/Preferences.h"

#include "platform/engine/Log.h"
#include "platform/services/PreferenceFile.h"
#include "services/ServicesTestSupport.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
// To read the store as an outside tool would, by the schema in docs/preferences.md.
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

using engine::PrefEntry;
using engine::Preferences;
using testsupport::ReadAll;
using testsupport::TempFolder;

namespace {

// Rows of the preferences table read through a separate connection: (key, type, value as text).
std::vector<PrefEntry> ReadRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::vector<PrefEntry> rows;
    // Opened read-only so that looking can't create the file. A failure to open or prepare yields
    // no rows, the same as an empty table.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // SQLite compares text by bytes by default, so capitals sort before small letters:
        // "HIGHSCORE" comes before "a-key...". Expected lists follow that order.
        if (sqlite3_prepare_v2(db, "SELECT key, type, CAST(value AS TEXT) FROM preferences ORDER BY key", -1, &s,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                // The text is copied at once, because SQLite's pointer is valid only until the
                // next step or finalize.
                auto col = [s](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); };
                rows.push_back({col(0), col(1), col(2)});
            }
        }
        // Finalizing comes before closing: sqlite3_close refuses while a statement is still alive.
        // A null statement, after a failed prepare, is a harmless no-op.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

// The value column has no declared type, so SQLite keeps a number or a text as it was inserted.
// The type column tells how to read it.
constexpr const char* k_SchemaSql =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value NOT NULL);";

// The ASSERT macros need a void function and leave only this helper, not the test that called it.
void ExecSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::UseMemory(); }
    // Runs before m_folder is destroyed, so the database is closed by the time its folder is
    // deleted.
    void TearDown() override { Preferences::UseMemory(); }
    std::filesystem::path File() const { return m_folder / "prefs.sqlite3"; }
    TempFolder m_folder;
};

}  // namespace

TEST_F(PreferencesTest, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(Preferences::GetInt("missing"), 0);
    EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("missing"), 0.f);
    EXPECT_EQ(Preferences::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("missing"), "");
    EXPECT_EQ(Preferences::GetString("missing", "none"), "none");
    EXPECT_FALSE(Preferences::HasKey("missing"));
    // In memory there is no file, which is told apart from a file that can't be used.
    EXPECT_FALSE(Preferences::StorePath().has_value());
}

TEST_F(PreferencesTest, StoresEachTypeAndReplacesTypeOnSet) {
    Preferences::SetInt("coins", -42);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetString("name", "Émeraude");
    EXPECT_EQ(Preferences::GetInt("coins"), -42);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "Émeraude");
    // Wrong type reads as absent.
    EXPECT_EQ(Preferences::GetFloat("coins", 9.f), 9.f);
    EXPECT_EQ(Preferences::GetString("volume", "d"), "d");
    // A getter doesn't convert: asking for an int where a string is stored gives the caller's
    // default.
    EXPECT_EQ(Preferences::GetInt("name", 3), 3);
    // Setting another type replaces the value and its type.
    Preferences::SetString("coins", "many");
    EXPECT_EQ(Preferences::GetInt("coins", 1), 1);
    EXPECT_EQ(Preferences::GetString("coins"), "many");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    // Deleting a key that isn't there is allowed and leaves the others alone.
    Preferences::DeleteKey("never-there");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_TRUE(Preferences::All().empty());
}

TEST_F(PreferencesTest, AllListsEntriesSortedWithTypeAndText) {
    Preferences::SetString("z", "text");
    Preferences::SetFloat("m", 0.1f);
    Preferences::SetInt("a", INT_MIN);
    // The float is listed as the shortest text that gives the same float back: "0.1", not the
    // 0.100000001... that 0.1f becomes as a double.
    const std::vector<PrefEntry> expected{
        {"a", "int", "-2147483648"}, {"m", "float", "0.1"}, {"z", "string", "text"}};
    EXPECT_EQ(Preferences::All(), expected);
}

TEST_F(PreferencesTest, UseMemoryStartsEmpty) {
    Preferences::SetInt("a", 1);
    Preferences::UseMemory();
    EXPECT_FALSE(Preferences::HasKey("a"));
}

TEST_F(PreferencesTest, PersistsAcrossReopenWithTypes) {
    Preferences::Open(File());
    ASSERT_EQ(Preferences::StorePath(), File());
    Preferences::SetInt("SelectedPlayer", 3);
    Preferences::SetInt("max", INT_MAX);
    Preferences::SetFloat("volume", 0.3f);
    Preferences::SetFloat("neg", -1e-7f);
    Preferences::SetString("quote", "it's \"x\"");
    Preferences::SetString("empty", "");
    Preferences::SetString("changed", "first");
    Preferences::SetInt("changed", 5);
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    // Closes the file and forgets the values, so what is read below can only come from disk. No
    // Commit was called: closing has to write the pending changes itself.
    Preferences::UseMemory();

    Preferences::Open(File());
    EXPECT_EQ(Preferences::GetInt("SelectedPlayer"), 3);
    EXPECT_EQ(Preferences::GetInt("max"), INT_MAX);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.3f);
    EXPECT_EQ(Preferences::GetFloat("neg"), -1e-7f);
    EXPECT_EQ(Preferences::GetString("quote"), "it's \"x\"");
    EXPECT_TRUE(Preferences::HasKey("empty"));
    // A stored empty string is a value and not an absent key, so the default "d" must not be
    // returned.
    EXPECT_EQ(Preferences::GetString("empty", "d"), "");
    EXPECT_EQ(Preferences::GetInt("changed"), 5);
    // "changed" was first a string and then an int; a string read must not find the older value on
    // disk.
    EXPECT_EQ(Preferences::GetString("changed", "d"), "d");
    EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST_F(PreferencesTest, AFramesWritesReachTheDatabaseTogetherWhenItEnds) {
    Preferences::Open(File());
    Preferences::SetInt("level", 12);
    Preferences::SetString("name", "Ember");
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    // Visible to reads at once, in the file once the frame ends.
    EXPECT_EQ(Preferences::GetInt("level"), 12);
    // Still empty, although the getter already returns 12: nothing has been committed.
    EXPECT_TRUE(ReadRows(File()).empty());
    {
        // Running one frame of a world has to trigger the commit; the test calls none before it
        // reads the rows.
        testing_support::TestWorld w;
        w.Step();
    }
    // A second connection (another process, a tool) sees them while the store is still open.
    const std::vector<PrefEntry> rows{{"level", "int", "12"}, {"name", "string", "Ember"}};
    EXPECT_EQ(ReadRows(File()), rows);
    // A deletion of everything and a later set share one commit, so they must be applied in that
    // order: "after" survives, "level" and "name" do not.
    Preferences::DeleteAll();
    Preferences::SetInt("after", 1);
    EXPECT_TRUE(Preferences::Commit());
    EXPECT_EQ(ReadRows(File()), (std::vector<PrefEntry>{{"after", "int", "1"}}));
}

TEST_F(PreferencesTest, FrameAfterFrameEachCommitWritesItsOwnKeysAndValues) {
    // What one frame wrote is never written again under the next frame's keys (the store reuses its room).
    Preferences::Open(File());
    struct Frame {
        // Sets made in this frame only, while rows is cumulative: the third frame sets two keys
        // and expects three rows.
        std::vector<std::pair<std::string, int>> sets;
        std::vector<PrefEntry> rows;  // the whole table after the frame's commit, by key
    };
    // The frames vary in size and key length on purpose. A frame of one key follows a frame of
    // two, so entries left over from the bigger batch would show up as wrong rows.
    const std::vector<Frame> frames = {
        {{{"HIGHSCORE", 10}}, {{"HIGHSCORE", "int", "10"}}},
        {{{"HIGHSCORE", 11}}, {{"HIGHSCORE", "int", "11"}}},
        {{{"a-key-longer-than-a-short-string", 1}, {"b", 2}},
         {{"HIGHSCORE", "int", "11"}, {"a-key-longer-than-a-short-string", "int", "1"}, {"b", "int", "2"}}},
        {{{"c", 3}},
         {{"HIGHSCORE", "int", "11"}, {"a-key-longer-than-a-short-string", "int", "1"}, {"b", "int", "2"},
          {"c", "int", "3"}}},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (const auto& [key, value] : frames[i].sets) Preferences::SetInt(key, value);
        ASSERT_TRUE(Preferences::Commit());
        EXPECT_EQ(ReadRows(File()), frames[i].rows) << "after frame " << i;
    }
}

TEST_F(PreferencesTest, AFrameWithMoreNewKeysThanTheStoreKeptRoomForThenASmallerFrameWriteOnlyTheirOwnRows) {
    Preferences::Open(File());
    std::vector<PrefEntry> expected;
    // Counting from 100 keeps the numbers at three digits, so keys 100 to 139 sort as text in the
    // order they are made and expected needs no sorting.
    for (int i = 0; i < 40; ++i) {  // more new keys in one frame than the store makes room for when it opens
        const std::string key = "key-number-" + std::to_string(100 + i) + "-with-a-long-name";
        Preferences::SetInt(key, i);
        expected.push_back({key, "int", std::to_string(i)});
    }
    ASSERT_TRUE(Preferences::Commit());
    EXPECT_EQ(ReadRows(File()), expected);
    // A frame of one deletion after the big frame: the rows the big frame wrote are not written again (they
    // would put the deleted key back).
    Preferences::DeleteKey(expected[3].key);
    ASSERT_TRUE(Preferences::Commit());
    // Index 3 is key-number-103, the key just deleted.
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(ReadRows(File()), expected);
    // Changing one known key after the deletion must update its row alone and must not bring back
    // key 103.
    Preferences::SetInt(expected[0].key, 7);
    ASSERT_TRUE(Preferences::Commit());
    expected[0].value = "7";
    EXPECT_EQ(ReadRows(File()), expected);
}

TEST_F(PreferencesTest, AFrameThatWritesANewKeyOrChangesOneAllocatesNothing) {
    Preferences::Open(File());
    Preferences::SetInt("HIGHSCORE", 1);
    // A first write and commit run before anything is counted, so one-time allocations on first
    // use don't spoil the result.
    ASSERT_TRUE(Preferences::Commit());
    struct Case {
        const char* name;
        // The key strings are built here, outside the counted part. The 29-character key is too
        // long for the inline buffer of the usual std::string, so storing a copy carelessly would
        // show as an allocation.
        std::vector<std::string> keys;
    };
    for (const Case& c : {Case{"a new key", {"RUNNER_COINS_COLLECTED_IN_ALL"}}, Case{"a known key", {"HIGHSCORE"}},
                          Case{"several new keys", {"first-new", "second-new", "a-third-new-key-of-some-length"}}}) {
        SCOPED_TRACE(c.name);
        const long long made = testing_support::AllocationsDuring([&] {
            for (const std::string& key : c.keys) Preferences::SetInt(key, 42);
            EXPECT_TRUE(Preferences::Commit());
        });
        // Zero covers the setters and the commit together, since both run inside the counted
        // lambda.
        EXPECT_EQ(made, 0);
        for (const std::string& key : c.keys) EXPECT_EQ(Preferences::GetInt(key), 42);
    }
}

TEST_F(PreferencesTest, KeysAreDataNotSql) {
    Preferences::Open(File());
    const std::string evil = "x'); DROP TABLE preferences; --";
    Preferences::SetString(evil, "v");
    // The length 7 keeps the NUL and what follows it. If the key were cut at the NUL it would come
    // back as "nul", which the last check rules out.
    Preferences::SetInt(std::string("nul\0key", 7), 1);
    Preferences::UseMemory();
    Preferences::Open(File());
    EXPECT_EQ(Preferences::GetString(evil), "v");
    EXPECT_EQ(Preferences::GetInt(std::string("nul\0key", 7)), 1);
    EXPECT_FALSE(Preferences::HasKey("nul"));
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideAndAFreshStoreCreated) {
    // 4096 letters are no SQLite header, so this can't be taken for a database.
    const std::string garbage(4096, 'G');
    {
        // The inner scope closes the stream, so the bytes are on file before the store opens it.
        std::ofstream out(File(), std::ios::binary);
        out << garbage;
    }
    engine::LogCapture log;
    Preferences::Open(File());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "damaged"));
    // The damaged file is kept byte for byte under the new name, so its content can still be
    // examined.
    EXPECT_EQ(ReadAll(m_folder / "prefs.sqlite3.damaged"), garbage);
    EXPECT_EQ(Preferences::StorePath(), File());
    EXPECT_TRUE(Preferences::All().empty());
    // The replacement has to be a working store, not just an empty one, so a value is taken
    // through a close and reopen.
    Preferences::SetInt("after", 1);
    Preferences::UseMemory();
    Preferences::Open(File());
    EXPECT_EQ(Preferences::GetInt("after"), 1);
}

TEST_F(PreferencesTest, ForeignSchemaCountsAsDamaged) {
    // A valid database whose table has the right name but other columns: it opens without error,
    // so only a check of the schema can reject it.
    ExecSql(File(), "CREATE TABLE preferences (a, b); INSERT INTO preferences VALUES (1, 2);");
    engine::LogCapture log;
    Preferences::Open(File());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "damaged"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "prefs.sqlite3.damaged"));
    Preferences::SetString("k", "v");
    // The frame's own commit also writes the pending change to the fresh file.
    Preferences::CommitFrame();
    EXPECT_EQ(ReadRows(File()), (std::vector<PrefEntry>{{"k", "string", "v"}}));
}

TEST_F(PreferencesTest, ReadsRowsWrittenByAnotherToolAndSkipsBadOnes) {
    // Opening and closing once creates the file with the store's own table, which the insert below
    // needs.
    Preferences::Open(File());
    Preferences::UseMemory();
    // The last row gets past the table's constraints, because value accepts text whatever the type
    // column says. Comparing the two is left to the store when it loads.
    ExecSql(File(),
            "INSERT INTO preferences VALUES ('i', 'int', 5), ('f', 'float', 1.5), ('s', 'string', 'x'),"
            " ('bad', 'int', 'not a number');");
    engine::LogCapture log;
    Preferences::Open(File());
    EXPECT_EQ(Preferences::GetInt("i"), 5);
    EXPECT_EQ(Preferences::GetFloat("f"), 1.5f);
    EXPECT_EQ(Preferences::GetString("s"), "x");
    // One bad row costs only itself: the three good ones are loaded and the file isn't treated as
    // damaged.
    EXPECT_FALSE(Preferences::HasKey("bad"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "skipping"));
}

TEST_F(PreferencesTest, UnusableLocationKeepsValuesInMemoryAndRefusesToCommit) {
    std::filesystem::create_directory(File());  // a folder where the database should be
    engine::LogCapture log;
    Preferences::Open(File());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(Preferences::Status(), engine::PrefStoreStatus::Unavailable);
    Preferences::SetInt("still", 1);
    EXPECT_EQ(Preferences::GetInt("still"), 1);
    // Commit returns false so that a caller can't take values held only in memory for saved ones.
    EXPECT_FALSE(Preferences::Commit());
    EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(PreferencesTest, AFifoIsReportedAndLeftAlone) {
    // Once the database itself is a FIFO and once only its write-ahead log is, as SQLite would
    // open that file too.
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal"}) {
        TempFolder folder;
        const auto file = folder / "prefs.sqlite3";
        ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
        engine::LogCapture log;
        // Opening a FIFO for reading normally blocks until a writer appears, so the file's kind
        // has to be checked before it is opened.
        Preferences::Open(file);  // must not hang
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a regular file")) << name;
        EXPECT_EQ(Preferences::Status(), engine::PrefStoreStatus::Unavailable) << name;
        EXPECT_THROW(Preferences::ReadFile(file), engine::PreferenceFileError) << name;
        Preferences::UseMemory();
        struct stat info {};
        // lstat looks at the directory entry itself, so a link put in its place would not pass for
        // the FIFO.
        ASSERT_EQ(::lstat((folder / name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << name;
        // Being unusable is not being damaged: only damage leads to a file being moved aside.
        EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite3.damaged")) << name;
    }
}

TEST_F(PreferencesTest, AStoreThatCannotBeReadIsRetriedAndItsStoredValuesWin) {
    // Rollback-journal mode is chosen because its exclusive lock also shuts out readers. In
    // write-ahead mode the store could still read the file and would open.
    ExecSql(File(), "PRAGMA journal_mode = DELETE;" + std::string(k_SchemaSql) +
                        "INSERT INTO preferences VALUES ('TUTORIAL_STEP_SAVE_KEY', 'int', 5);");
    // Another program holds the whole file (a rollback-journal store, exclusively locked).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO preferences VALUES ('x', 'int', 1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    engine::LogCapture log;
    Preferences::Open(File());
    EXPECT_EQ(Preferences::Status(), engine::PrefStoreStatus::Unavailable);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot open"));
    // Written without seeing the store: the tutorial thinks it starts afresh.
    Preferences::SetInt("TUTORIAL_STEP_SAVE_KEY", 0);
    Preferences::SetInt("SelectedPlayer", 2);
    EXPECT_FALSE(Preferences::Commit());

    // The rollback also discards the row 'x', which is why it is missing from the rows expected at
    // the end.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // One more pass than k_RetryFrames, so that a retry falls due within the loop.
    for (int frame = 0; frame <= Preferences::k_RetryFrames; ++frame) Preferences::CommitFrame();
    EXPECT_EQ(Preferences::Status(), engine::PrefStoreStatus::Open);
    // On reconnecting, the file wins for a key it already holds: 5 stays although 0 was set
    // meanwhile. Otherwise defaults written while the store was unreadable would wipe the player's
    // progress.
    EXPECT_EQ(Preferences::GetInt("TUTORIAL_STEP_SAVE_KEY"), 5) << "the stored value is never replaced";
    EXPECT_EQ(Preferences::GetInt("SelectedPlayer"), 2) << "a key the store did not hold is kept";
    EXPECT_TRUE(Preferences::Commit());
    EXPECT_EQ(ReadRows(File()), (std::vector<PrefEntry>{{"SelectedPlayer", "int", "2"},
                                                        {"TUTORIAL_STEP_SAVE_KEY", "int", "5"}}));
}

TEST_F(PreferencesTest, AWriteRefusedIsLoggedOnceKeptAndRetried) {
    Preferences::Open(File());
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Commit());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Takes the write lock alone: the store can go on reading, but its commits are refused as long
    // as this transaction lasts.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    Preferences::SetInt("b", 2);
    EXPECT_FALSE(Preferences::Commit());
    EXPECT_TRUE(Preferences::Failing());
    for (int frame = 0; frame <= Preferences::k_RetryFrames; ++frame) Preferences::CommitFrame();
    // The retries in the loop are refused as well, yet the count stays at 1: a lasting failure
    // must not fill the log frame after frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(Preferences::GetInt("b"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again here, so "b" can reach the file only because the refused change was
    // kept for a later retry.
    for (int frame = 0; frame <= Preferences::k_RetryFrames; ++frame) Preferences::CommitFrame();
    EXPECT_FALSE(Preferences::Failing());
    EXPECT_EQ(ReadRows(File()), (std::vector<PrefEntry>{{"a", "int", "1"}, {"b", "int", "2"}}));
}

TEST_F(PreferencesTest, ReadingAsAToolChangesNothingInTheFolder) {
    // Lists each file as name and size, so a new side file or a changed length is noticed. It is
    // sorted because directory iteration has no fixed order.
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_folder.Path()))
            names.push_back(e.path().filename().string() + ":" + std::to_string(std::filesystem::file_size(e.path())));
        std::sort(names.begin(), names.end());
        return names;
    };
    Preferences::Open(File());
    Preferences::SetInt("i", 3);
    Preferences::SetFloat("f", 0.5f);
    Preferences::UseMemory();
    const auto before = listing();
    EXPECT_EQ(Preferences::ReadFile(File()), (std::vector<PrefEntry>{{"f", "float", "0.5"}, {"i", "int", "3"}}));
    EXPECT_EQ(listing(), before);

    // While the game has it open, the tool sees what was committed.
    Preferences::Open(File());
    Preferences::SetInt("i", 4);
    Preferences::Commit();
    // Entries come sorted by key, "f" before "i", so the last one is "i".
    EXPECT_EQ(Preferences::ReadFile(File()).back(), (PrefEntry{"i", "int", "4"}));
    Preferences::UseMemory();

    // A damaged store is reported, not moved aside.
    testsupport::WriteBytes(File(), std::vector<std::uint8_t>(4096, 'G'));
    // Taken after the damage was done, so the comparison shows only what ReadFile itself changes.
    const auto damaged = listing();
    EXPECT_THROW(Preferences::ReadFile(File()), engine::PreferenceFileError);
    EXPECT_EQ(listing(), damaged);
}
