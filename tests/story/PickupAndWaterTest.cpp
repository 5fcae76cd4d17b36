// Flying through checkpoints and stars collects them; entering the water activates the splash.
#include <gtest/gtest.h>

#include "core/utilities/Thing.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Places objects by setting their positions instead of flying them, then checks what the
// checkpoint and the water did in response.
class StoryPickupAndWater : public ::testing::Test {
protected:
    void SetUp() override { w.LoadFixture("story/pickups_and_water.json"); }
    void MoveTo(const char* id, Vector3 p) {
        w.Find(id)->transform().SetPosition(p);
        // Two frames let the overlap at the new position take effect before the test looks.
        w.Step(2);
    }
    TestWorld w{0.02f};
};

TEST_F(StoryPickupAndWater, OnlyThePlayersDragonCollectsACheckpoint) {
    auto* set = w->assets().Load<Core::Utilities::ThingRuntimeSet>("story/checkpoints");
    w.Step();
    // The checkpoint has joined the set after the first frame, and it leaves the set once it is
    // collected.
    EXPECT_EQ(set->Count(), 1);
    MoveTo("rock", {0, 20, 0});
    EXPECT_TRUE(w.Find("checkpoint")->activeSelf());
    MoveTo("dragon", {0, 21, 0});
    EXPECT_FALSE(w.Find("checkpoint")->activeSelf());
    EXPECT_EQ(set->Count(), 0);
}

TEST_F(StoryPickupAndWater, SplashMovesOnlyToObjectsOnTheSplashLayer) {
    struct Entry {
        const char* id;
        Vector3 at;
        Vector3 splashAt;
    };
    // Out of the water between entries, so each is a new entry.
    for (Entry e : {Entry{"rock", {-5, 0, 2}, {100, 0, 0}}, Entry{"dragon", {5, 0, 3}, {5, 0, 3}},
                    Entry{"rock", {-8, 0, -1}, {5, 0, 3}}, Entry{"dragon", {9, 0, -4}, {9, 0, -4}}}) {
        SCOPED_TRACE(e.id);
        MoveTo(e.id, e.at);
        EXPECT_TRUE(w.Find("splash")->activeSelf());
        EXPECT_EQ(w.Find("splash")->transform().position(), e.splashAt);
        MoveTo(e.id, {e.at.x, 30, e.at.z});
    }
}

}  // namespace
