#pragma once
// Teaches a first-time player the dragon's controls one step at a time, saving the progress after each step.
//
// The check starts when the runner's game manager raises CompleteLoadingModel (0.05 s of scaled time later).
// Each step routine shows its instruction, hint animation and (from Jump on) its button, then waits, testing
// once per frame, until the scene's control events have called that step's completion handler. The tutorial
// reads no input itself. Progress lives in the preference store under two integer keys: the index of the next
// entry of tutorialOrderList to teach, and a mark that the first check has run.
#include <string>
#include <vector>

#include "core/prefs/PreferenceKeys.h"
#include "platform/engine/Engine.h"
#include "tutorial/TutorialStep.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine

namespace Tutora {

class TutorialManager : public engine::Component {
public:
    // The one live tutorial; the newest manager wins.
    static TutorialManager* Instance();

    std::string _tutorialStepSaveKey{Core::Prefs::k_TutorialStep};
    TutorialStep _currenttutorialStep = TutorialStep::Joystick;

    engine::Ref<engine::GameObject> JumpBtn;
    engine::Ref<engine::GameObject> FlyBtn;
    engine::Ref<engine::GameObject> SprintBtn;
    engine::Ref<engine::GameObject> MeleeBtn;
    engine::Ref<engine::GameObject> FireBtn;
    engine::Ref<engine::GameObject> FireModeBtn;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> notificationPopup;
    engine::Ref<engine::GameObject> gameplayUI;
    engine::Ref<engine::GameObject> instructionBoard;
    engine::Ref<engine::GameObject> startTutorialBtn;
    engine::Ref<engine::GameObject> finishTutorialBtn;
    engine::Ref<engine::Text> instructionText;
    engine::Ref<engine::Text> notificationText;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> animationContainer;
    bool enableTuroial = true;
    float timeWaiting = 1.0f;
    std::string welcomeMessage =
        "Welcome to tutorial! Here we will be guiding you into the gameplay and the functions of each and every button in this game. So Let's get started!!";
    std::string JoystickMessage =
        "This is a joystick. It will help you move the dragon. You can move the joystick with fingers in order to give movement to the dragon. It's actually simple. Move it horizontally and vertically to move the dragon in your desired direction. ";
    std::string DodgeRMessage =
        "Now you can also make your dragon to dodge in the left or right direction. Simply double tap on the right side of the joystick to dodge in the right side. Dodging can be very useful in avoiding enemy dragon's fireballs. ";
    std::string DodgeLMessage =
        "Now double tap on the left side of the joystick to dodge in the left side.";
    std::string jumpMessage =
        "You can also make the dragon jump by pressing the jump button. Go ahead press the jump button. ";
    std::string flyMessage =
        "Now it's time to fly. Press the fly button to make your dragon fly in the air. If you are in the air, you can go high by looking up and then moving forward through joystick. ";
    std::string sprintMessage =
        "You can also increase the speed of your dragon. Hold the sprint button while you are moving and your dragon's speed will increase. ";
    std::string meleeMessage =
        "Now it's time for some action. Press the melee button to do some melee fighting combos by your dragon. ";
    std::string fireBtnMessage =
        "After doing some melee combos, Now it's time to do some firing. Press the fire button throw some fireballs from the mouth of your dragon. Be careful using them decrease mana and if your mana gets empty, you can't throw more fireballs. You can upgrade your mana capacity in the upgrades section. ";
    std::string firemodeMessage =
        "This is the fire mode button. You can change the fire mode of your dragon to throwing fireballs or breathing fire. Fireballs cost less mana but are not very effective while fire breath is very effective at short distance but cost more mana. So use it wisely ";
    std::string FirstLoadGameKey{Core::Prefs::k_FirstLoadGame};
    std::string finishMessage =
        "Awesome!! Now you are ready to go. Just remember that collect all the energy checkpoints and kill the enemy dragon in the upcoming levels. Of course the enemy dragon hasn't come yet but he will be present in the upcoming levels ";
    std::vector<TutorialStep> tutorialOrderList;
    int currentStepIndex = 0;
    bool isCompleteJoystick = false;
    bool isCompleteDodgeR = false;
    bool isCompleteDodgeL = false;
    bool isCompleteJump = false;
    bool isCompleteFly = false;
    bool isCompleteSprint = false;
    bool isCompleteMelee = false;
    bool isCompleteFireBtn = false;
    bool isCompleteFireMode = false;

    const std::string& TutorialStepSaveKey() const { return _tutorialStepSaveKey; }
    void SetTutorialStepSaveKey(const std::string& key) { _tutorialStepSaveKey = key; }
    TutorialStep CurrentTutorialStep() const { return _currenttutorialStep; }
    void SetCurrentTutorialStep(TutorialStep step) { _currenttutorialStep = step; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnCompleteLoadingModel();
    void CheckTutorial();
    void StartTutorial();
    void MoveNextTutorialStep(int index);
    void CheckEndTutorial();
    void FinishTotalTutorial();
    void EndTutorial();
    void Skip();
    void ResetTutorial();
    void EnableButtons(bool flag);

    void OnCompleteJoystickTutorial() { isCompleteJoystick = true; }
    void OnCompleteDodgeRTutorial() { isCompleteDodgeR = true; }
    void OnCompleteDodgeLTutorial() { isCompleteDodgeL = true; }
    void OnCompleteJumpTutorial() { isCompleteJump = true; }
    void OnCompleteFlyTutorial() { isCompleteFly = true; }
    void OnCompleteSprintTutorial() { isCompleteSprint = true; }
    void OnCompleteMeleeTutorial() { isCompleteMelee = true; }
    void OnCompleteFireBtnTutorial() { isCompleteFireBtn = true; }
    void OnCompleteFireModeTutorial() { isCompleteFireMode = true; }

    engine::Routine CR_CheckTutorial();
    engine::Routine CR_TutorialJoystick() { return CR_TutorialStep(TutorialStep::Joystick); }
    engine::Routine CR_TutorialDodgeR() { return CR_TutorialStep(TutorialStep::DodgeR); }
    engine::Routine CR_TutorialDodgeL() { return CR_TutorialStep(TutorialStep::DodgeL); }
    engine::Routine CR_TutorialJump() { return CR_TutorialStep(TutorialStep::Jump); }
    engine::Routine CR_TutorialFly() { return CR_TutorialStep(TutorialStep::Fly); }
    engine::Routine CR_TutorialSprint() { return CR_TutorialStep(TutorialStep::Sprint); }
    engine::Routine CR_TutorialMelee() { return CR_TutorialStep(TutorialStep::Melee); }
    engine::Routine CR_TutorialFireBtn() { return CR_TutorialStep(TutorialStep::FireBtn); }
    engine::Routine CR_TutorialFireMode() { return CR_TutorialStep(TutorialStep::FireMode); }
    engine::Routine CR_WaitingNextStep(float delay);

    // The completion flag of a teachable step (Joystick to FireMode); throws for Waiting and Done.
    bool& CompletionFlag(TutorialStep step);
    // The instruction text of a teachable step.
    const std::string& InstructionFor(TutorialStep step) const;

private:
    // The shared body of the nine step routines.
    engine::Routine CR_TutorialStep(TutorialStep step);
    // Steps 8 and 9 of every routine: count the entry as taught, save, go on.
    void AdvanceAndSave();
    void ReserveLabels();
    void ClearFlagsFrom(TutorialStep first);
    engine::GameObject* ButtonFor(TutorialStep step) const;
    int ListLength() const { return static_cast<int>(tutorialOrderList.size()); }

    static engine::Ref<TutorialManager> s_instance;
};

}  // namespace Tutora
