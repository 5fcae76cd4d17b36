// The command line: values that are no number, count or size, and data folders that cannot be made, are refused as
// bad arguments (exit code 2) rather than run or crashed on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "app/Commands.h"
#include "platform/engine/Engine.h"

namespace {

// Lets the tests pass a braced list; the arguments begin after the program name.
app::CommandLine Parse(std::vector<std::string> args) { return app::ParseCommandLine(args); }

TEST(CommandLineTest, RefusesValuesOutsideWhatARunCanUse) {
    // Apart from the two sizes, these values can all be read as floating-point numbers, so reading
    // them is not enough: the parser must also check that they are finite, whole where a count is
    // wanted, and in range. For example, 2.5 is no frame count and -1 does not fit an unsigned
    // seed.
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
        // The joined arguments identify the failing row, since the check itself is the same for
        // all of them.
        EXPECT_THROW(Parse(args), app::UsageError) << joined;
    }
}

// Each command takes only its own options, and values are read as written (decimal, no other base); the message
// names what was wrong.
TEST(CommandLineTest, RefusesWhatACommandDoesNotTakeWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        // A fragment that the error message must contain; the wording around it is free to change.
        std::string said;
    };
    // Two rows look alike but test different things: 0x10 as a seed would be 16 in hexadecimal,
    // while 0x10 as a screen fits the WIDTHxHEIGHT pattern with a width of 0. The seed
    // 18446744073709551616 is 2^64, one too many, and the message must name the largest one
    // allowed, 2^64 - 1.
    const std::vector<Case> cases = {
        {{"run", "Level1", "--window", "540x960"}, "`run` takes no option --window"},
        {{"play", "--dt", "0.1"}, "`play` takes no option --dt"},
        {{"--version", "extra"}, "'extra'"},
        {{"--version", "run", "Level1"}, "--version"},
        {{"run", "Level1", "--frames", "0x10"}, "--frames expects a whole number"},
        {{"run", "Level1", "--frames", "-3"}, "--frames"},
        {{"run", "Level1", "--seed", "0x10"}, "--seed expects a whole number"},
        {{"run", "Level1", "--seed", "18446744073709551616"}, "18446744073709551615"},
        {{"run", "Level1", "--screen", "0x10"}, "--screen expects a size"},
        {{"run", "Level1", "--screen", "1080x1920x3"}, "--screen"},
        {{"run", "Level1", "--frames", "3", "--seconds", "1"}, "excludes"},
        {{"run", "Level1", "--frames", "3", "--frames", "4"}, "--frames"},
        {{"run", "Level1", "--log-level", "loud"}, "--log-level expects debug, info, warning or error"},
        {{"run", "Level1", "--ads"}, "`run` takes no option --ads"},
        {{"run"}, "SCENE is required"},
        {{"run", "Level1", "Level2"}, "'Level2'"},
        {{"autoplay", "story", "Level1", "extra"}, "'extra'"},
        {{"save"}, "save: needs an action: show"},
        {{"save", "show", "--seed", "1"}, "`save show` takes no option --seed"},
        {{"prefs", "list"}, "prefs: needs an action: show"},
        {{"fly"}, "unknown command 'fly'"},
        {{"play", "--screenshot", "shot.jpg"}, "PNG"},
        {{"autoplay", "story", "--ads", "--no-ads"}, "--ads or --no-ads"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        try {
            Parse(c.args);
            // A non-fatal failure, so the remaining rows still run.
            ADD_FAILURE() << joined << "was accepted";
        } catch (const app::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << joined << "said: " << e.what();
        }
    }
}

TEST(CommandLineTest, EverySixtyFourBitSeedIsTakenExactly) {
    // The values are picked to expose a detour through double: 9007199254740993 is 2^53 + 1 and
    // would come back as 9007199254740992, and 18446744073709551557 would round up to 2^64, which
    // no longer fits.
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{9007199254740993},
                                     std::uint64_t{18446744073709551557u}, std::numeric_limits<std::uint64_t>::max()})
        EXPECT_EQ(Parse({"run", "Level1", "--seed", std::to_string(seed)}).session.seed, seed);
    // A leading zero is decimal, not octal.
    EXPECT_EQ(Parse({"run", "Level1", "--frames", "010"}).frames, 10);
}

