// The animator's state machine: transitions on parameters and triggers (a trigger is used up by the transition
// it starts), clips keying scale, colour, picture and activity of the object and its children, held or looped
// at their end, on scaled or unscaled time; a controller that names unknown states or has broken keys is refused.
#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys) {
    return AnimationTrack{std::move(path), property, std::move(keys)};
}

// Idle (default) -> Grow while "Open" is set; any state -> Idle on the trigger "Reset".
AnimatorController* GrowController(TestWorld& w) {
    static int s_made = 0;
    auto* c = w->assets().Create<AnimatorController>(Str("test/grow", ++s_made));
    c->states.push_back({"Idle", 0, false, {}});
    c->states.push_back(
        {"Grow", 0, false,
         {Track("", AnimatedProperty::ScaleY, {{0, {0}, ""}, {1, {1}, ""}}),
          Track("part", AnimatedProperty::Color, {{0, {0, 0, 0, 1}, ""}, {1, {1, 0.5f, 0, 1}, ""}}),
          Track("part", AnimatedProperty::Sprite, {{0, {}, "ui/star_empty"}, {0.5f, {}, "ui/star_full"}}),
          Track("part/tip", AnimatedProperty::Active, {{0, {0}, ""}, {0.75f, {1}, ""}})}});
    c->transitions.push_back({"Idle", "Grow", "", "Open", AnimatorConditionMode::True, 0});
    c->transitions.push_back({"", "Idle", "Reset", "", AnimatorConditionMode::None, 0});
    c->OnAssetLoaded();
    return c;
}

struct Rig {
    Animator* animator;
    GameObject* part;
    GameObject* tip;
};

Rig Build(TestWorld& w, bool unscaled = false) {
    GameObject* root = w.Create("panel");
    auto* animator = root->AddComponent<Animator>();
    animator->controller = GrowController(w);
    animator->unscaledTime = unscaled;
    GameObject* part = w.Create("part", &root->transform());
    part->AddComponent<Image>();
    GameObject* tip = w.Create("tip", &part->transform());
    return {animator, part, tip};
}

TEST(AnimatorStateMachine, ConditionsAndTriggersPlayClipsThatKeyScaleColourPictureAndActivity) {
    TestWorld w(0.125f);
    Rig rig = Build(w);
    auto* image = rig.part->GetComponent<Image>();
    w.Step(4);
    EXPECT_EQ(rig.animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(rig.animator->transform().localScale().y, 1.0f) << "Idle keys nothing";

    rig.animator->SetBool("Open", true);
    w.Step();  // enters Grow and plays its first frame
    EXPECT_EQ(rig.animator->currentState(), "Grow");
    w.Step(3);  // half a second in
    EXPECT_NEAR(rig.animator->transform().localScale().y, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
    EXPECT_EQ(image->sprite, "ui/star_full");
    EXPECT_FALSE(rig.tip->activeSelf());
    w.Step(8);  // past the end: the last keys hold
    EXPECT_FLOAT_EQ(rig.animator->transform().localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.5f);
    EXPECT_TRUE(rig.tip->activeSelf());

    rig.animator->SetTrigger("Reset");
    w.Step();
    EXPECT_EQ(rig.animator->currentState(), "Idle");
    EXPECT_FALSE(rig.animator->IsTriggerSet("Reset")) << "the transition used the trigger up";
    w.Step();
    EXPECT_EQ(rig.animator->currentState(), "Grow") << "Open is still set";
}

TEST(AnimatorStateMachine, UnscaledAnimatorsMoveWhileTheGameIsPaused) {
    TestWorld w(0.125f);
    Rig scaled = Build(w);
    Rig unscaled = Build(w, true);
    scaled.animator->SetBool("Open", true);
    unscaled.animator->SetBool("Open", true);
    w.Step();
    Time::SetTimeScale(0);
    w.Step(4);
    EXPECT_NEAR(scaled.animator->transform().localScale().y, 0.125f, 1e-4f);
    EXPECT_NEAR(unscaled.animator->transform().localScale().y, 0.625f, 1e-4f);
    Time::SetTimeScale(1);
}

TEST(AnimatorStateMachine, LoopingStatesWrap) {
    TestWorld w(0.25f);
    auto* c = w->assets().Create<AnimatorController>("test/pulse");
    c->states.push_back({"Pulse", 0, true, {Track("", AnimatedProperty::Scale, {{0, {1, 1, 1}, ""}, {1, {2, 2, 2}, ""}})}});
    c->OnAssetLoaded();
    auto* a = w.Create("pulse")->AddComponent<Animator>();
    a->controller = c;
    w.Step(6);  // 1.5 s: half way through the second round
    EXPECT_NEAR(a->transform().localScale().x, 1.5f, 1e-4f);
}

TEST(AnimatorStateMachine, ControllersWithUnknownStatesOrBrokenKeysAreRefused) {
    TestWorld w;
    struct Case {
        const char* what;
        void (*spoil)(AnimatorController&);
    };
    for (Case c : {Case{"unknown target", [](AnimatorController& a) { a.transitions[0].to = "Nowhere"; }},
                   Case{"unknown source", [](AnimatorController& a) { a.transitions[0].from = "Nowhere"; }},
                   Case{"unknown default", [](AnimatorController& a) { a.defaultState = "Nowhere"; }},
                   Case{"keys out of order", [](AnimatorController& a) { a.states[1].tracks[0].keys[1].time = -1; }},
                   Case{"key of the wrong size", [](AnimatorController& a) { a.states[1].tracks[1].keys[0].value = {1}; }}}) {
        SCOPED_TRACE(c.what);
        AnimatorController* controller = GrowController(w);
        c.spoil(*controller);
        EXPECT_THROW(controller->OnAssetLoaded(), LoadError);
    }
}

}  // namespace
