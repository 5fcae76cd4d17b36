// The controls tutorial: the first check and resuming, step order and completion, pauses, skip and reset.
#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"
#include "tutorial/TutorialManager.h"

using namespace engine;
using testing_support::TestWorld;
using Tutora::TutorialManager;
using Tutora::TutorialStep;

namespace {

// Holds the index of the list entry to resume from. An index at or past the end of the list means
// the tutorial is finished.
constexpr const char* k_StepKey = "TUTORIAL_STEP_SAVE_KEY";
// Holds 1 once the check has run. While it is absent or 0, a stored index is not trusted and goes
// back to 0.
constexpr const char* k_FirstLoadKey = "FirstLoadGameKey";

// Each step with the handler the scene binds to its control.
const std::vector<std::pair<TutorialStep, void (TutorialManager::*)()>> k_Handlers = {
    {TutorialStep::Joystick, &TutorialManager::OnCompleteJoystickTutorial},
    {TutorialStep::DodgeR, &TutorialManager::OnCompleteDodgeRTutorial},
    {TutorialStep::DodgeL, &TutorialManager::OnCompleteDodgeLTutorial},
    {TutorialStep::Jump, &TutorialManager::OnCompleteJumpTutorial},
    {TutorialStep::Fly, &TutorialManager::OnCompleteFlyTutorial},
    {TutorialStep::Sprint, &TutorialManager::OnCompleteSprintTutorial},
    {TutorialStep::Melee, &TutorialManager::OnCompleteMeleeTutorial},
    {TutorialStep::FireBtn, &TutorialManager::OnCompleteFireBtnTutorial},
    {TutorialStep::FireMode, &TutorialManager::OnCompleteFireModeTutorial},
};

// Loads a small overlay scene and drives the manager as the game would: a prepared game triggers
// the check, StartTutorial closes the welcome, and Complete stands for the player using a control.
// Tests read the result from the stored keys and from which scene objects are active.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the scene loads, so that the manager never meets values stored outside the
        // test.
        Preferences::UseMemory();
        w.LoadFixture("tutorial/overlay.json");
        tm = w.Find<TutorialManager>("tutorial");
        ASSERT_NE(tm, nullptr);
        // Runs a frame before any test raises the prepared event, so the manager has had its
        // start.
        w.Step();
    }
    // The time scale is global, so a test that stopped time and then failed would otherwise freeze
    // the tests after it.
    void TearDown() override { Time::SetTimeScale(1); }

    // What the runner's game manager does once it has prepared a game.
    void PreparedGame() {
        Skylane::GameManager::CompleteLoadingModel.Raise();
        // Outlasts the 0.05 s the check waits after the event.
        w.StepSeconds(0.1f);
    }
    // A step without a handler, such as a pause, matches nothing here and is left to run out by
    // itself.
    void Complete(TutorialStep step) {
        for (auto& [s, handler] : k_Handlers)
            if (s == step) (tm->*handler)();
    }
    bool Shown(const char* id) { return w.Find(id)->activeSelf(); }
    std::string Instruction() { return w.Find<Text>("board-text")->text; }
    std::string Notification() { return w.Find<Text>("popup-text")->text; }
    int AniIndex() { return w.Find<Animator>("hints")->GetInteger("AniIndex"); }

    TestWorld w{0.02f};
    TutorialManager* tm = nullptr;
};

TEST_F(TutorialTest, OverlayStaysHiddenUntilTheGameIsPrepared) {
    EXPECT_FALSE(Shown("container"));
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Joystick);
    Skylane::GameManager::CompleteLoadingModel.Raise();
    w.Step();  // the check waits 0.05 s
    EXPECT_FALSE(Shown("container"));
    // Four frames of 0.02 s have now passed, 0.08 s in all, which is beyond the wait.
    w.Step(3);
    EXPECT_TRUE(Shown("container"));
}

