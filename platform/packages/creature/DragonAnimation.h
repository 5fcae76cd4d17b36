#pragma once
// A dragon's wings as its flight goes, through the ModelAnimator on its object (the dragon itself, or its model on
// a child of it): folded on the ground ("fold"), beating in flight ("fly": faster climbing, faster still sprinting,
// a few beats after a jump), held out in a glide when it dives ("glide"), still once it is dead. The clips are the
// dragon models' own (tools/art/dragons.py).
#include "platform/engine/Engine.h"

namespace engine {
class ModelAnimator;
}

namespace creature {

class Dragon;

class DragonAnimation : public engine::Component {
public:
    // Settings.
    float climbRate = 1.7f;    // beat rate at a full climb (1 in level flight)
    float sprintRate = 1.9f;   // beat rate while sprinting
    float jumpRate = 1.4f;     // beat rate in the air after a jump from the ground
    float glideStick = -0.35f; // the stick pushed this far down (diving) glides

    void OnUpdate() override;

private:
    Dragon* m_dragon = nullptr;
    engine::ModelAnimator* m_animator = nullptr;
};

}  // namespace creature