TEST(CommandLineTest, HelpIsGeneratedForEachCommand) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shows;
    };
    // The fragments cover both spellings of a help request, the flag after a command and the word
    // before it, and the version, which must carry the version string this test was built with.
    const std::vector<Case> cases = {
        {{"--help"}, {"Usage: brimwald", "play", "run", "autoplay", "save", "prefs", "reminders", "Exit codes"}},
        {{"help"}, {"Usage: brimwald", "reminders"}},
        {{"run", "--help"}, {"Usage: brimwald run", "SCENE", "--dt", "--watch", "--screen", "--seed"}},
        {{"help", "run"}, {"Usage: brimwald run", "--dt"}},
        {{"play", "--help"}, {"Usage: brimwald play", "--window", "--screenshot"}},
        {{"save", "show", "--help"}, {"Usage: brimwald save show", "--data-dir"}},
        {{"--version"}, {"brimwald " BRIMWALD_VERSION}},
    };
    for (const Case& c : cases) {
        const app::CommandLine cl = Parse(c.args);
        // Help and version requests are both reported as the command "help", with the finished
        // text in output rather than printed by the parser.
        EXPECT_EQ(cl.command, "help");
        for (const auto& s : c.shows) EXPECT_NE(cl.output.find(s), std::string::npos) << c.args[0] << ": " << s;
    }
    // Each command's help lists only what it takes.
    EXPECT_EQ(Parse({"run", "--help"}).output.find("--window"), std::string::npos);
    EXPECT_EQ(Parse({"play", "--help"}).output.find("--dt"), std::string::npos);
}

// docs/cli.md is the reference: its option table names, for each command, exactly the options its generated help
// lists.
TEST(CommandLineTest, TheOptionTableOfTheDocsMatchesTheHelp) {
    // Found from the data folder, so the test does not depend on the directory it is started in.
    std::ifstream in(std::filesystem::path(BRIMWALD_DATA_DIR) / ".." / "docs" / "cli.md");
    ASSERT_TRUE(in);
    std::map<std::string, std::set<std::string>> documented;  // command -> options
    const std::vector<std::string> commands = {"play", "run", "autoplay", "save show", "prefs show", "reminders show"};
    for (std::string row; std::getline(in, row);) {
        // Only table rows whose first cell opens with a quoted option count; headings, prose and
        // other tables are passed over.
        if (row.rfind("| `--", 0) != 0) continue;
        // In a row such as "| `--dt N` | run | Step |", the first separator found ends the names
        // cell and the next ends the commands cell, giving "`--dt N`" and "run". A row without a
        // third cell fails the test.
        const auto cells = row.find(" | ");
        const auto next = row.find(" | ", cells + 3);
        ASSERT_NE(next, std::string::npos) << row;
        const std::string names = row.substr(2, cells - 2), where = row.substr(cells + 3, next - cells - 3);
        // One cell may name several options. From "`--ads`, `--no-ads`" this takes "--ads", then
        // "--no-ads"; the single hyphen inside the second name does not match "--".
        for (std::size_t at = names.find("--"); at != std::string::npos; at = names.find("--", at + 2)) {
            const std::string option = names.substr(at, names.find_first_of(" `", at) - at);
            // The commands cell is "all" or a comma-separated list. Wrapping it in separators
            // makes a name match only as a whole entry: "run, save" becomes ", run, save,", which
            // contains ", save,". Two-word commands are looked up by their first word, so "save"
            // stands for "save show".
            for (const auto& command : commands)
                if (where == "all" || (", " + where + ",").find(", " + command.substr(0, command.find(' ')) + ",") !=
                                          std::string::npos)
                    documented[command].insert(option);
        }
    }
    for (const auto& command : commands) {
        std::vector<std::string> args;
        // Splits the command at its spaces: "save show" gives "save", then "show". At the last
        // word find returns npos, which min turns into the length, and the next start lies past
        // the end and stops the loop.
        for (std::size_t from = 0; from <= command.size();) {
            const auto space = std::min(command.find(' ', from), command.size());
            args.push_back(command.substr(from, space - from));
            from = space + 1;
        }
        args.push_back("--help");
        std::istringstream help(Parse(args).output);
        std::set<std::string> listed;
        // An option's line in the help starts with exactly two spaces and "--", and its name runs
        // to the next space; more deeply indented lines are skipped.
        for (std::string line; std::getline(help, line);)
            if (line.rfind("  --", 0) == 0) listed.insert(line.substr(2, line.find_first_of(" ", 2) - 2));
        // Comparing whole sets catches both an option missing from the table and one the command
        // no longer takes.
        EXPECT_EQ(listed, documented[command]) << command;
    }
}


