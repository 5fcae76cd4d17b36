// A model's animation as game state drives it: the ModelAnimator's clock (speed, pause, restart from a pool, the
// blend into a newly chosen clip), the blended pose of two clips, and which clips a renderer's model shows.
#include <gtest/gtest.h>

#include <string>

#include "app/frontend/model/ModelPlayback.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelAnimator.h"
#include "tests/support/TestWorld.h"

namespace {

using app::frontend::ClipTime;
using app::frontend::ModelData;
using engine::ModelAnimator;
using engine::Vector3;
using testing_support::TestWorld;

// One node and two clips of 1 s: "slide" moves it from the origin to (2, 0, 0), "lift" holds it at (0, 4, 0).
ModelData TwoClipModel() {
    ModelData m;
    m.nodes.push_back({});
    // Each clip is a name, a length in seconds and its channels. Times past that length are what
    // the loop flag decides about: wrap or hold.
    app::frontend::ModelAnimation slide{"slide", 1, {}}, lift{"lift", 1, {}};
    // Two keys, at 0 s and 1 s. Key values are four wide, and a translation uses the first three,
    // so the node is at x = 2t during the clip.
    slide.channels.push_back({0, app::frontend::ChannelPath::Translation, false, {0, 1}, {{0, 0, 0, 0}, {2, 0, 0, 0}}});
    lift.channels.push_back({0, app::frontend::ChannelPath::Translation, false, {0, 1}, {{0, 4, 0, 0}, {0, 4, 0, 0}}});
    // This order fixes the indices the tests below use: 0 is slide, 1 is lift.
    m.animations = {slide, lift};
    return m;
}

Vector3 NodeAt(const ModelData& m, ClipTime current, ClipTime previous = {}, float weight = 1) {
    std::vector<engine::Matrix4x4> pose;
    m.Pose(current, previous, weight, pose);
    // The node has no parent, so moving the origin by its matrix gives exactly its translation.
    return pose[0].MultiplyPoint({0, 0, 0});
}

}  // namespace

