#pragma once
// Tilts the runner dragon with the drag while the game is Playing: a full sideways drag rolls it 60 degrees, a
// full vertical drag pitches it 40 degrees (nose up for an upward drag, so the forward flight climbs); it
// turns towards that pose by ten times the frame time, and back to level when the finger stops.
#include "platform/engine/Engine.h"

namespace Skylane {

class RotatePlayer : public engine::Component {
public:
    // The per-frame step.
    void RotateTouch_();
    void OnUpdate() override { RotateTouch_(); }
};

}  // namespace Skylane