TEST(CommandLineTest, ReadsTheValuesItAccepts) {
    // --watch takes values until the next option, so --bare must end its list and not become a
    // third entry.
    app::CommandLine cl = Parse({"run", "Level1", "--frames", "120", "--dt", "0.02", "--seed", "42", "--screen",
                                 "800x600", "--watch", "#a/T.x", "#b.active", "--bare"});
    EXPECT_EQ(cl.command, "run");
    EXPECT_EQ(cl.session.scene, "Level1");
    EXPECT_EQ(cl.frames, 120);
    // 0.02 has no exact binary form, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(cl.session.dt, 0.02f);
    EXPECT_EQ(cl.session.seed, 42u);
    EXPECT_EQ(cl.session.screenWidth, 800);
    EXPECT_EQ(cl.session.screenHeight, 600);
    EXPECT_EQ(cl.watch, (std::vector<std::string>{"#a/T.x", "#b.active"}));
    EXPECT_TRUE(cl.session.bare);
    // A long window session is no frame count: only the headless run turns seconds into frames.
    EXPECT_EQ(Parse({"play", "--seconds", "1e300"}).seconds, 1e300);
    // Options alone mean play, and --content takes several folders.
    app::CommandLine bare = Parse({"--window", "800x600", "--content", "a", "b"});
    // No command word was given, yet the options are accepted as those of play.
    EXPECT_EQ(bare.command, "play");
    EXPECT_TRUE(bare.windowSizeGiven);
    EXPECT_EQ(bare.session.content.size(), 2u);
    app::CommandLine bot = Parse({"autoplay", "defence", "Defence2", "--seconds", "5"});
    EXPECT_EQ(bot.subject, "defence");
    EXPECT_EQ(bot.session.scene, "Defence2");
    // Neither --ads nor --no-ads is given here, and autoplay then runs without ads.
    EXPECT_TRUE(bot.session.noAds);
    EXPECT_EQ(Parse({"save", "show", "--data-dir", "/tmp/x"}).subject, "show");
}

TEST(CommandLineTest, DataFolderThatCannotBeMadeIsABadArgument) {
    // A regular file takes the place of the parent folder, so creating "sub" below it fails
    // whatever the user's permissions are.
    auto file = std::filesystem::temp_directory_path() / "brimwald-cli-test-not-a-folder";
    std::ofstream(file) << "in the way";
    app::SessionOptions options;
    options.dataDir = file / "sub";
    options.bare = true;
    // Parsing is not involved: the session's constructor refuses the folder, so the type is
    // LoadError and not UsageError.
    EXPECT_THROW(app::GameSession session(options), engine::LoadError);
    std::filesystem::remove(file);
}

}  // namespace

TEST(CommandLineTest, ScreenshotIsAPngFile) {
    // The extension is accepted in capitals, and the path is kept as it was typed.
    EXPECT_EQ(Parse({"play", "--frames", "1", "--screenshot", "/tmp/shot.PNG"}).screenshot, "/tmp/shot.PNG");
    // Only the final extension counts: "png" is a bare name without one, and "shot.png.bmp" ends
    // in another.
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
        // The name is misspelt on purpose, so that the load must throw.
        world.LoadSceneNow("Levle1");
        FAIL() << "an unknown scene loaded";
    } catch (const engine::LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("no scene named 'Levle1'"), std::string::npos) << message;
        // The levels must appear in this order, side by side, while MainMenu may stand anywhere in
        // the message.
        EXPECT_NE(message.find("Level1, Level2, Level3"), std::string::npos) << message;
        EXPECT_NE(message.find("MainMenu"), std::string::npos) << message;
    }
}