TEST(ModelPlaybackTest, PosesOneClipLoopingOrHeldAndTwoClipsBlended) {
    const ModelData m = TwoClipModel();
    struct Case {
        const char* what;
        ClipTime current, previous;
        float weight;
        Vector3 expected;
    };
    // Slide at 0.5 s gives x = 1, and 1.25 s wraps to 0.25 s, so x = 0.5. The weight belongs to
    // the current clip: at 0.25, slide adds 0.25 * 1 to x and lift adds 0.75 * 4 = 3 to y.
    const Case cases[] = {
        {"half way through a clip", {0, 0.5f, true}, {}, 1, {1, 0, 0}},
        {"a looping clip wraps past its end", {0, 1.25f, true}, {}, 1, {0.5f, 0, 0}},
        {"a clip played once holds its last key", {0, 1.25f, false}, {}, 1, {2, 0, 0}},
        {"a quarter into the blend from lift to slide", {0, 0.5f, true}, {1, 0.3f, true}, 0.25f, {0.25f, 3, 0}},
        {"the blend's start shows the clip before alone", {0, 0.5f, true}, {1, 0.3f, true}, 0, {0, 4, 0}},
        {"no animation: the rest pose", {-1, 0.5f, true}, {}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 p = NodeAt(m, c.current, c.previous, c.weight);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.what;
    }
}

TEST(ModelPlaybackTest, AnimatorClockFollowsSpeedPauseAndRestartsWhenTakenFromAPool) {
    // Each step advances the game by 0.1 s, so five steps make 0.5 s.
    TestWorld w(0.1f);
    engine::GameObject* go = w.Create("flier");
    auto* animator = go->AddComponent<ModelAnimator>();
    w.Step(5);
    EXPECT_NEAR(animator->time(), 0.5f, 1e-4f);
    animator->speed = 2;  // beating faster
    // 0.5 s + 5 * 0.1 s * 2 = 1.5 s.
    w.Step(5);
    EXPECT_NEAR(animator->time(), 1.5f, 1e-4f);
    animator->speed = 0;  // gliding: the pose holds
    w.Step(5);
    EXPECT_NEAR(animator->time(), 1.5f, 1e-4f);
    animator->speed = 1;
    // The time scale is global, so it is put back right after the steps; left at 0 it would freeze
    // the tests that follow.
    engine::Time::SetTimeScale(0);  // a paused game holds every pose
    w.Step(5);
    engine::Time::SetTimeScale(1);
    EXPECT_NEAR(animator->time(), 1.5f, 1e-4f);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(animator->time(), 0) << "a pooled burst starts from its first pose";
}

TEST(ModelPlaybackTest, ChoosingAnotherClipBlendsIntoItFromItsStart) {
    TestWorld w(0.1f);
    auto* animator = w.Create("dragon")->AddComponent<ModelAnimator>();
    animator->clip = "fly";
    // At 0.1 s a step, the blend takes four steps to complete.
    animator->crossFade = 0.4f;
    w.Step(3);
    animator->Play("fly");
    EXPECT_NEAR(animator->time(), 0.3f, 1e-4f) << "the clip already playing goes on";
    // No step runs between this call and the checks, so they see the very start of the blend.
    animator->Play("glide");
    EXPECT_EQ(animator->clip, "glide");
    EXPECT_FLOAT_EQ(animator->time(), 0);
    EXPECT_EQ(animator->previousClip(), "fly");
    EXPECT_FLOAT_EQ(animator->blend(), 0);
    // One step of the 0.4 s fade gives 0.1 / 0.4 = 0.25, while the outgoing clip goes from 0.3 s
    // to 0.4 s.
    w.Step(1);
    EXPECT_NEAR(animator->blend(), 0.25f, 1e-4f);
    EXPECT_NEAR(animator->previousTime(), 0.4f, 1e-4f) << "the clip going out keeps moving while it fades";
    w.Step(3);
    EXPECT_FLOAT_EQ(animator->blend(), 1);
}

TEST(ModelPlaybackTest, RendererShowsItsAnimatorsClipsOrItsFirstLoopingFromItsOwnMoment) {
    TestWorld w(0.1f);
    const ModelData m = TwoClipModel();
    engine::GameObject* plain = w.Create("plain");
    const auto* plainRenderer = plain->AddComponent<engine::MeshRenderer>();
    engine::GameObject* driven = w.Create("driven");
    const auto* drivenRenderer = driven->AddComponent<engine::MeshRenderer>();
    auto* animator = driven->AddComponent<ModelAnimator>();
    // Leaves the animator's clock at 0.2 s, far from the 7.0 passed below, so a time shows which
    // clock it came from.
    w.Step(2);

    const auto free = app::frontend::PlaybackFor(m, *plainRenderer, 7.0);
    EXPECT_EQ(free.current.animation, 0);
    EXPECT_TRUE(free.current.loop);
    // The bounds allow a renderer to start up to 10 s ahead of the given moment, so the exact time
    // is not pinned.
    EXPECT_GE(free.current.time, 7.0f);
    EXPECT_LT(free.current.time, 17.0f);

    struct Case {
        const char* clip;
        bool loop;
        int expected;
    };
    // A name the model lacks falls back to animation 0 but keeps the animator's loop flag and
    // clock. Assigning clip directly, without Play, leaves the clock at 0.2 s throughout.
    for (const Case& c : {Case{"lift", false, 1}, Case{"slide", true, 0}, Case{"", true, 0}, Case{"no such clip", true, 0}}) {
        animator->clip = c.clip;
        animator->loop = c.loop;
        const auto p = app::frontend::PlaybackFor(m, *drivenRenderer, 7.0);
        EXPECT_EQ(p.current.animation, c.expected) << c.clip;
        EXPECT_EQ(p.current.loop, c.loop) << c.clip;
        EXPECT_NEAR(p.current.time, 0.2f, 1e-4f) << c.clip;
    }
    // The loop ends on a name the model lacks; setting a real one first gives Play an outgoing
    // clip to fade from.
    animator->clip = "slide";
    animator->Play("lift");
    const auto fading = app::frontend::PlaybackFor(m, *drivenRenderer, 7.0);
    EXPECT_EQ(fading.current.animation, 1);
    EXPECT_EQ(fading.previous.animation, 0);
    EXPECT_FLOAT_EQ(fading.weight, 0);
    // Play has just reset the animator's clock to 0, so a time of 7 or more can only come from the
    // moment passed in.
    animator->SetEnabled(false);
    EXPECT_GE(app::frontend::PlaybackFor(m, *drivenRenderer, 7.0).current.time, 7.0f) << "a disabled animator is ignored";
}
