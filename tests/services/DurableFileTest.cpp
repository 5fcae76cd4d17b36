/*
 * Checks on real files that a write either replaces its target whole or leaves the old content in
 * place. Failures are forced through a static hook that is given a step and returns false to make
 * it fail. The tests then compare the target's content and count the folder's entries, since a
 * leftover temporary would show up as an extra one. The hook outlives a single test, so the
 * fixture clears it after each.
 */
#include "platform/services/DurableFile.h"

#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::DurableFile;
using engine::DurableFileError;
using testsupport::ReadAll;
using testsupport::TempFolder;

namespace {

// Counts direct children only, folders included, so a target plus one forgotten temporary gives 2.
int CountEntries(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

class DurableFileTest : public ::testing::Test {
protected:
    // The injector is static state: left set, it would make writes fail in whichever test runs
    // next in this process.
    void TearDown() override { DurableFile::SetFailureInjectorForTesting(nullptr); }
    TempFolder m_folder;
};

}  // namespace

TEST_F(DurableFileTest, WritesAndReplacesWholeFile) {
    const auto path = m_folder / "save";
    DurableFile::Write(path, std::string_view("first version, rather long"));
    EXPECT_EQ(ReadAll(path), "first version, rather long");
    DurableFile::Write(path, std::string_view("second"));
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_EQ(CountEntries(m_folder.Path()), 1) << "no temporary file is left behind";
}

TEST_F(DurableFileTest, WritesEmptyAndBinaryContent) {
    const auto path = m_folder / "blob";
    DurableFile::Write(path, std::string_view(""));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255, 0};
    DurableFile::Write(path, bytes);
    // The explicit length 5 matters: without it the string would end at its first byte, which is
    // NUL.
    EXPECT_EQ(ReadAll(path), std::string("\0\1\2\xff\0", 5));
}

TEST_F(DurableFileTest, AppliesTheGivenMode) {
    const auto path = m_folder / "private";
    DurableFile::Write(path, std::string_view("x"), 0600);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file-type bits that stat puts in the same field.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

class DurableFileFailureTest : public DurableFileTest, public ::testing::WithParamInterface<DurableFile::Step> {};

TEST_P(DurableFileFailureTest, FailureBeforeRenameKeepsOldFileAndLeavesNoTemporary) {
    const auto path = m_folder / "save";
    DurableFile::Write(path, std::string_view("old content that must survive"));
    const DurableFile::Step failing = GetParam();
    // Returning true lets a step go on. Set only after the first write, so that the old content is
    // really there to be kept.
    DurableFile::SetFailureInjectorForTesting([failing](DurableFile::Step step) { return step != failing; });
    try {
        DurableFile::Write(path, std::string_view("new content, never to be seen"));
        FAIL() << "expected DurableFileError";
    } catch (const DurableFileError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        // The message must name both the path and the step, so that a log line alone tells where a
        // save failed.
        EXPECT_NE(std::string(e.what()).find(engine::ToString(failing)), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAll(path), "old content that must survive");
    EXPECT_EQ(CountEntries(m_folder.Path()), 1);
}

// SyncFolder is left out because it comes after the rename: by then the new content is in place,
// so the old content can't be expected. It has its own test below.
INSTANTIATE_TEST_SUITE_P(DurableFileEveryStep, DurableFileFailureTest,
                         ::testing::Values(DurableFile::Step::Create, DurableFile::Step::WriteBytes,
                                           DurableFile::Step::SyncFile, DurableFile::Step::Rename));

TEST_F(DurableFileTest, FolderFlushFailureIsReportedAfterTheNewFileIsInPlace) {
    const auto path = m_folder / "save";
    DurableFile::Write(path, std::string_view("old"));
    DurableFile::SetFailureInjectorForTesting([](DurableFile::Step step) { return step != DurableFile::Step::SyncFolder; });
    EXPECT_THROW(DurableFile::Write(path, std::string_view("new")), DurableFileError);
    EXPECT_EQ(ReadAll(path), "new");
}

TEST_F(DurableFileTest, MissingFolderFailsCleanly) {
    EXPECT_THROW(DurableFile::Write(m_folder / "no-such-folder" / "save", std::string_view("x")), DurableFileError);
    // The missing parent isn't created either, hence 0 entries.
    EXPECT_EQ(CountEntries(m_folder.Path()), 0);
}

TEST_F(DurableFileTest, DirectoryInTheWayFailsAndStaysIntact) {
    const auto path = m_folder / "save";
    std::filesystem::create_directory(path);
    DurableFile::Write(path / "inside", std::string_view("keep"));
    EXPECT_THROW(DurableFile::Write(path, std::string_view("x")), DurableFileError);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(ReadAll(path / "inside"), "keep");
    // The one entry is the directory itself; a second would be the temporary of the refused write.
    EXPECT_EQ(CountEntries(m_folder.Path()), 1);
}

TEST_F(DurableFileTest, RejectsAPathWithoutFileName) {
    EXPECT_THROW(DurableFile::Write(std::filesystem::path(), std::string_view("x")), DurableFileError);
}

TEST_F(DurableFileTest, TemporariesOfKilledWritersAreRemovedOthersKept) {
    // A writer killed before its rename leaves "<name>.tmp-<pid>-<random>"; a later write clears those whose
    // process is gone, and leaves a live writer's and other files' alone.
    pid_t child = ::fork();
    // _exit skips the destructors and exit handlers the child inherited from the test program.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    // Waiting reaps the child. Until then it would linger as a zombie whose pid still counts as
    // existing, and its temporary would not look stale.
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto stale = m_folder / ("save.tmp-" + std::to_string(child) + "-abc");
    // The parent process is certainly running and isn't the writer itself, so its pid stands for
    // another live writer.
    const auto live = m_folder / ("save.tmp-" + std::to_string(::getppid()) + "-def");
    // Same dead pid but another target name: a write to "save" may clear only the temporaries of
    // "save".
    const auto other = m_folder / ("notes.tmp-" + std::to_string(child) + "-abc");
    for (const auto& p : {stale, live, other}) std::ofstream(p) << "partial";
    DurableFile::Write(m_folder / "save", std::string_view("whole"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(ReadAll(m_folder / "save"), "whole");
}
