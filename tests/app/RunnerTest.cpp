// The headless runner: input-script checking and running, and watched values.
#include <gtest/gtest.h>

#include <sstream>

#include "app/InputScript.h"
#include "app/Watch.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Counter : public Component {
public:
    int value = 0;
    void Bump() { ++value; }
    void Add(int n) { value += n; }
};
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
    };
    for (const Case& c : cases) {
        try {
            app::InputScript::Parse("s.jsonl", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(RunnerTest, LinesRunWhenDueAndWatchPrintsChanges) {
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
        script.RunDue(w.world());
        w.Step();
        watch.Check(w.world(), out);
    }
    Log::SetPrinting(true);
    EXPECT_EQ(out.str(),
              "t=0.100 f=1 WATCH #c/RunnerTestCounter.value = 0\n"
              "t=0.200 f=2 WATCH #c/RunnerTestCounter.value = 10\n"
              "t=0.400 f=4 WATCH #c/RunnerTestCounter.value = 11\n"
              "t=0.600 f=6 WATCH #c/RunnerTestCounter.value = 100\n");
    EXPECT_EQ(script.errors(), 1);  // the missing object
    EXPECT_TRUE(script.Finished());
    EXPECT_THROW(app::Watch("#c"), LoadError);
    EXPECT_THROW(app::Watch("#c/RunnerTestCounter.valeu"), LoadError);
    EXPECT_NO_THROW(app::Watch("#c/RunnerTestCounter.enabled"));
}

}  // namespace
