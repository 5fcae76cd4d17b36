/*
 * Runs the tutorial as a chain of routines over tutorialOrderList, with currentStepIndex as the
 * position. CheckTutorial loads the saved position and either opens the welcome popup or marks the
 * tutorial Done; StartTutorial then launches the entry at that position. Each step or pause
 * routine ends in AdvanceAndSave, which stores the next position and, through CheckEndTutorial,
 * starts the next routine or shows the closing popup. Since the saved number is a list position
 * and not a step, reordering the list changes where a returning player resumes.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>

#include "platform/services/Preferences.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"

namespace Tutora {

using engine::Preferences;

engine::Ref<TutorialManager> TutorialManager::s_instance;

BW_COMPONENT(TutorialManager, "Tutora.TutorialManager") {
    t.Setting("_tutorialStepSaveKey", &TutorialManager::_tutorialStepSaveKey);
    t.Setting("_currenttutorialStep", &TutorialManager::_currenttutorialStep);
    t.Setting("JumpBtn", &TutorialManager::JumpBtn);
    t.Setting("FlyBtn", &TutorialManager::FlyBtn);
    t.Setting("SprintBtn", &TutorialManager::SprintBtn);
    t.Setting("MeleeBtn", &TutorialManager::MeleeBtn);
    t.Setting("FireBtn", &TutorialManager::FireBtn);
    t.Setting("FireModeBtn", &TutorialManager::FireModeBtn);
    t.Setting("container", &TutorialManager::container);
    t.Setting("notificationPopup", &TutorialManager::notificationPopup);
    t.Setting("gameplayUI", &TutorialManager::gameplayUI);
    t.Setting("instructionBoard", &TutorialManager::instructionBoard);
    t.Setting("startTutorialBtn", &TutorialManager::startTutorialBtn);
    t.Setting("finishTutorialBtn", &TutorialManager::finishTutorialBtn);
    t.Setting("instructionText", &TutorialManager::instructionText);
    t.Setting("notificationText", &TutorialManager::notificationText);
    t.Setting("animator", &TutorialManager::animator);
    t.Setting("animationContainer", &TutorialManager::animationContainer);
    t.Setting("enableTuroial", &TutorialManager::enableTuroial);
    t.Setting("timeWaiting", &TutorialManager::timeWaiting);
    t.Setting("welcomeMessage", &TutorialManager::welcomeMessage);
    t.Setting("JoystickMessage", &TutorialManager::JoystickMessage);
    t.Setting("DodgeRMessage", &TutorialManager::DodgeRMessage);
    t.Setting("DodgeLMessage", &TutorialManager::DodgeLMessage);
    t.Setting("jumpMessage", &TutorialManager::jumpMessage);
    t.Setting("flyMessage", &TutorialManager::flyMessage);
    t.Setting("sprintMessage", &TutorialManager::sprintMessage);
    t.Setting("meleeMessage", &TutorialManager::meleeMessage);
    t.Setting("fireBtnMessage", &TutorialManager::fireBtnMessage);
    t.Setting("firemodeMessage", &TutorialManager::firemodeMessage);
    t.Setting("FirstLoadGameKey", &TutorialManager::FirstLoadGameKey);
    t.Setting("finishMessage", &TutorialManager::finishMessage);
    t.Setting("tutorialOrderList", &TutorialManager::tutorialOrderList);
    t.Setting("currentStepIndex", &TutorialManager::currentStepIndex);
    t.Setting("isCompleteJoystick", &TutorialManager::isCompleteJoystick);
    t.Setting("isCompleteDodgeR", &TutorialManager::isCompleteDodgeR);
    t.Setting("isCompleteDodgeL", &TutorialManager::isCompleteDodgeL);
    t.Setting("isCompleteJump", &TutorialManager::isCompleteJump);
    t.Setting("isCompleteFly", &TutorialManager::isCompleteFly);
    t.Setting("isCompleteSprint", &TutorialManager::isCompleteSprint);
    t.Setting("isCompleteMelee", &TutorialManager::isCompleteMelee);
    t.Setting("isCompleteFireBtn", &TutorialManager::isCompleteFireBtn);
    t.Setting("isCompleteFireMode", &TutorialManager::isCompleteFireMode);
    t.Property("TutorialStepSaveKey", &TutorialManager::TutorialStepSaveKey);
    t.Property("CurrentTutorialStep", &TutorialManager::CurrentTutorialStep);
    t.Method("OnCompleteLoadingModel", &TutorialManager::OnCompleteLoadingModel);
    t.Method("CheckTutorial", &TutorialManager::CheckTutorial);
    t.Method("StartTutorial", &TutorialManager::StartTutorial);
    t.Method("MoveNextTutorialStep", &TutorialManager::MoveNextTutorialStep);
    t.Method("CheckEndTutorial", &TutorialManager::CheckEndTutorial);
    t.Method("FinishTotalTutorial", &TutorialManager::FinishTotalTutorial);
    t.Method("EndTutorial", &TutorialManager::EndTutorial);
    t.Method("Skip", &TutorialManager::Skip);
    t.Method("ResetTutorial", &TutorialManager::ResetTutorial);
    t.Method("EnableButtons", &TutorialManager::EnableButtons);
    // The scene's control events reach the tutorial through these handlers. Each one just sets its
    // flag, which the waiting step routine polls.
    t.Method("OnCompleteJoystickTutorial", &TutorialManager::OnCompleteJoystickTutorial);
    t.Method("OnCompleteDodgeRTutorial", &TutorialManager::OnCompleteDodgeRTutorial);
    t.Method("OnCompleteDodgeLTutorial", &TutorialManager::OnCompleteDodgeLTutorial);
    t.Method("OnCompleteJumpTutorial", &TutorialManager::OnCompleteJumpTutorial);
    t.Method("OnCompleteFlyTutorial", &TutorialManager::OnCompleteFlyTutorial);
    t.Method("OnCompleteSprintTutorial", &TutorialManager::OnCompleteSprintTutorial);
    t.Method("OnCompleteMeleeTutorial", &TutorialManager::OnCompleteMeleeTutorial);
    t.Method("OnCompleteFireBtnTutorial", &TutorialManager::OnCompleteFireBtnTutorial);
    t.Method("OnCompleteFireModeTutorial", &TutorialManager::OnCompleteFireModeTutorial);
}

namespace {
// Overlay objects are scene references; a missing one is a scene error the engine reports (the handle throws).
void Show(const engine::Ref<engine::GameObject>& object, bool visible) { object->SetActive(visible); }
}  // namespace

// Null until a manager has been created and again after the current one is destroyed, so callers
// must check the result.
TutorialManager* TutorialManager::Instance() { return s_instance.get(); }

void TutorialManager::OnCreate() {
    // Removes just the older component, not its game object. It goes before s_instance is
    // replaced, so two managers are not both live once this method returns.
    if (TutorialManager* previous = s_instance.get(); previous && previous != this)
        engine::World::Current().DestroyImmediate(previous);
    s_instance = engine::Ref<TutorialManager>(this);
    ReserveLabels();
}

void TutorialManager::ReserveLabels() {
    // Each label gets room for the longest text the tutorial will show in it, so showing one in play copies into
    // the label's own storage instead of allocating.
    if (instructionText) {
        std::size_t longest = 0;
        // Walks the enum by number, so the values from Joystick to FireMode must stay contiguous
        // and teachable; InstructionFor throws on a value without a text.
        for (int s = static_cast<int>(TutorialStep::Joystick); s <= static_cast<int>(TutorialStep::FireMode); ++s)
            longest = std::max(longest, InstructionFor(static_cast<TutorialStep>(s)).size());
        instructionText->text.reserve(longest);
    }
    // The welcome and closing messages share this one label, so the longer of the two sets the
    // room.
    if (notificationText) notificationText->text.reserve(std::max(welcomeMessage.size(), finishMessage.size()));
}

// Keeps the overlay out of sight until CheckTutorial decides whether to open it.
void TutorialManager::OnStart() { Show(container, false); }

void TutorialManager::OnEnable() {
    // The event belongs to the GameManager class and not to this object, so OnDisable must remove
    // the same receiver and method pair added here.
    Skylane::GameManager::CompleteLoadingModel.Subscribe(this, &TutorialManager::OnCompleteLoadingModel);
}

void TutorialManager::OnDisable() {
    Skylane::GameManager::CompleteLoadingModel.Unsubscribe(this, &TutorialManager::OnCompleteLoadingModel);
}

void TutorialManager::OnDestroy() {
    // A manager that has already been replaced must not clear the reference to its successor.
    if (s_instance.get() == this) s_instance.Reset();
}

void TutorialManager::OnCompleteLoadingModel() { StartRoutine(CR_CheckTutorial()); }

engine::Routine TutorialManager::CR_CheckTutorial() {
    co_await engine::Seconds(0.05);
    CheckTutorial();
}

void TutorialManager::CheckTutorial() {
    if (!enableTuroial) {
        // With the tutorial switched off the preference store is left alone, so saved progress is
        // still there if it is switched on again.
        SetCurrentTutorialStep(TutorialStep::Done);
        return;
    }
    // A missing key reads as 0, the start of the list. With 12 entries, a saved 5 resumes at the
    // sixth entry, and a saved 12 means everything has been taught.
    currentStepIndex = Preferences::GetInt(TutorialStepSaveKey(), 0);
    // A negative index can only come from a damaged store; it would index outside the list.
    if (currentStepIndex < 0) currentStepIndex = 0;
    // The first check ever ignores any stored position and starts from 0. Setting the mark makes
    // later checks keep the saved position.
    if (Preferences::GetInt(FirstLoadGameKey, 0) == 0) {
        currentStepIndex = 0;
        Preferences::SetInt(TutorialStepSaveKey(), 0);
        Preferences::SetInt(FirstLoadGameKey, 1);
    }
    // An empty order list fails this test even at index 0 and goes straight to Done.
    if (currentStepIndex < ListLength()) {
        // No step runs yet: the state stays Waiting behind the welcome popup until StartTutorial
        // is called.
        SetCurrentTutorialStep(TutorialStep::Waiting);
        Show(gameplayUI, false);
        Show(container, true);
        Show(notificationPopup, true);
        Show(startTutorialBtn, true);
        Show(finishTutorialBtn, false);
        Show(instructionBoard, false);
        notificationText->text = welcomeMessage;
        Show(animationContainer, false);
    } else {
        Show(container, false);
        Show(gameplayUI, true);
        SetCurrentTutorialStep(TutorialStep::Done);
    }
}

// Needs currentStepIndex to be inside the list, as CheckTutorial leaves it when it opens the
// welcome popup; otherwise MoveNextTutorialStep throws.
void TutorialManager::StartTutorial() {
    Show(notificationPopup, false);
    Show(instructionBoard, true);
    MoveNextTutorialStep(currentStepIndex);
}

// Takes a position in the list, not a step value: with the list Joystick, Waiting, Jump, index 2
// starts the Jump routine. The callers here pass currentStepIndex, and that field, not the
// argument, is what AdvanceAndSave counts on from.
void TutorialManager::MoveNextTutorialStep(int index) {
    if (index < 0 || index >= ListLength())
        throw engine::EngineError(engine::Str("tutorial step index ", index, " is outside the order list"));
    TutorialStep step = tutorialOrderList[static_cast<std::size_t>(index)];
    switch (step) {
        case TutorialStep::Joystick: StartRoutine(CR_TutorialJoystick()); break;
        case TutorialStep::DodgeR: StartRoutine(CR_TutorialDodgeR()); break;
        case TutorialStep::DodgeL: StartRoutine(CR_TutorialDodgeL()); break;
        case TutorialStep::Jump: StartRoutine(CR_TutorialJump()); break;
        case TutorialStep::Fly: StartRoutine(CR_TutorialFly()); break;
        case TutorialStep::Sprint: StartRoutine(CR_TutorialSprint()); break;
        case TutorialStep::Melee: StartRoutine(CR_TutorialMelee()); break;
        case TutorialStep::FireBtn: StartRoutine(CR_TutorialFireBtn()); break;
        case TutorialStep::FireMode: StartRoutine(CR_TutorialFireMode()); break;
        // A Waiting entry is a timed pause between steps. It occupies a list position and is
        // counted and saved like a taught step.
        case TutorialStep::Waiting: StartRoutine(CR_WaitingNextStep(timeWaiting)); break;
        // Anything else starts nothing: the tutorial stays on its last instruction until skipped or ended.
        default: break;
    }
}

// Returns a reference so that the same lookup serves ClearFlagsFrom, which writes the flag, and
// the step routine, which reads it while waiting.
bool& TutorialManager::CompletionFlag(TutorialStep step) {
    switch (step) {
        case TutorialStep::Joystick: return isCompleteJoystick;
        case TutorialStep::DodgeR: return isCompleteDodgeR;
        case TutorialStep::DodgeL: return isCompleteDodgeL;
        case TutorialStep::Jump: return isCompleteJump;
        case TutorialStep::Fly: return isCompleteFly;
        case TutorialStep::Sprint: return isCompleteSprint;
        case TutorialStep::Melee: return isCompleteMelee;
        case TutorialStep::FireBtn: return isCompleteFireBtn;
        case TutorialStep::FireMode: return isCompleteFireMode;
        default: break;
    }
    throw engine::EngineError(engine::Str("tutorial step ", ToString(step), " has no completion flag"));
}

// Returns the member string itself without a copy; ReserveLabels measures the same strings that
// CR_TutorialStep later shows.
const std::string& TutorialManager::InstructionFor(TutorialStep step) const {
    switch (step) {
        case TutorialStep::Joystick: return JoystickMessage;
        case TutorialStep::DodgeR: return DodgeRMessage;
        case TutorialStep::DodgeL: return DodgeLMessage;
        case TutorialStep::Jump: return jumpMessage;
        case TutorialStep::Fly: return flyMessage;
        case TutorialStep::Sprint: return sprintMessage;
        case TutorialStep::Melee: return meleeMessage;
        case TutorialStep::FireBtn: return fireBtnMessage;
        case TutorialStep::FireMode: return firemodeMessage;
        default: break;
    }
    throw engine::EngineError(engine::Str("tutorial step ", ToString(step), " has no instruction"));
}

// Null means the step has no button to reveal, as with the joystick and both dodges. For the other
// steps operator-> is used so that an unset button reference throws instead of passing for a step
// without one.
engine::GameObject* TutorialManager::ButtonFor(TutorialStep step) const {
    switch (step) {
        case TutorialStep::Jump: return JumpBtn.operator->();
        case TutorialStep::Fly: return FlyBtn.operator->();
        case TutorialStep::Sprint: return SprintBtn.operator->();
        case TutorialStep::Melee: return MeleeBtn.operator->();
        case TutorialStep::FireBtn: return FireBtn.operator->();
        case TutorialStep::FireMode: return FireModeBtn.operator->();
        default: return nullptr;
    }
}

// Clears the given step and all later teachable ones. Starting from Melee, for example, resets
// Melee, FireBtn and FireMode and leaves the flags from Joystick to Sprint as they are.
void TutorialManager::ClearFlagsFrom(TutorialStep first) {
    for (int s = static_cast<int>(first); s <= static_cast<int>(TutorialStep::FireMode); ++s)
        CompletionFlag(static_cast<TutorialStep>(s)) = false;
}

engine::Routine TutorialManager::CR_TutorialStep(TutorialStep step) {
    // A control used before its step is taught must not count; the joystick keeps its own flag so a player
    // already moving while the welcome popup is up passes the first step at once.
    ClearFlagsFrom(step == TutorialStep::Joystick ? TutorialStep::DodgeR : step);
    // Order matters from here: the flags are cleared before the instruction appears, so a press
    // made in response to it is kept.
    SetCurrentTutorialStep(step);
    instructionText->text = InstructionFor(step);
    Show(instructionBoard, true);
    Show(animationContainer, true);
    // The button is only switched on, never off again here, so controls already taught stay
    // available in later steps.
    if (engine::GameObject* button = ButtonFor(step)) button->SetActive(true);
    // The animator receives the step's enum value plus one, so changing the enum's order also
    // changes which hint animation plays.
    animator->SetInteger("AniIndex", static_cast<int>(step) + 1);
    // The flag is looked up again at each test, so a handler called at any time during the wait
    // ends the step.
    co_await engine::Until([this, step] { return CompletionFlag(step); });
    AdvanceAndSave();
}

// Clears every flag, the joystick's included, so movement before the pause does not count for a
// joystick step after it. The container stays visible; only the board and the hint animation are
// hidden during the delay.
engine::Routine TutorialManager::CR_WaitingNextStep(float delay) {
    ClearFlagsFrom(TutorialStep::Joystick);
    SetCurrentTutorialStep(TutorialStep::Waiting);
    Show(instructionBoard, false);
    Show(animationContainer, false);
    co_await engine::Seconds(delay);
    AdvanceAndSave();
}

// Saves before going on, because CheckEndTutorial may start the next routine. Finishing the entry
// at index 3 stores 4, while quitting in the middle of it leaves 3 stored, so that entry is taught
// again next time.
void TutorialManager::AdvanceAndSave() {
    ++currentStepIndex;
    Preferences::SetInt(TutorialStepSaveKey(), currentStepIndex);
    CheckEndTutorial();
}

// With 9 entries, index 8 still starts the last one and index 9 opens the closing popup.
void TutorialManager::CheckEndTutorial() {
    if (currentStepIndex < ListLength())
        MoveNextTutorialStep(currentStepIndex);
    else
        FinishTotalTutorial();
}

// Shows the closing popup but leaves the container up and the gameplay UI as it is; EndTutorial
// switches those over.
void TutorialManager::FinishTotalTutorial() {
    Show(notificationPopup, true);
    notificationText->text = finishMessage;
    Show(startTutorialBtn, false);
    Show(finishTutorialBtn, true);
    Show(instructionBoard, false);
    // The step is Waiting, not Done, while the popup is open, so code reading CurrentTutorialStep
    // sees Done only after EndTutorial or Skip.
    SetCurrentTutorialStep(TutorialStep::Waiting);
    ClearFlagsFrom(TutorialStep::Joystick);
    Show(animationContainer, false);
}

// Saves nothing: by the time the closing popup shows, AdvanceAndSave has already stored the
// position past the last entry.
void TutorialManager::EndTutorial() {
    Show(container, false);
    Show(gameplayUI, true);
    SetCurrentTutorialStep(TutorialStep::Done);
}

void TutorialManager::Skip() {
    // A step still waiting for its control would otherwise raise the closing popup after the skip.
    StopAllRoutines();
    Show(gameplayUI, true);
    Show(container, false);
    // Stores the same position as a finished tutorial, for example 12 for a list of 12, so the
    // next CheckTutorial goes straight to Done.
    currentStepIndex = ListLength();
    Preferences::SetInt(TutorialStepSaveKey(), currentStepIndex);
    SetCurrentTutorialStep(TutorialStep::Done);
}

// Changes just the stored position. currentStepIndex and any running step carry on until
// CheckTutorial reads the store again.
void TutorialManager::ResetTutorial() { Preferences::SetInt(TutorialStepSaveKey(), 0); }

// All six button references must be set, since Show throws on a missing one and the buttons after
// it would keep their state.
void TutorialManager::EnableButtons(bool flag) {
    Show(JumpBtn, flag);
    Show(FlyBtn, flag);
    Show(MeleeBtn, flag);
    Show(SprintBtn, flag);
    Show(FireModeBtn, flag);
    Show(FireBtn, flag);
}

}  // namespace Tutora
