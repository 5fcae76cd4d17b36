// A label line composed of text and whole numbers: the text it makes, whether it changed, and the label it shows
// in following the value.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

#include "core/utilities/LabelLine.h"

using Core::Utilities::LabelLine;

namespace {

TEST(LabelLine, ComposesTextAndWholeNumbers) {
    const std::string name = "Finish";
    struct Case {
        std::function<void(LabelLine&)> compose;
        const char* expected;
    };
    const Case cases[] = {
        {[](LabelLine& l) { l.Compose("Reach ", 4, " more checkpoints"); }, "Reach 4 more checkpoints"},
        {[](LabelLine& l) { l.Compose(0, "m ", -1, "s "); }, "0m -1s "},
        {[&name](LabelLine& l) { l.Compose(name, ": ", 1234567L, " m"); }, "Finish: 1234567 m"},
        {[](LabelLine& l) { l.Compose(INT_MIN, '/', std::uint64_t{UINT64_MAX}); }, "-2147483648/18446744073709551615"},
        {[](LabelLine& l) { l.Compose(std::string_view("a"), 'b', "c"); }, "abc"},
        {[](LabelLine& l) { l.Compose(); }, ""},
    };
    LabelLine line;  // one line through every case: nothing of a longer line is left over in a shorter one
    for (const Case& c : cases) {
        c.compose(line);
        EXPECT_EQ(line.line(), c.expected);
    }
}

TEST(LabelLine, TheLabelFollowsTheValueAndAChangeIsReported) {
    engine::Text label;
    label.text = "set by the scene";
    LabelLine line;
    struct Step {
        int metres;
        bool changed;
        const char* shown;
    };
    const Step steps[] = {{12, true, "Goal: 12 m"}, {12, false, "Goal: 12 m"}, {11, true, "Goal: 11 m"},
                          {110, true, "Goal: 110 m"}, {9, true, "Goal: 9 m"}};
    for (const Step& s : steps) {
        EXPECT_EQ(line.Compose("Goal: ", s.metres, " m"), s.changed) << s.metres;
        line.Show(&label, "Goal: ", s.metres, " m");
        EXPECT_EQ(label.text, s.shown);
    }
    label.text = "changed elsewhere";
    line.Show(&label, "Goal: ", 9, " m");
    EXPECT_EQ(label.text, "Goal: 9 m") << "the label shows the line even when the line itself did not change";
    line.Show(nullptr, "Goal: ", 8, " m");
    EXPECT_EQ(line.line(), "Goal: 8 m") << "no label: the line is still made";
}

}  // namespace
