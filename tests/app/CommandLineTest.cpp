// The command line: values that are no number, count or size, and data folders that cannot be made, are refused as
// bad arguments (exit code 2) rather than run or crashed on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Commands.h"
#include "platform/engine/Engine.h"

namespace {

app::CommandLine Parse(std::vector<std::string> args) { return app::ParseCommandLine(args); }

TEST(CommandLineTest, RefusesValuesOutsideWhatARunCanUse) {
    const std::vector<std::vector<std::string>> bad = {
        {"run", "Level1", "--seconds", "nan"},
        {"run", "Level1", "--seconds", "inf"},
        {"run", "Level1", "--seconds", "1e300"},
        {"run", "Level1", "--dt", "1e-30"},
        {"run", "Level1", "--frames", "1e30"},
        {"run", "Level1", "--frames", "2.5"},
        {"run", "Level1", "--seed", "1e30"},
        {"run", "Level1", "--seed", "-1"},
        {"run", "Level1", "--screen", "nanx100"},
        {"play", "--window", "100xinf"},
    };
    for (const auto& args : bad) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_THROW(Parse(args), app::UsageError) << joined;
    }
}

TEST(CommandLineTest, ReadsTheValuesItAccepts) {
    app::CommandLine cl = Parse({"run", "Level1", "--frames", "120", "--dt", "0.02", "--seed", "42", "--screen",
                                 "800x600", "--watch", "#a/T.x", "#b.active", "--bare"});
    EXPECT_EQ(cl.command, "run");
    EXPECT_EQ(cl.session.scene, "Level1");
    EXPECT_EQ(cl.frames, 120);
    EXPECT_FLOAT_EQ(cl.session.dt, 0.02f);
    EXPECT_EQ(cl.session.seed, 42u);
    EXPECT_EQ(cl.session.screenWidth, 800);
    EXPECT_EQ(cl.session.screenHeight, 600);
    EXPECT_EQ(cl.watch, (std::vector<std::string>{"#a/T.x", "#b.active"}));
    EXPECT_TRUE(cl.session.bare);
    // A long window session is no frame count: only the headless run turns seconds into frames.
    EXPECT_EQ(Parse({"play", "--seconds", "1e300"}).seconds, 1e300);
}

TEST(CommandLineTest, DataFolderThatCannotBeMadeIsABadArgument) {
    auto file = std::filesystem::temp_directory_path() / "brimwald-cli-test-not-a-folder";
    std::ofstream(file) << "in the way";
    app::SessionOptions options;
    options.dataDir = file / "sub";
    options.bare = true;
    EXPECT_THROW(app::GameSession session(options), engine::LoadError);
    std::filesystem::remove(file);
}

}  // namespace

TEST(CommandLineTest, ScreenshotIsAPngFile) {
    EXPECT_EQ(Parse({"play", "--frames", "1", "--screenshot", "/tmp/shot.PNG"}).screenshot, "/tmp/shot.PNG");
    for (const char* file : {"shot.jpg", "shot", "png", "shot.png.bmp"}) {
        try {
            Parse({"play", "--frames", "1", "--screenshot", file});
            ADD_FAILURE() << file << " was accepted";
        } catch (const app::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find("PNG"), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLineTest, UnknownSceneNamesTheScenesThereAre) {
    engine::World world{engine::WorldOptions{}};
    try {
        world.LoadSceneNow("Levle1");
        FAIL() << "an unknown scene loaded";
    } catch (const engine::LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("no scene named 'Levle1'"), std::string::npos) << message;
        EXPECT_NE(message.find("Level1, Level2, Level3"), std::string::npos) << message;
        EXPECT_NE(message.find("MainMenu"), std::string::npos) << message;
    }
}
