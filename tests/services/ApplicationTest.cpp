/*
 * Checks the process-wide application services: choosing and creating the data folder, the device
 * id, opening addresses, quitting, and the quality, frame rate and sleep settings. This state is
 * static, so the fixture resets it before and after each test, and environment variables are
 * replaced only for the life of a ScopedEnv. The device id can depend on the data folder, so its
 * test sets the folder first and sets it again after a reset. The opener tests go from a plain
 * callback to a real child process.
 */
#include "platform/services/Application.h"

#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using engine::Application;
using testsupport::ScopedEnv;
using testsupport::TempFolder;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTesting(); }
    void TearDown() override { Application::ResetForTesting(); }
    // Each test gets a new fixture and so a folder of its own, which keeps a stored device id from
    // reaching another test.
    TempFolder m_folder;
};

// 32 lower-case hex digits stand for 16 bytes; upper-case digits are refused.
bool IsHex32(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

TEST_F(ApplicationTest, DataFolderResolutionOrder) {
    // All three variables are set at once, so each check shows which source wins over the others.
    // The command line and BRIMWALD_DATA_DIR name the folder itself, while the XDG and HOME paths
    // get a subfolder added.
    ScopedEnv dir("BRIMWALD_DATA_DIR", "/from/env");
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(Application::ResolveDataFolder(std::filesystem::path("/from/cli")), "/from/cli");
    EXPECT_EQ(Application::ResolveDataFolder(), "/from/env");
    {
        // The overrides in this block stack and are undone in reverse order at its end, so
        // XDG_DATA_HOME is /xdg again for the last check.
        ScopedEnv unset("BRIMWALD_DATA_DIR", std::nullopt);
        EXPECT_EQ(Application::ResolveDataFolder(), "/xdg/brimwald");
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");  // not absolute: ignored (XDG base-directory rules)
        EXPECT_EQ(Application::ResolveDataFolder(), "/home/player/.local/share/brimwald");
        ScopedEnv empty("XDG_DATA_HOME", "");
        EXPECT_EQ(Application::ResolveDataFolder(), "/home/player/.local/share/brimwald");
    }
    // An empty variable counts as unset, so the search moves on to the XDG folder.
    ScopedEnv emptyDir("BRIMWALD_DATA_DIR", "");
    EXPECT_EQ(Application::ResolveDataFolder(), "/xdg/brimwald");
}

TEST_F(ApplicationTest, DataFolderIsCreatedWhenNeeded) {
    // Neither level exists yet, so the missing parent has to be created as well.
    const auto folder = m_folder / "nested" / "data";
    ScopedEnv dir("BRIMWALD_DATA_DIR", folder.string());
    EXPECT_EQ(Application::DataFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    const auto other = m_folder / "other";
    // An explicit folder wins over the environment variable, which is still set here, and is
    // created before anyone asks for it.
    Application::SetDataFolder(other);
    EXPECT_TRUE(std::filesystem::is_directory(other));
    EXPECT_EQ(Application::DataFolder(), other);
}

TEST_F(ApplicationTest, DeviceIdOverrideFromEnvironment) {
    ScopedEnv id("BRIMWALD_DEVICE_ID", "test-device-1");
    // The override is returned as it stands, without being brought into the hex form of a derived
    // id.
    EXPECT_EQ(Application::DeviceId(), "test-device-1");
}

TEST_F(ApplicationTest, DeviceIdIsStableAndNeverLogged) {
    ScopedEnv id("BRIMWALD_DEVICE_ID", std::nullopt);
    Application::SetDataFolder(m_folder.Path());
    // Capturing starts before the id is first made, so a message written while deriving or storing
    // it would be seen too.
    engine::LogCapture log;
    const std::string first = Application::DeviceId();
    EXPECT_TRUE(IsHex32(first)) << first;
    EXPECT_EQ(Application::DeviceId(), first);
    // Drops the id held in memory; without this the next call could return the cached value and
    // prove nothing about a second run.
    Application::ResetForTesting();  // as a new run of the program
    Application::SetDataFolder(m_folder.Path());
    EXPECT_EQ(Application::DeviceId(), first);
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(first), std::string::npos);

    std::ifstream machineId("/etc/machine-id");
    std::string machine;
    // The expected source depends on the machine running the test. A missing or empty machine-id
    // file makes the read fail and selects the stored random id.
    if (machineId >> machine) {
        // Derived with an app-specific hash: not the machine id itself.
        EXPECT_NE(first, machine);
        const auto mac = engine::crypto::HmacSha256(engine::crypto::AsBytes(machine),
                                                    engine::crypto::AsBytes("brimwald.device-id.v1"));
        // HMAC-SHA-256 gives 32 bytes, and the first 16 become the 32 hex digits.
        EXPECT_EQ(first, engine::crypto::ToHex(std::span(mac).first(16)));
    } else {
        // Random, stored once in the data folder.
        std::ifstream stored(m_folder / "device-id");
        std::string line;
        ASSERT_TRUE(std::getline(stored, line));
        EXPECT_EQ(line, first);
    }
}

TEST_F(ApplicationTest, OpenUrlOnlyLogsWhenHeadless) {
    engine::LogCapture log;
    // No opener is set after the fixture's reset, so the log entry is the result to check.
    Application::OpenUrl("https://example.org/brimwald");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Opening https://example.org/brimwald"));
}

TEST_F(ApplicationTest, OpenUrlHandsTheAddressToTheOpener) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Application::OpenUrl("mailto:support@example.org?subject=Hi there");
    // Capturing starts after the accepted address, so the count covers only the three refused
    // ones: a leading dash, which a command could read as an option, an empty address, and one
    // with a line break.
    engine::LogCapture log;
    Application::OpenUrl("-n");
    Application::OpenUrl("");
    Application::OpenUrl("https://x\n--evil");
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:support@example.org?subject=Hi there"});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

TEST_F(ApplicationTest, XdgOpenPassesTheAddressAsOneArgumentWithoutShell) {
    // A stand-in xdg-open first on PATH records its arguments.
    const auto bin = m_folder / "bin";
    std::filesystem::create_directory(bin);
    const auto record = m_folder / "args";
    {
        std::ofstream script(bin / "xdg-open");
        // The script writes its argument count and first argument to a temporary file and then
        // renames it, so the record appears complete and the waiting loop can't read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (m_folder / "args.tmp").string() << "\"\nmv \""
               << (m_folder / "args.tmp").string() << "\" \"" << record.string() << "\"\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // The old path is kept behind the new folder because the script itself needs mv.
    ScopedEnv path("PATH", bin.string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
    // A shell would split this at the space and the semicolon and run the touch command, so an
    // extra file or a changed argument would show that one was involved.
    const std::string url = "https://example.org/a b;$(touch " + (m_folder / "pwned").string() + ")";
    Application::XdgOpen(url);
    // The opener runs as a separate process, so the test polls for its record for up to 500 times
    // 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "pwned"));
}

TEST_F(ApplicationTest, QuitRequestAndReset) {
    EXPECT_FALSE(Application::QuitRequested());
    // Quit only raises a request that can be read and withdrawn; the process goes on running.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(ApplicationTest, QualityLevelsAndFrameRate) {
    EXPECT_EQ(Application::QualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(Application::QualityLevel(), 2);
    Application::SetQualityLevel(1);
    EXPECT_EQ(Application::QualityLevel(), 1);
    // Levels are indices into the three names, so values outside 0 to 2 are clamped to the nearest
    // end: 9 becomes 2 and -1 becomes 0.
    Application::SetQualityLevel(9);
    EXPECT_EQ(Application::QualityLevel(), 2);
    Application::SetQualityLevel(-1);
    EXPECT_EQ(Application::QualityLevel(), 0);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
}

TEST_F(ApplicationTest, ScreenSleepAndPlatformName) {
    EXPECT_FALSE(Application::ScreenNeverSleeps());
    Application::SetScreenNeverSleeps(true);
    EXPECT_TRUE(Application::ScreenNeverSleeps());
    EXPECT_EQ(Application::PlatformName(), "Linux");
}
