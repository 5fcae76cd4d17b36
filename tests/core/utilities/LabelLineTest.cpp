// A label line composed of text and whole numbers: the text it makes, whether it changed, and the label it shows
// in following the value.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

#include "core/utilities/LabelLine.h"
#include "core/utilities/TextFormat.h"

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
        {[](LabelLine& l) { l.Compose(LabelLine::Fixed{12.5, 2}, " dps"); }, "12.50 dps"},
        {[](LabelLine& l) { l.Compose(LabelLine::Fixed{2.675, 0}, '|', LabelLine::Fixed{-0.004, 2}); }, "3|-0.00"},
        {[](LabelLine& l) { l.Compose(LabelLine::Fixed{7, -1}); }, "7"},
        {[](LabelLine& l) { l.Compose(LabelLine::Number{25}, '/', LabelLine::Number{12.5}, '/', LabelLine::Number{0.75}); },
         "25/12.5/0.75"},
        {[](LabelLine& l) { l.Compose(LabelLine::Number{1.0 / 3}, ' ', LabelLine::Number{123456789}); },
         "0.3333333 1.234568e+08"},
        {[](LabelLine& l) { l.Compose(LabelLine::Upper{"Range +2, x1.5"}); }, "RANGE +2, X1.5"},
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

// The decimal and upper-case parts write what the allocating text helpers write, so a label moved onto a line
// shows the same characters.
TEST(LabelLine, DecimalAndUpperCasePartsMatchTheTextHelpers) {
    using namespace Core::Utilities;
    LabelLine line;
    for (const double value : {0.0, -0.0, 1.0, 99.995, 1e-7, 3.14159265, 1234567.0, 1e21, -42.125}) {
        for (const int decimals : {0, 1, 2, 5}) {
            line.Compose(LabelLine::Fixed{value, decimals});
            EXPECT_EQ(line.line(), FixedText(value, decimals)) << value << " to " << decimals;
        }
        line.Compose(LabelLine::Number{value});
        EXPECT_EQ(line.line(), NumberText(value)) << value;
    }
    for (const char* text : {"", "laser", "Slows enemies to a crawl.", "mIxEd 123 +-"}) {
        line.Compose(LabelLine::Upper{text});
        EXPECT_EQ(line.line(), ToUpper(text));
    }
}

// Room reserved for a line keeps the label's text where it is: lines up to that length, shown one after another,
// never move it (no new storage in the frames that show them).
TEST(LabelLine, ReservedRoomHoldsEveryLineUpToItsLength) {
    engine::Text label;
    LabelLine line;
    line.Reserve(64, &label);
    const char* const storage = label.text.data();
    const std::string longest(64, 'x');
    for (const std::string& text : {std::string("short"), longest, std::string("Slows enemies to a crawl."), longest}) {
        line.Show(&label, text);
        EXPECT_EQ(label.text, text);
        EXPECT_EQ(label.text.data(), storage) << text;
    }
}

}  // namespace