// Calls the check directly, without the event and its delay, for each combination of the two
// stored keys.
TEST_F(TutorialTest, CheckPicksTheStepToResumeFrom) {
    struct Case {
        const char* name;
        int storedIndex;  // -1: absent
        int firstLoad;    // -1: absent
        int expectedIndex;
        bool popup;
    };
    const Case cases[] = {
        {"first launch", -1, -1, 0, true},
        {"resume at entry 3", 3, 1, 3, true},
        {"stored entry before the first check", 3, 0, 0, true},
        {"finished", 10, 1, 10, false},
        {"beyond the list", 25, 1, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case stored, so that -1 really means the key is absent.
        Preferences::DeleteAll();
        if (c.storedIndex >= 0) Preferences::SetInt(k_StepKey, c.storedIndex);
        if (c.firstLoad >= 0) Preferences::SetInt(k_FirstLoadKey, c.firstLoad);
        // An earlier case with a popup has hidden the gameplay interface, so it is shown again
        // before the check decides.
        w.Find("gameplay")->SetActive(true);

        tm->CheckTutorial();

        EXPECT_EQ(tm->currentStepIndex, c.expectedIndex);
        // The stored index is kept only if it exists and the first check was already done. Stored
        // 3 with first load 0 becomes 0, while stored 25 with first load 1 stays 25 and is not cut
        // to the list's length.
        EXPECT_EQ(Preferences::GetInt(k_StepKey, -1), c.storedIndex < 0 || c.firstLoad <= 0 ? 0 : c.storedIndex);
        EXPECT_EQ(Preferences::GetInt(k_FirstLoadKey), 1);
        EXPECT_EQ(Shown("container"), c.popup);
        EXPECT_EQ(Shown("gameplay"), !c.popup);
        if (c.popup) {
            // While the welcome is up the step reads Waiting whatever entry will be resumed; the
            // index alone tells which one.
            EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Waiting);
            EXPECT_TRUE(Shown("popup"));
            EXPECT_TRUE(Shown("start"));
            EXPECT_FALSE(Shown("finish"));
            EXPECT_FALSE(Shown("board"));
            EXPECT_FALSE(Shown("hints"));
            EXPECT_EQ(Notification(), tm->welcomeMessage);
        } else {
            EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Done);
        }
    }
}

TEST_F(TutorialTest, StartResumesAtTheStoredEntry) {
    Preferences::SetInt(k_StepKey, 3);
    Preferences::SetInt(k_FirstLoadKey, 1);
    PreparedGame();
    tm->StartTutorial();
    // Entry 3 of the fixture's list is a pause; entry 4 is Jump.
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Waiting);
    // Runs out the pause at entry 3, so the manager moves to entry 4 and stores it.
    w.StepSeconds(1.1f);
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Jump);
    EXPECT_EQ(Preferences::GetInt(k_StepKey), 4);
    EXPECT_EQ(Instruction(), tm->jumpMessage);
    // A control's button appears when its step begins, so Jump is revealed and the later Fly is
    // not.
    EXPECT_TRUE(Shown("jump"));
    EXPECT_FALSE(Shown("fly"));
}

TEST_F(TutorialTest, DisabledTutorialNeverShowsAndLeavesTheGameplayInterfaceAlone) {
    tm->enableTuroial = false;
    // Hidden beforehand, so that a manager that wrongly showed the interface again would be
    // noticed.
    w.Find("gameplay")->SetActive(false);
    PreparedGame();
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Done);
    EXPECT_FALSE(Shown("container"));
    EXPECT_FALSE(Shown("gameplay"));
    // With the tutorial disabled the check stores nothing, so a later enabled run still counts as
    // the first.
    EXPECT_FALSE(Preferences::HasKey(k_FirstLoadKey));
}

