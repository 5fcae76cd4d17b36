// The story scene's wiring: each of the player's controls completes the tutorial step that teaches it.
#include <gtest/gtest.h>

#include "platform/packages/creature/PlayerInput.h"
#include "platform/services/Preferences.h"
#include "support/TestWorld.h"
#include "tutorial/TutorialManager.h"

using namespace engine;
using testing_support::TestWorld;
using Tutora::TutorialStep;

namespace {

// Plays the whole tutorial in the real scene through the player's input component, never calling
// the manager's completion handlers directly. A control whose scene binding is missing or wrong
// leaves the index where it was and fails at that step.
TEST(TutorialStoryScene, EveryControlCompletesTheStepThatTeachesIt) {
    Preferences::UseMemory();
    TestWorld w(0.02f);
    w->LoadSceneNow("StoryMode");
    // Long enough for the manager's delayed check to run and put up the welcome, which reads as
    // Waiting.
    w.StepSeconds(0.2f);
    auto* tm = Tutora::TutorialManager::Instance();
    ASSERT_NE(tm, nullptr);
    ASSERT_EQ(tm->CurrentTutorialStep(), TutorialStep::Waiting);
    tm->StartTutorial();

    auto* input = w.Find<creature::PlayerInput>("dragon");
    const std::vector<std::pair<TutorialStep, void (creature::PlayerInput::*)()>> controls = {
        {TutorialStep::DodgeR, &creature::PlayerInput::DodgeRight},
        {TutorialStep::DodgeL, &creature::PlayerInput::DodgeLeft},
        {TutorialStep::Jump, &creature::PlayerInput::Jump},
        {TutorialStep::Fly, &creature::PlayerInput::ToggleFly},
        {TutorialStep::Sprint, &creature::PlayerInput::Sprint},
        {TutorialStep::Melee, &creature::PlayerInput::Melee},
        {TutorialStep::FireBtn, &creature::PlayerInput::Fire},
        {TutorialStep::FireMode, &creature::PlayerInput::ToggleFireMode},
    };
    const int length = static_cast<int>(tm->tutorialOrderList.size());
    while (tm->currentStepIndex < length) {
        TutorialStep step = tm->CurrentTutorialStep();
        SCOPED_TRACE(Tutora::ToString(step));
        int before = tm->currentStepIndex;
        // The joystick takes a direction, so it does not fit the table of handlers without
        // arguments.
        if (step == TutorialStep::Joystick) {
            input->Joystick({0, 1});
        } else if (step != TutorialStep::Waiting) {
            auto it = std::find_if(controls.begin(), controls.end(), [&](const auto& c) { return c.first == step; });
            ASSERT_NE(it, controls.end());
            (input->*(it->second))();
        }
        // A pause needs its full time and a little more. A control step needs only a few frames:
        // 0.1 s is five at 0.02 s each.
        w.StepSeconds(step == TutorialStep::Waiting ? tm->timeWaiting + 0.1f : 0.1f);
        // Centres the stick so that a push made for one step is not still held in the next.
        input->Joystick({0, 0});
        // Exactly one entry further: this catches a control that completes nothing as well as one
        // that skips ahead.
        ASSERT_EQ(tm->currentStepIndex, before + 1);
    }
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Waiting);
    // An index equal to the list's length marks the tutorial as finished.
    EXPECT_EQ(Preferences::GetInt("TUTORIAL_STEP_SAVE_KEY"), length);
}

}  // namespace
