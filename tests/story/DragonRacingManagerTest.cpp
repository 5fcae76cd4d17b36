// The race start: a countdown with the controls off and the rival idle, then both released together.
#include <gtest/gtest.h>

#include "platform/packages/creature/AIControl.h"
#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/PlayerInput.h"
#include "platform/ui/Text.h"
#include "story/race/DragonRacingManager.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(RaceStart, CountdownShowsEachSecondThenReleasesBothDragons) {
    struct Case {
        int countdown;
        std::vector<std::string> labels;  // at 0 s, 1 s, ... of the race scene
    };
    for (const Case& c : {Case{3, {"3", "2", "1", "GO!"}}, Case{0, {"GO!"}}, Case{-2, {"GO!"}}}) {
        SCOPED_TRACE(c.countdown);
        TestWorld w(0.0625f);
        w.LoadFixture("story/race.json");
        w.Find<DragonRacingManager>("race")->CountdownTime = c.countdown;
        auto* input = w.Find<creature::PlayerInput>("player");
        auto* ai = w.Find<creature::AIControl>("rival");
        auto* label = w.Find<Text>("countdown");
        w.Step();
        for (const std::string& expected : c.labels) {
            EXPECT_EQ(label->text, expected);
            EXPECT_FALSE(input->enabled());
            EXPECT_FALSE(ai->running());
            input->ToggleFly();  // ignored while the controls are off
            EXPECT_FALSE(w.Find<creature::Dragon>("player")->isFlying());
            w.StepSeconds(1);
        }
        EXPECT_FALSE(w.Find("countdown")->activeSelf());
        EXPECT_TRUE(input->enabled());
        EXPECT_TRUE(ai->running());
        w.StepSeconds(1);
        EXPECT_GT(w.Find("rival")->transform().position().z, 5);
    }
}

}  // namespace
