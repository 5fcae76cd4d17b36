#pragma once
// Drives a ModelAnimator (on the same object) from how fast the object moves through the world: at
// `referenceSpeed` metres per second its `moveClip` plays at rate 1, faster or slower in proportion (within
// `minRate`..`maxRate`), and below `stillSpeed` it switches to `idleClip` (empty: the move clip keeps playing at
// `minRate`). A walker's legs keep pace with its feet and stop when it stops to attack; a flier beats its wings
// harder when it speeds up. The speed is smoothed over about `smoothing` seconds, so one jump (an object taken
// from its pool and placed) does not show.
#include <string>

#include "platform/engine/Component.h"
#include "platform/math/Vector.h"

namespace engine {

class ModelAnimator;

class MotionAnimation : public Component {
public:
    // Settings.
    std::string moveClip;
    std::string idleClip;
    float referenceSpeed = 2;
    float stillSpeed = 0.2f;
    float minRate = 0.5f;
    float maxRate = 2;
    float smoothing = 0.15f;

    void OnEnable() override;
    void OnUpdate() override;

    // The smoothed speed, metres per second.
    float speed() const { return m_speed; }

private:
    ModelAnimator* m_animator = nullptr;
    Vector3 m_last;
    bool m_placed = false;
    float m_speed = 0;
};

}  // namespace engine