TEST_F(TutorialTest, WalksEveryEntryInOrderAndEndsOnTheClosingMessage) {
    PreparedGame();
    tm->StartTutorial();
    EXPECT_FALSE(Shown("popup"));
    const int length = static_cast<int>(tm->tutorialOrderList.size());
    for (int entry = 0; entry < length; ++entry) {
        TutorialStep step = tm->tutorialOrderList[static_cast<std::size_t>(entry)];
        SCOPED_TRACE(Tutora::ToString(step));
        EXPECT_EQ(tm->CurrentTutorialStep(), step);
        // The index is stored when an entry begins, not when it is completed, so a player who
        // quits in the middle of a step gets that step again.
        EXPECT_EQ(Preferences::GetInt(k_StepKey), entry);
        if (step == TutorialStep::Waiting) {
            EXPECT_FALSE(Shown("board"));
            EXPECT_FALSE(Shown("hints"));
            w.StepSeconds(tm->timeWaiting + 0.05f);
            continue;
        }
        EXPECT_TRUE(Shown("board"));
        EXPECT_TRUE(Shown("hints"));
        EXPECT_EQ(Instruction(), tm->InstructionFor(step));
        EXPECT_EQ(AniIndex(), static_cast<int>(step) + 1);
        w.Step(3);
        EXPECT_EQ(tm->CurrentTutorialStep(), step) << "a step waits for its control";
        Complete(step);
        // The handler only notes that the control was used; the move to the next entry happens in
        // the following frame.
        w.Step();
    }
    EXPECT_EQ(Preferences::GetInt(k_StepKey), length);
    // The closing message also reads as Waiting, and Done comes only with EndTutorial.
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Waiting);
    EXPECT_EQ(Notification(), tm->finishMessage);
    EXPECT_TRUE(Shown("popup"));
    EXPECT_TRUE(Shown("finish"));
    EXPECT_FALSE(Shown("start"));
    EXPECT_FALSE(Shown("board"));
    EXPECT_FALSE(Shown("hints"));
    for (const char* button : {"jump", "fly", "sprint", "melee", "fire", "firemode"})
        EXPECT_TRUE(Shown(button)) << button << " stays revealed";

    tm->EndTutorial();
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Done);
    EXPECT_FALSE(Shown("container"));
    EXPECT_TRUE(Shown("gameplay"));
    // A second prepared game finds the stored index at the end of the list and keeps the overlay
    // hidden.
    PreparedGame();
    EXPECT_FALSE(Shown("container"));
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Done);
}

TEST_F(TutorialTest, InstructionsAndTheClosingMessageAreShownWithoutAllocating) {
    // Each label has room for the longest text it will show: a longer instruction than the ones before, or the
    // closing message after the welcome, is written into the label's own storage.
    tm->tutorialOrderList = {TutorialStep::Jump, TutorialStep::Joystick, TutorialStep::FireBtn};
    PreparedGame();
    tm->StartTutorial();
    w.Step();
    Complete(TutorialStep::Jump);
    w.Step();  // the first move from step to step also warms the engine's routine store
    ASSERT_EQ(Instruction(), tm->JoystickMessage);
    Complete(TutorialStep::Joystick);
    // The control was reported before the measurement, so only the frame that changes the step and
    // writes the new instruction is counted.
    EXPECT_EQ(testing_support::AllocationsDuring([&] { w.Step(); }), 0);
    ASSERT_EQ(Instruction(), tm->fireBtnMessage);
    EXPECT_EQ(testing_support::AllocationsDuring([&] { tm->FinishTotalTutorial(); }), 0);
    EXPECT_EQ(Notification(), tm->finishMessage);
}

TEST_F(TutorialTest, ControlUsedBeforeItsStepDoesNotCount) {
    tm->tutorialOrderList = {TutorialStep::Joystick, TutorialStep::Jump};
    PreparedGame();
    // The joystick moved while the welcome popup is up: its step passes on the first frame.
    tm->OnCompleteJoystickTutorial();
    tm->StartTutorial();
    // Jump is used during the Joystick step, and the frames below show that this is not remembered
    // when its own step comes.
    tm->OnCompleteJumpTutorial();
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Joystick);
    w.Step();
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Jump);
    // Several frames pass without Jump completing, so only a use during its own step can finish
    // it.
    w.Step(5);
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Jump);
    EXPECT_EQ(Preferences::GetInt(k_StepKey), 1);
    tm->OnCompleteJumpTutorial();
    w.Step();
    EXPECT_EQ(Preferences::GetInt(k_StepKey), 2);
}

