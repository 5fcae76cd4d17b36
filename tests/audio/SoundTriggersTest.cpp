// The components that start sounds on what happens in the game: the click every button of a scene makes, and a
// flying dragon's wing beats.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/WingBeatSound.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// heard lists what a single click adds to the source's log, and is empty where the click must stay
// silent.
struct ClickCase {
    const char* name;
    bool withClickSound;
    bool clickSoundEnabled;
    bool interactable;
    std::vector<std::string> heard;
};

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, PlaysTheScenesClickOncePerClick) {
    const ClickCase& c = GetParam();
    TestWorld w;
    auto* clip = w->assets().Create<AudioClip>("click");
    clip->length = 0.05f;
    auto* speaker = w.Create("ui-click");
    auto* source = speaker->AddComponent<AudioSource>();
    source->clip = clip;
    // The click component sits on the speaker beside the source it plays, not on the button. In
    // the case without it, clickSoundEnabled is not looked at.
    if (c.withClickSound) speaker->AddComponent<ButtonClickSound>()->SetEnabled(c.clickSoundEnabled);
    auto* button = w.Create("button")->AddComponent<Button>();
    button->interactable = c.interactable;
    w.Step();

    button->Click();
    // Both clicks fall in one frame, so the first sound is still playing when the second comes.
    button->Click();  // a second click restarts the sound, never stacks a second copy
    EXPECT_EQ(source->voices().size(), c.heard.empty() ? 0u : 1u);
    std::vector<std::string> expected;
    // The log counts both starts although only one voice is left, so the expected names are
    // repeated once per click; an empty list stays empty.
    for (int i = 0; i < 2; ++i) expected.insert(expected.end(), c.heard.begin(), c.heard.end());
    EXPECT_EQ(source->playLog(), expected);
}

// Each silent case lacks one thing: a button that can be used, an enabled click component, or the
// component itself.
INSTANTIATE_TEST_SUITE_P(
    Sound, ButtonClick,
    ::testing::Values(ClickCase{"Plays", true, true, true, {"click"}},
                      ClickCase{"NotForADisabledButton", true, true, false, {}},
                      ClickCase{"NotWhenTheClickSoundIsOff", true, false, true, {}},
                      ClickCase{"SilentSceneWithoutOne", false, false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WingBeatSound, BeatsAtTakeOffThenAtItsPaceWhileFlyingOnly) {
    TestWorld w(0.1f);
    auto* clip = w->assets().Create<AudioClip>("wing_beat");
    clip->length = 0.2f;
    auto* go = w.Create("dragon");
    go->transform().SetPosition({0, 20, 0});
    auto* dragon = go->AddComponent<creature::Dragon>();
    // Without gravity the dragon is not pulled down from its height of 20 during the steps, so
    // SetFlying is the only thing that changes between the phases.
    dragon->gravity = 0;
    go->AddComponent<AudioSource>();
    auto* wings = go->AddComponent<creature::WingBeatSound>();
    wings->clip = clip;
    wings->interval = 0.8f;
    w.Step(5);
    EXPECT_EQ(wings->beats(), 0) << "on the ground the wings are still";

    dragon->SetFlying(true);
    w.Step();
    EXPECT_EQ(wings->beats(), 1) << "take-off";
    // After the take-off beat, 2.0 s holds beats at 0.8 s and 1.6 s, which makes three, with 0.4 s
    // left towards the next.
    w.StepSeconds(2.0f);
    EXPECT_EQ(wings->beats(), 3) << "one beat each 0.8 s, the time left over carried on";

    Time::SetTimeScale(0);
    // Unpaused, these 2.0 s would bring at least two more beats, so an unchanged count shows that
    // the pace follows scaled time.
    w.StepSeconds(2.0f);
    EXPECT_EQ(wings->beats(), 3) << "paused, the dragon hangs silent";
    Time::SetTimeScale(1);

    dragon->SetFlying(false);
    w.StepSeconds(2.0f);
    EXPECT_EQ(wings->beats(), 3) << "landed";
    dragon->SetFlying(true);
    // One 0.1 s frame is far less than the 0.8 s interval, so this beat can only come from the
    // take-off itself.
    w.Step();
    EXPECT_EQ(wings->beats(), 4) << "a new take-off beats at once";
}

}  // namespace
