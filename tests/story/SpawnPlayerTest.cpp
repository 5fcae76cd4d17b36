// The chosen dragon is the only active one; a stored choice outside the roster leaves none and logs.
#include <gtest/gtest.h>

#include "platform/services/Preferences.h"
#include "story/SpawnPlayer.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Runs the spawner against a scene of five dragons with different stored choices. Preferences are
// held in memory and renewed on both sides of a test, so a choice set here does not reach another
// test.
class StorySpawnPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::UseMemory();
        Log::SetPrinting(false);
    }
    void TearDown() override {
        Preferences::UseMemory();
        Log::SetPrinting(true);
    }
};

TEST_F(StorySpawnPlayer, OnlyTheSelectedDragonIsActive) {
    struct Case {
        int stored;  // -1: key absent (fresh install)
        int expected;
    };
    for (Case c : {Case{-1, 0}, Case{3, 3}, Case{4, 4}}) {
        SCOPED_TRACE(c.stored);
        // Clears the previous row's choice, without which the absent-key case could read an old
        // value.
        Preferences::DeleteAll();
        if (c.stored >= 0) Preferences::SetInt("SelectedPlayer", c.stored);
        TestWorld w;
        w.LoadFixture("story/roster5.json");
        w.Step();
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(w.Find("dragon" + std::to_string(k))->activeSelf(), k == c.expected) << "dragon " << k;
    }
}

TEST_F(StorySpawnPlayer, ChoiceOutsideTheRosterLeavesEveryDragonInactiveAndTheLevelRuns) {
    // With five dragons the valid indices are 0 to 4, so 5 is the first one past the end. Here -2
    // really is stored.
    for (int stored : {5, 11, -2}) {
        SCOPED_TRACE(stored);
        Preferences::SetInt("SelectedPlayer", stored);
        TestWorld w;
        w.LoadFixture("story/roster5.json");
        LogCapture log;
        // Running on for three frames shows that the bad choice does not stop the level.
        w.Step(3);
        EXPECT_TRUE(log.Contains(LogLevel::Error, Str("SelectedPlayer ", stored, " is outside the scene's roster of 5")));
        for (int k = 0; k < 5; ++k) EXPECT_FALSE(w.Find("dragon" + std::to_string(k))->activeSelf());
    }
}

}  // namespace
