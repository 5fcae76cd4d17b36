// A model's walk or wing beat kept in pace with how fast its object moves, and its standing clip when it stops.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/ModelAnimator.h"
#include "platform/render/MotionAnimation.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vector3;
using testing_support::TestWorld;

struct Walker {
    engine::GameObject* object;
    engine::ModelAnimator* animator;
    engine::MotionAnimation* motion;
};

Walker MakeWalker(TestWorld& w, const char* idleClip) {
    engine::GameObject* go = w.Create("walker");
    auto* animator = go->AddComponent<engine::ModelAnimator>();
    auto* motion = go->AddComponent<engine::MotionAnimation>();
    motion->moveClip = "walk";
    motion->idleClip = idleClip;
    motion->referenceSpeed = 2;
    motion->minRate = 0.5f;
    motion->maxRate = 2;
    motion->smoothing = 0;  // the speed of each frame as it is
    return {go, animator, motion};
}

// Moves the walker at `speed` m/s along x for `frames` frames of the world's step.
void Walk(TestWorld& w, Walker& walker, float speed, int frames) {
    for (int i = 0; i < frames; ++i) {
        walker.object->transform().SetPosition(walker.object->transform().position() + Vector3{speed * w.dt(), 0, 0});
        w.Step();
    }
}

}  // namespace

TEST(MotionAnimationTest, PaceFollowsTheSpeedWithinItsLimits) {
    struct Case {
        float speed;
        float rate;
    };
    for (const Case& c : {Case{2, 1}, Case{3, 1.5f}, Case{10, 2}, Case{0.6f, 0.5f}}) {
        TestWorld w(0.1f);
        Walker walker = MakeWalker(w, "idle");
        Walk(w, walker, c.speed, 4);
        EXPECT_EQ(walker.animator->clip, "walk") << c.speed;
        EXPECT_NEAR(walker.animator->speed, c.rate, 1e-3f) << c.speed;
    }
}

TEST(MotionAnimationTest, StoppingShowsTheStandingClipOrKeepsTheSlowestPace) {
    TestWorld w(0.1f);
    Walker walker = MakeWalker(w, "idle");
    Walk(w, walker, 2, 4);
    Walk(w, walker, 0, 2);
    EXPECT_EQ(walker.animator->clip, "idle");
    EXPECT_FLOAT_EQ(walker.animator->speed, 1);
    Walk(w, walker, 2, 2);
    EXPECT_EQ(walker.animator->clip, "walk") << "walking on again";

    TestWorld w2(0.1f);
    Walker flier = MakeWalker(w2, "");
    Walk(w2, flier, 2, 4);
    Walk(w2, flier, 0, 2);
    EXPECT_EQ(flier.animator->clip, "walk") << "without a standing clip it keeps beating";
    EXPECT_FLOAT_EQ(flier.animator->speed, 0.5f);
}

TEST(MotionAnimationTest, APlacementFromThePoolIsNotAStride) {
    TestWorld w(0.1f);
    Walker walker = MakeWalker(w, "idle");
    walker.motion->smoothing = 0.15f;
    Walk(w, walker, 0, 3);
    walker.object->SetActive(false);
    walker.object->transform().SetPosition({500, 0, 0});  // taken from the pool at the spawn point
    walker.object->SetActive(true);
    Walk(w, walker, 0, 3);
    EXPECT_EQ(walker.animator->clip, "idle");
    EXPECT_LT(walker.motion->speed(), 0.2f);
}
