#pragma once
// Flies the runner dragon the way a player does: one finger on the screen, dragged sideways each frame by the
// amount that takes the dragon to the free side of the next enemy (or onto a coin), fed as touch events at
// screen positions. It reads the scene (the tunnel's segments and the colliders of what lies on their floors)
// to decide, and never calls the game's methods.
#include "platform/engine/Engine.h"

namespace Skylane {
class PlayerController;
}

namespace app {

class RunnerPilot {
public:
    // Feeds this frame's touch events; call before each frame. Starts the flight with a first drag.
    void Act();
    // Lifts the finger.
    void Release();

    // The x the pilot steers towards in the current frame.
    float targetX() const { return m_TargetX; }

private:
    float ChooseTarget(const Skylane::PlayerController& dragon);
    void Drag(float dx);

    int m_Finger = -1;
    engine::Vector2 m_Position;
    int m_StartFrames = 0;
    float m_TargetX = 0;
};

}  // namespace app
