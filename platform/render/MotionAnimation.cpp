/*
 * Each update turns the distance moved since the last one into a smoothed speed, then sets the
 * animator's clip and rate from it. That overwrites a `speed` set elsewhere on the animator while
 * time runs.
 */
#include "platform/render/MotionAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/ModelAnimator.h"

namespace engine {

void MotionAnimation::OnEnable() {
    // Forgets the old position, so the move to a new place is not measured as speed.
    m_placed = false;
    m_speed = 0;
}

void MotionAnimation::OnUpdate() {
    if (!m_animator) m_animator = GetComponent<ModelAnimator>();
    if (!m_animator) return;
    const float dt = Time::deltaTime();
    const Vector3 here = transform().position();
    if (!m_placed) {
        // The first frame after being placed (created, or taken from a pool) only marks where it stands.
        m_placed = true;
        m_last = here;
        return;
    }
    if (dt <= 0) return;  // paused: the pose holds (the animator's clock stops too)
    const float measured = Vector3::Distance(here, m_last) / dt;
    m_last = here;
    // Using the exponential of `dt` makes smoothing independent of frame rate: at dt 0.15 and
    // smoothing 0.15, k is about 0.63.
    const float k = smoothing > 0 ? 1.0f - std::exp(-dt / smoothing) : 1.0f;
    m_speed += (measured - m_speed) * k;
    if (m_speed < stillSpeed && !idleClip.empty()) {
        m_animator->Play(idleClip);
        m_animator->speed = 1;
        return;
    }
    m_animator->Play(moveClip);
    const float rate = referenceSpeed > 0 ? m_speed / referenceSpeed : 1.0f;
    // With the defaults, 3 m/s gives rate 1.5. The inner max keeps the upper bound from falling
    // below `minRate`, which std::clamp requires.
    m_animator->speed = std::clamp(rate, minRate, std::max(minRate, maxRate));
}

BW_COMPONENT(MotionAnimation, "MotionAnimation") {
    t.Setting("moveClip", &MotionAnimation::moveClip);
    t.Setting("idleClip", &MotionAnimation::idleClip);
    t.Setting("referenceSpeed", &MotionAnimation::referenceSpeed);
    t.Setting("stillSpeed", &MotionAnimation::stillSpeed);
    t.Setting("minRate", &MotionAnimation::minRate);
    t.Setting("maxRate", &MotionAnimation::maxRate);
    t.Setting("smoothing", &MotionAnimation::smoothing);
    t.Property("speed", &MotionAnimation::speed);
}

}  // namespace engine
