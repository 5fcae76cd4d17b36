/*
 * Gives each tutorial step its text name in two places: the BW_ENUM table pairs names with values
 * for the engine, and ToString turns a value into the name used in error messages. The lists are
 * separate, so a new step must be added to both.
 */
#include "tutorial/TutorialStep.h"

#include "platform/engine/Engine.h"

namespace Tutora {

BW_ENUM(TutorialStep, "Tutora.TutorialStep",
        {{"Joystick", TutorialStep::Joystick},
         {"DodgeR", TutorialStep::DodgeR},
         {"DodgeL", TutorialStep::DodgeL},
         {"Jump", TutorialStep::Jump},
         {"Fly", TutorialStep::Fly},
         {"Sprint", TutorialStep::Sprint},
         {"Melee", TutorialStep::Melee},
         {"FireBtn", TutorialStep::FireBtn},
         {"FireMode", TutorialStep::FireMode},
         {"Waiting", TutorialStep::Waiting},
         {"Done", TutorialStep::Done}});

const char* ToString(TutorialStep step) {
    switch (step) {
        case TutorialStep::Joystick: return "Joystick";
        case TutorialStep::DodgeR: return "DodgeR";
        case TutorialStep::DodgeL: return "DodgeL";
        case TutorialStep::Jump: return "Jump";
        case TutorialStep::Fly: return "Fly";
        case TutorialStep::Sprint: return "Sprint";
        case TutorialStep::Melee: return "Melee";
        case TutorialStep::FireBtn: return "FireBtn";
        case TutorialStep::FireMode: return "FireMode";
        case TutorialStep::Waiting: return "Waiting";
        case TutorialStep::Done: return "Done";
    }
    // Reached by a value with no case above, such as a number cast to the enum.
    return "?";
}

}  // namespace Tutora
