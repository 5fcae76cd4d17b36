/*
 * Checks where the game's content folder is looked for: the environment variable alone if it is
 * set and not empty, otherwise a place relative to the executable. A folder is accepted only if it
 * holds game.json.
 */
#include "platform/services/GameContent.h"

#include "platform/engine/Errors.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::GameContent;
using testsupport::ScopedEnv;
using testsupport::TempFolder;

namespace {

class GameContentTest : public ::testing::Test {
protected:
    // The folder setting is static, so it is emptied before and after each test to keep one test's
    // choice out of the next.
    void SetUp() override { GameContent::SetFolder({}); }
    void TearDown() override { GameContent::SetFolder({}); }
    TempFolder m_folder;
};

TEST_F(GameContentTest, BuildTreeIsFoundNextToTheProgramWithNoPathCompiledIn) {
    ScopedEnv unset("BRIMWALD_CONTENT", std::nullopt);
    auto exe = GameContent::ExecutableFolder();
    ASSERT_TRUE(exe);
    // Normalising folds the "..": a program in /b/bin gives /b/share/brimwald.
    const auto expected = (*exe / ".." / "share" / "brimwald").lexically_normal();
    EXPECT_EQ(GameContent::Candidates(), std::vector<std::filesystem::path>{expected});
    EXPECT_EQ(GameContent::Folder(), expected);
    EXPECT_TRUE(std::filesystem::is_regular_file(GameContent::Folder() / "game.json"));
}

TEST_F(GameContentTest, EnvironmentNamesTheOnlyPlaceAndAWrongOneIsAnErrorNamingIt) {
    ScopedEnv content("BRIMWALD_CONTENT", m_folder.Path().string());
    EXPECT_EQ(GameContent::Candidates(), std::vector<std::filesystem::path>{m_folder.Path()});
    try {
        GameContent::Folder();
        FAIL() << "a folder without game.json was accepted";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(m_folder.Path().string()), std::string::npos) << e.what();
    }
    // The same call succeeds once the file exists, so the earlier failure must not be remembered.
    std::ofstream(m_folder.Path() / "game.json") << "{}";
    EXPECT_EQ(GameContent::Folder(), m_folder.Path());
}

TEST_F(GameContentTest, EmptyEnvironmentCountsAsUnset) {
    ScopedEnv empty("BRIMWALD_CONTENT", "");
    ASSERT_FALSE(GameContent::Candidates().empty());
    // Taken literally, an empty value would yield an empty path as the first candidate.
    EXPECT_NE(GameContent::Candidates().front(), std::filesystem::path());
}

}  // namespace
