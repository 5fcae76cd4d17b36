// Scale-axis tweens: the in-back curve, scaled time, replacement, and a target destroyed mid-tween.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/packages/tween/Tween.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(TweenEase, InBackPullsBackBeforeReachingTheEnd) {
    struct Case {
        float t;
        float expected;
    };
    // The curve dips below zero before it rises, to about -0.088 at t=0.5. The last two cases
    // check that t outside 0 to 1 is clamped: -1 gives 0 and 2 gives 1.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.25f, -0.0641f}, Case{0.5f, -0.0877f}, Case{1.0f, 1.0f},
                   Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}})
        EXPECT_NEAR(tween::Evaluate(tween::Ease::InBack, c.t), c.expected, 1e-3f) << "t=" << c.t;
    EXPECT_FLOAT_EQ(tween::Evaluate(tween::Ease::Linear, 0.3f), 0.3f);
}

TEST(TweenScale, ShrinksOneAxisOverScaledTimeWithOvershoot) {
    TestWorld w(0.02f);
    GameObject* box = w.Create("box");
    // x and z differ from 1 and from each other, so a tween that touched the wrong axis would show
    // in the final comparison.
    box->transform().SetLocalScale({2, 1, 3});
    tween::ScaleY(*box, 0.0f, 0.2f, tween::Ease::InBack);

    float highest = 0;
    // At 0.02 s a step, the 0.2 s tween takes ten steps; nine stop just short of the end. Going
    // from 1 to 0, the scale is 1 minus the curve, so the dip of -0.088 becomes a height near
    // 1.088.
    for (int i = 0; i < 9; ++i) {
        w.Step();
        highest = std::max(highest, box->transform().localScale().y);
        EXPECT_GT(box->transform().localScale().y, 0.0f) << "frame " << i;
    }
    EXPECT_GT(highest, 1.0f);  // the back curve grows the box a little first
    // The tenth step lands exactly on the end value and takes the tween off the active list.
    w.Step();
    EXPECT_EQ(box->transform().localScale(), (Vector3{2, 0, 3}));
    EXPECT_EQ(tween::Tweens().activeCount(), 0u);
}

TEST(TweenScale, TimeScaleZeroHoldsTheTween) {
    TestWorld w(0.02f);
    GameObject* box = w.Create("box");
    tween::ScaleY(*box, 0.0f, 0.2f);
    Time::SetTimeScale(0);
    // Fifty frames are 1 s of unscaled time, five times the tween's length, so a tween that
    // ignored the time scale would be long finished.
    w.Step(50);
    EXPECT_FLOAT_EQ(box->transform().localScale().y, 1.0f);
    Time::SetTimeScale(1);
    // Ten steps are the full 0.2 s, so none of the paused frames counted towards the tween.
    w.Step(10);
    EXPECT_FLOAT_EQ(box->transform().localScale().y, 0.0f);
}

TEST(TweenScale, NewTweenOnSameAxisReplacesTheOldOne) {
    TestWorld w(0.02f);
    GameObject* box = w.Create("box");
    tween::TweenId first = tween::ScaleY(*box, 0.0f, 0.2f);
    w.Step(5);
    tween::TweenId second = tween::ScaleY(*box, 4.0f, 0.1f);
    // The old tween stops as soon as the new one starts, before another step runs.
    EXPECT_FALSE(tween::Tweens().IsRunning(first));
    EXPECT_TRUE(tween::Tweens().IsRunning(second));
    // Runs past the second tween's 0.1 s and also past the moment the first would have ended, so a
    // first tween still alive would pull y back to 0.
    w.Step(10);
    EXPECT_FLOAT_EQ(box->transform().localScale().y, 4.0f);
}

TEST(TweenScale, DestroyedTargetEndsTheTweenQuietly) {
    TestWorld w(0.02f);
    LogCapture log;
    GameObject* box = w.Create("box");
    tween::ScaleY(*box, 0.0f, 0.2f);
    w.Step(2);
    w->Destroy(box);
    // Only 0.1 s of the 0.2 s has passed by now, so the empty list below comes from the lost
    // target and not from the tween running out.
    w.Step(3);
    EXPECT_EQ(tween::Tweens().activeCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(TweenScale, ManyTweensAtOnceEachReachTheirValue) {
    // More tweens than the tweener keeps room for from the start: the list grows and every tween still runs to
    // its own end, with one cancelled halfway.
    TestWorld w(0.02f);
    constexpr int k_Boxes = 80;
    std::vector<GameObject*> boxes;
    std::vector<tween::TweenId> ids;
    for (int i = 0; i < k_Boxes; ++i) {
        boxes.push_back(w.Create("box" + std::to_string(i)));
        // Lengths cycle from 0.1 to 0.14 s, so tweens leave the list at different steps while
        // others are still running.
        ids.push_back(tween::ScaleY(*boxes.back(), static_cast<float>(i), 0.1f + 0.01f * static_cast<float>(i % 5)));
    }
    // 0.06 s is less than the shortest tween, so all 80 are still active when one is cancelled.
    w.Step(3);
    tween::Tweens().Cancel(ids[7]);
    // Cancelling leaves the scale where it was, neither back at 1 nor at 7; this value must still
    // hold after the others finish.
    const float cancelledAt = boxes[7]->transform().localScale().y;
    w.StepSeconds(0.3f);
    EXPECT_EQ(tween::Tweens().activeCount(), 0u);
    for (int i = 0; i < k_Boxes; ++i) {
        const float expected = i == 7 ? cancelledAt : static_cast<float>(i);
        EXPECT_FLOAT_EQ(boxes[static_cast<std::size_t>(i)]->transform().localScale().y, expected) << "box " << i;
    }
}

TEST(TweenScale, StartingTweensInPlayAllocatesNothing) {
    TestWorld w(0.02f);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 8; ++i) boxes.push_back(w.Create("box" + std::to_string(i)));
    w.Step();
    EXPECT_EQ(testing_support::AllocationsDuring([&] {
        for (GameObject* box : boxes) tween::ScaleY(*box, 0.0f, 0.1f, tween::Ease::InBack);
        // The counted part covers replacing a running tween as well as starting new ones.
        tween::ScaleY(*boxes[0], 2.0f, 0.1f);  // replaces the first
    }), 0);
    w.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(boxes[0]->transform().localScale().y, 2.0f);
    EXPECT_FLOAT_EQ(boxes[1]->transform().localScale().y, 0.0f);
}

}  // namespace
