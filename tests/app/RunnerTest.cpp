// The headless runner: input-script checking and running, and watched values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/Watch.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A component whose only state is a number, so a script's calls and sets show up as plain
// arithmetic: Bump adds 1, Add adds its argument, and a set overwrites the value.
class Counter : public Component {
public:
    int value = 0;
    void Bump() { ++value; }
    void Add(int n) { value += n; }
};
// Scene JSON, script lines and watch paths reach the component by the name given here, not by the
// class name. The "value", "Bump" and "Add" used in the tests below must match these strings.
BW_COMPONENT(Counter, "RunnerTestCounter") {
    t.Setting("value", &Counter::value);
    t.Method("Bump", &Counter::Bump);
    t.Method("Add", &Counter::Add);
}

TEST(RunnerTest, BadScriptLinesAreRejectedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"at\": 1, \"call\": \"#a/X\"}", "s.jsonl:1: \"call\" needs a \"method\""},
        {"\n{\"at\": 1}", "s.jsonl:2: each line needs exactly one action"},
        {"{\"call\": \"#a/X\", \"method\": \"M\"}", "exactly one of \"at\" or \"frame\""},
        {"{\"at\": -1, \"load\": \"X\"}", "\"at\" must be a number of seconds >= 0"},
        {"{\"at\": 1, \"load\": \"X\", \"activate\": \"#a\"}", "exactly one action"},
        {"not json", "s.jsonl:1: bad JSON"},
        {"{\"at\": 1, \"touch\": \"down\", \"pso\": [1, 2]}", "s.jsonl:1: unknown key 'pso' in a \"touch\" line"},
        {"{\"at\": 1, \"call\": \"#a/X\", \"method\": \"M\", \"args\": 3}", "unknown key 'args' in a \"call\" line"},
        {"{\"at\": 1, \"load\": \"X\", \"value\": 3}", "unknown key 'value' in a \"load\" line"},
        {"{\"at\": 1, \"load\": \"X\", \"at\": 2}", "s.jsonl:1: bad JSON: duplicate key \"at\""},
        {"{\"at\": 1, \"call\": \"#a/X\", \"method\": \"M\", \"arg\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}", "nesting deeper than 64 levels"},
        // A replay's time steps and screen sizes.
        {"{\"at\": 1, \"dt\": 0.02}", "s.jsonl:1: a \"dt\" line needs a \"frame\""},
        {"{\"frame\": 1, \"dt\": -0.01}", "\"dt\" must be a number of seconds from 0 to 1"},
        {"{\"frame\": 1, \"dt\": 2}", "\"dt\" must be a number of seconds from 0 to 1"},
        {"{\"frame\": 1, \"dt\": \"fast\"}", "\"dt\" must be a number"},
        {"{\"frame\": 1, \"dt\": 0.02, \"pos\": [1, 2]}", "unknown key 'pos' in a \"dt\" line"},
        {"{\"frame\": 1, \"screen\": [0, 960]}", "s.jsonl:1: \"screen\" must be [width, height]"},
        {"{\"frame\": 1, \"screen\": [540, 960, 3]}", "\"screen\" must be [width, height]"},
        {"{\"frame\": 1, \"screen\": [540.5, 960]}", "\"screen\" must be [width, height]"},
        {"{\"frame\": 1, \"screen\": [4294967836, 960]}", "\"screen\" must be [width, height]"},
    };
    for (const Case& c : cases) {
        // Only a LoadError counts as a refusal; another exception type would escape the loop and
        // fail the test. An accepted text is reported without ending the loop, so the remaining
        // cases still run.
        try {
            app::InputScript::Parse("s.jsonl", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(RunnerTest, LinesRunWhenDueAndWatchPrintsChanges) {
    // With steps of 0.1 s, a line "at" 0.3 is due once three steps have run, so its effect is
    // first seen after step 4.
    TestWorld w(0.1f);
    w.Load(R"({"objects":[{"id":"c","components":[{"type":"RunnerTestCounter"}]}]})");
    auto script = app::InputScript::Parse("s.jsonl",
                                          "{\"at\": 0.3, \"call\": \"#c/RunnerTestCounter\", \"method\": \"Bump\"}\n"
                                          "{\"frame\": 2, \"call\": \"#c/RunnerTestCounter\", \"method\": \"Add\", \"arg\": 10}\n"
                                          "{\"at\": 0.5, \"set\": \"#c/RunnerTestCounter.value\", \"value\": 100}\n"
                                          "{\"at\": 0.6, \"call\": \"#missing/RunnerTestCounter\", \"method\": \"Bump\"}\n");
    app::Watch watch("#c/RunnerTestCounter.value");
    std::ostringstream out;
    Log::SetPrinting(false);
    for (int f = 0; f < 8; ++f) {
        // Due lines run before the step and the watch looks after it, so "frame" 2 shows in the
        // f=2 output. Swapping these calls would shift the expected frames.
        script.RunDue(w.world());
        w.Step();
        watch.Check(w.world(), out);
    }
    Log::SetPrinting(true);
    // The value goes 0, then 10 (Add at frame 2), 11 (Bump at 0.3 s) and 100 (set at 0.5 s). The
    // frame 2 line runs first although it is written second. The first check prints even the
    // initial 0; frames 3, 5, 7 and 8 change nothing and print nothing.
    EXPECT_EQ(out.str(),
              "t=0.100 f=1 WATCH #c/RunnerTestCounter.value = 0\n"
              "t=0.200 f=2 WATCH #c/RunnerTestCounter.value = 10\n"
              "t=0.400 f=4 WATCH #c/RunnerTestCounter.value = 11\n"
              "t=0.600 f=6 WATCH #c/RunnerTestCounter.value = 100\n");
    EXPECT_EQ(script.errors(), 1);  // the missing object
    // A line that failed still counts as done, so an error does not keep the script from
    // finishing.
    EXPECT_TRUE(script.Finished());
    // The constructor checks the path without a world: a member is required and a misspelt one is
    // refused, while "enabled" passes although Counter does not register it.
    EXPECT_THROW(app::Watch("#c"), LoadError);
    EXPECT_THROW(app::Watch("#c/RunnerTestCounter.valeu"), LoadError);
    EXPECT_NO_THROW(app::Watch("#c/RunnerTestCounter.enabled"));
}

// What the window's recorder writes reads back as the same input: each frame's exact time step, the screen the
// session started on, its input lines at their frames, and how long the replay lasts.
TEST(RunnerTest, ARecordedSessionReadsBackAsTheSameInput) {
    TestWorld w(0.1f);
    w.Load(R"({"objects":[{"id":"c","components":[{"type":"RunnerTestCounter"}]}]})");
    // The process id keeps test processes running at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("brimwald-replay-" + std::to_string(::getpid()));
    const std::vector<float> steps = {1.0f / 60.0f, 0.1416145712f, 0.0f, 0.25f, 3e-5f};
    {
        app::InputRecorder recorder(file);
        recorder.Screen(1, 540, 960, "a test");
        // The frame passed to Record must win over the "frame" 99 in the line: the loop below
        // expects the 5 from frame 2 on.
        recorder.Record(2, Json{{"frame", 99}, {"call", "#c/RunnerTestCounter"}, {"method", "Add"}, {"arg", 5}});
        // A script line takes exactly one of "at" and "frame", so the recorded line has to carry
        // frame 4 in place of its "at".
        recorder.Record(4, Json{{"at", 0.5}, {"key", "Space"}, {"state", "down"}});
        // Steps are numbered from 1 and come after the input lines here, so the input must land on
        // its frame whatever the order of the calls.
        for (std::size_t i = 0; i < steps.size(); ++i) recorder.Step(i + 1, steps[i]);
        std::string error;
        ASSERT_TRUE(recorder.Finish(error)) << error;
    }
    app::InputScript replay = app::InputScript::Load(file);
    std::filesystem::remove(file);
    EXPECT_EQ(replay.LastStepFrame(), steps.size());
    ASSERT_TRUE(replay.StartScreen());
    EXPECT_EQ(*replay.StartScreen(), std::make_pair(540, 960));
    const auto counters = w.world().FindObjectsOfType<Counter>();
    ASSERT_EQ(counters.size(), 1u);
    Counter* counter = counters.front();
    bool spaceSeen = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Input due in a frame runs before its step is taken and applied, the same order as in the
        // session.
        replay.RunDue(w.world());
        const std::optional<float> step = replay.TakeStep();
        ASSERT_TRUE(step) << "frame " << i + 1;
        EXPECT_EQ(*step, steps[i]) << "frame " << i + 1;  // bit for bit
        EXPECT_FALSE(replay.TakeStep());                   // once
        EXPECT_EQ(counter->value, i >= 1 ? 5 : 0) << "frame " << i + 1;
        w.world().Step(*step);
        // A key press is reported as new only around the frame it happens in, so each frame is
        // checked and the result kept.
        spaceSeen = spaceSeen || Input::GetKeyDown("Space");
    }
    EXPECT_TRUE(spaceSeen);
    EXPECT_EQ(replay.errors(), 0);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    // The replay changed the screen size, which is shared by the whole process; later tests must
    // not inherit 540 x 960.
    Screen::ResetForTesting();
    // A replay that cannot be written is refused before the session starts.
    EXPECT_THROW(app::InputRecorder(file / "no" / "such" / "folder.jsonl"), LoadError);
}

TEST(RunnerTest, ScriptLinesWithNumbersOutOfRangeFailWhenTheyRun) {
    // These lines parse and fail only when run. 4294967296 is 2^32, which would wrap to a valid 0
    // in 32 bits; 1e308 fits a double but not a float.
    TestWorld w(0.1f);
    auto script = app::InputScript::Parse("s.jsonl",
                                          "{\"frame\": 1, \"touch\": \"down\", \"id\": 4294967296, \"pos\": [1, 2]}\n"
                                          "{\"frame\": 1, \"mouse\": \"down\", \"button\": 4294967296}\n"
                                          "{\"frame\": 1, \"touch\": \"down\", \"pos\": [1e308, 2]}\n");
    // The capture must exist before the lines run, and it still receives messages while printing
    // is off.
    LogCapture log;
    Log::SetPrinting(false);
    script.RunDue(w.world());
    w.Step();
    Log::SetPrinting(true);
    // Each bad line is counted by itself: the first failure does not stop the other two.
    EXPECT_EQ(script.errors(), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"id\" must be an integer in int range, got 4294967296"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"button\" must be an integer in int range"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"pos\" must be [x, y] in screen pixels"));
}

TEST(RunnerTest, DeeplyNestedScriptLineIsRefusedWithoutCrashing) {
    // Deep enough to overflow the stack of anything that walks it recursively.
    std::string line = "{\"at\": 1, \"call\": \"#a/X\", \"method\": \"M\", \"arg\": " + std::string(50000, '[') +
                       std::string(50000, ']') + "}";
    try {
        app::InputScript::Parse("deep.jsonl", line);
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        // The refusal must arrive as an ordinary LoadError with file and line, like that of a
        // slightly too deep line.
        EXPECT_NE(std::string(e.what()).find("deep.jsonl:1: bad JSON: nesting deeper than"), std::string::npos) << e.what();
    }
}

TEST(RunnerTest, WatchRefusesWhatNoValueCanHaveAndPrintsAnyValueAsJson) {
    // A list index beyond any list is a bad argument, found before the run.
    EXPECT_THROW(app::Watch("#c/RunnerTestCounter.value.99999999999999999999999"), LoadError);
    // Data assets are watched by their path, folders included.
    app::Watch asset("@levels/catalogue.levels");
    // The asset watch was built before this world; a watch meets a world only when it reads.
    TestWorld w(0.1f);
    // Searching backwards from position 0 tests only whether the text begins with "<error".
    EXPECT_EQ(asset.Read(w.world()).rfind("<error", 0), std::string::npos) << asset.Read(w.world());
    EXPECT_EQ(asset.Read(w.world()).front(), '[');
    // An object that is not there is absent, whatever the error text says.
    EXPECT_EQ(app::Watch("#nobody/RunnerTestCounter.value").Read(w.world()), "<absent>");
    // JSON has no infinity or NaN.
    EXPECT_EQ(app::FormatValue(Json(std::numeric_limits<double>::infinity())), "null");
    // The replacement reaches inside lists: only the NaN becomes null, and 1.5 stays.
    EXPECT_EQ(app::FormatValue(Json::array({1.5, std::nan("")})), "[1.5, null]");
}

}  // namespace
