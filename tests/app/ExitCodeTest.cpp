// What the commands tell the caller: a run that logged an error exits 1, bad arguments and files exit 2, a data
// folder another run holds exits 2 naming that run, and the read-only tools neither hang on odd files nor
// change the data folder.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "app/Commands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/Preferences.h"
#include "services/ServicesTestSupport.h"

namespace {

using testsupport::TempFolder;

int RunCli(std::vector<std::string> args) {
    engine::Log::SetPrinting(false);
    const int code = app::RunCommand(app::ParseCommandLine(args));
    engine::Log::SetPrinting(true);
    return code;
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::error_code ec;
        names.push_back(e.path().filename().string() + ":" + std::to_string(std::filesystem::file_size(e.path(), ec)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ExitCodeTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Preferences::UseMemory();
        engine::DataFolderLock::ReleaseAll();
    }
    TempFolder folder;
    testsupport::ScopedEnv device{"BRIMWALD_DEVICE_ID", "exit-code-test"};
};

TEST_F(ExitCodeTest, BadArgumentsAreRefusedBeforeAnythingRuns) {
    EXPECT_THROW(app::ParseCommandLine({"run", "Level1", "--data-dir", ""}), app::UsageError);
    EXPECT_THROW(app::ParseCommandLine({"run", "Level1", "--input", folder.Path().string()}), app::UsageError);
    // A content file beyond the size cap is a bad file, refused unread.
    const auto big = folder / "big.json";
    std::ofstream(big) << std::string(engine::k_MaxContentFileSize + 1, ' ');
    EXPECT_EQ(RunCli({"run", big.string(), "--bare", "--frames", "1", "--data-dir", (folder / "d").string()}), 2);
    // So is an input script (or replay) beyond it, or one that is no regular file (a FIFO would block the read).
    const auto scene = folder / "empty.json";
    std::ofstream(scene) << R"({"objects": []})";
    const auto bigScript = folder / "big.jsonl";
    {
        std::ofstream out(bigScript);
        const std::string line = R"({"frame": 1, "key": "Space", "state": "down"})" "\n";
        for (std::uintmax_t written = 0; written <= engine::k_MaxContentFileSize; written += line.size()) out << line;
    }
    const auto fifo = folder / "fifo.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& script : {bigScript, fifo}) {
        testing::internal::CaptureStderr();
        const int code = RunCli({"run", scene.string(), "--bare", "--frames", "1", "--input", script.string(),
                                 "--data-dir", (folder / "d").string()});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << script;
        EXPECT_NE(said.find("input script " + script.string()), std::string::npos) << said;
    }
}

TEST_F(ExitCodeTest, AFailingLoadLineExitsOne) {
    const auto script = folder / "load.jsonl";
    std::ofstream(script) << R"({"frame": 1, "load": "NoSuchScene"})" << "\n";
    const auto scene = folder / "empty.json";
    std::ofstream(scene) << R"({"objects": []})";
    EXPECT_EQ(RunCli({"run", scene.string(), "--bare", "--frames", "3", "--data-dir", (folder / "d").string()}), 0);
    EXPECT_EQ(RunCli({"run", scene.string(), "--bare", "--frames", "3", "--input", script.string(), "--data-dir",
                   (folder / "d").string()}),
              1);
}

TEST_F(ExitCodeTest, ARefusedPreferenceWriteAndAFailedSaveExitOne) {
    const std::string data = (folder / "d").string();
    ASSERT_EQ(RunCli({"run", "Shop", "--frames", "2", "--data-dir", data}), 0);
    engine::DataFolderLock::ReleaseAll();
    // Another program holds the store's write lock: the shop's start-up write is refused.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "d" / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(RunCli({"run", "Shop", "--frames", "2", "--data-dir", data}), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // A FIFO where the save should be: reported, left alone, every save fails.
    TempFolder odd;
    ASSERT_EQ(::mkfifo((odd / "save").c_str(), 0600), 0);
    EXPECT_EQ(RunCli({"run", "Shop", "--frames", "2", "--data-dir", odd.Path().string()}), 1);
    struct stat info {};
    ASSERT_EQ(::lstat((odd / "save").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(RunCli({"save", "show", "--data-dir", odd.Path().string()}), 2);  // and does not hang
}

TEST_F(ExitCodeTest, TheReadOnlyToolsReportAStoreTheyCannotOpenAndChangeNothing) {
    const auto prefs = folder / "prefs.sqlite3";
    std::ofstream(prefs) << std::string(4096, 'G');
    const auto before = Listing(folder.Path());
    EXPECT_EQ(RunCli({"prefs", "show", "--data-dir", folder.Path().string()}), 2);
    EXPECT_EQ(RunCli({"save", "show", "--data-dir", folder.Path().string()}), 2);
    EXPECT_EQ(Listing(folder.Path()), before);

    std::filesystem::remove(prefs);
    ASSERT_EQ(::mkfifo(prefs.c_str(), 0600), 0);
    EXPECT_EQ(RunCli({"prefs", "show", "--data-dir", folder.Path().string()}), 2);
}

TEST_F(ExitCodeTest, ASecondRunOnAHeldDataFolderNamesTheHolderAndExitsTwo) {
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        engine::DataFolderLock::Acquire(folder.Path());
        char c = 1;
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const auto scene = folder / "empty.json";
    std::ofstream(scene) << R"({"objects": []})";
    testing::internal::CaptureStderr();
    const int code = RunCli({"run", scene.string(), "--bare", "--frames", "1", "--data-dir", folder.Path().string()});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find("process " + std::to_string(holder)), std::string::npos) << said;
    // The tools that only read need no lock.
    EXPECT_EQ(RunCli({"prefs", "show", "--data-dir", folder.Path().string()}), 0);
    (void)!::write(release[1], &c, 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    // Once it ended (however it ended), the folder is free.
    EXPECT_EQ(RunCli({"run", scene.string(), "--bare", "--frames", "1", "--data-dir", folder.Path().string()}), 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