TEST_F(TutorialTest, PauseNeverEndsWhileTimeIsStopped) {
    tm->tutorialOrderList = {TutorialStep::Waiting, TutorialStep::Joystick};
    PreparedGame();
    tm->StartTutorial();
    Time::SetTimeScale(0);
    // Five seconds of frames pass, but at time scale 0 they add nothing to the pause.
    w.StepSeconds(5);
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Waiting);
    EXPECT_EQ(Preferences::GetInt(k_StepKey), 0);
    Time::SetTimeScale(1);
    // The pause resumes from zero: 0.9 s is not enough, and 0.9 + 0.2 = 1.1 s is.
    w.StepSeconds(0.9f);
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Waiting);
    w.StepSeconds(0.2f);
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Joystick);
}

// Done is a state and not a step that can be taught. Reaching it as a list entry stores its index,
// 1, but leaves the Joystick step and its text in place, and Jump after it is never reached.
TEST_F(TutorialTest, EntryOutsideTheStepsStartsNothing) {
    tm->tutorialOrderList = {TutorialStep::Joystick, TutorialStep::Done, TutorialStep::Jump};
    PreparedGame();
    tm->StartTutorial();
    tm->OnCompleteJoystickTutorial();
    w.Step(10);
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Joystick);
    EXPECT_EQ(Instruction(), tm->JoystickMessage);
    EXPECT_EQ(Preferences::GetInt(k_StepKey), 1);
}

TEST_F(TutorialTest, SkipEndsForGoodAndResetBringsItBack) {
    PreparedGame();
    tm->StartTutorial();
    tm->OnCompleteJoystickTutorial();
    w.Step();
    ASSERT_EQ(tm->CurrentTutorialStep(), TutorialStep::DodgeR);

    tm->Skip();
    const int length = static_cast<int>(tm->tutorialOrderList.size());
    // Skipping stores the same mark as finishing, which is why the next prepared game shows
    // nothing.
    EXPECT_EQ(Preferences::GetInt(k_StepKey), length);
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Done);
    EXPECT_FALSE(Shown("container"));
    EXPECT_TRUE(Shown("gameplay"));
    // The control of the abandoned step no longer moves anything.
    tm->OnCompleteDodgeRTutorial();
    w.Step(3);
    EXPECT_EQ(Preferences::GetInt(k_StepKey), length);
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Done);
    PreparedGame();
    EXPECT_FALSE(Shown("container"));

    tm->ResetTutorial();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::GetInt(k_StepKey, -1), 0);
    // Resetting only rewrites the stored progress. The overlay returns with the next prepared
    // game, when the check runs again.
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Done);
    PreparedGame();
    EXPECT_TRUE(Shown("popup"));
    EXPECT_EQ(tm->CurrentTutorialStep(), TutorialStep::Waiting);
}

TEST_F(TutorialTest, NewestManagerWinsAndTheOldOneStopsListening) {
    GameObject* other = w.Create("second");
    // From here on tm points to a removed component and must not be used, so the checks below look
    // it up through its object.
    auto* second = other->AddComponent<TutorialManager>();
    EXPECT_EQ(TutorialManager::Instance(), second);
    EXPECT_NE(w.Find("tutorial"), nullptr) << "only the component goes, not its object";
    EXPECT_EQ(w.Find("tutorial")->GetComponent<TutorialManager>(), nullptr);
}

// Calls the switch directly, outside any step, and goes both ways so that the result does not
// depend on how the fixture set the buttons.
TEST_F(TutorialTest, EnableButtonsShowsOrHidesAllSix) {
    tm->EnableButtons(true);
    for (const char* b : {"jump", "fly", "sprint", "melee", "fire", "firemode"}) EXPECT_TRUE(Shown(b)) << b;
    tm->EnableButtons(false);
    for (const char* b : {"jump", "fly", "sprint", "melee", "fire", "firemode"}) EXPECT_FALSE(Shown(b)) << b;
}

}  // namespace
