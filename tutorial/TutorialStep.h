#pragma once
// The steps of the controls tutorial, in the order the enumeration gives them; Waiting pauses, Done is over.
namespace Tutora {

enum class TutorialStep : int {
    Joystick = 0,
    DodgeR = 1,
    DodgeL = 2,
    Jump = 3,
    Fly = 4,
    Sprint = 5,
    Melee = 6,
    FireBtn = 7,
    FireMode = 8,
    Waiting = 9,
    Done = 10,
};

const char* ToString(TutorialStep step);

}  // namespace Tutora
