/*
 * Picks a clip and playback rate each frame from the state of the Dragon on this object or a
 * parent; it reads that state and never changes it.
 */
#include "platform/packages/creature/DragonAnimation.h"

#include <algorithm>

#include "platform/packages/creature/Dragon.h"
#include "platform/render/ModelAnimator.h"

namespace creature {

void DragonAnimation::OnUpdate() {
    // Both lookups repeat until they succeed, so the components may appear later.
    if (!m_dragon) m_dragon = GetComponentInParent<Dragon>();
    if (!m_animator) m_animator = GetComponent<engine::ModelAnimator>();
    if (!m_dragon || !m_animator) return;
    engine::ModelAnimator& a = *m_animator;
    if (!m_dragon->isAlive()) {
        // Rate 0 freezes the pose at the moment of death.
        a.speed = 0;
        return;
    }
    if (!m_dragon->isFlying()) {
        const bool airborne = !m_dragon->isGrounded();
        a.Play(airborne ? "fly" : "fold");
        a.speed = airborne ? jumpRate : 1.0f;
        return;
    }
    const float stick = m_dragon->joystick().y;
    if (m_dragon->isSprinting()) {
        a.Play("fly");
        a.speed = sprintRate;
    } else if (stick <= glideStick) {
        a.Play("glide");
        a.speed = 1;
    } else {
        a.Play("fly");
        // Scales from 1 at level stick to climbRate at full stick: a climbRate of 2 at half stick
        // gives 1.5.
        a.speed = 1 + (climbRate - 1) * std::max(stick, 0.0f);
    }
}

BW_COMPONENT(DragonAnimation, "DragonAnimation") {
    t.Setting("climbRate", &DragonAnimation::climbRate);
    t.Setting("sprintRate", &DragonAnimation::sprintRate);
    t.Setting("jumpRate", &DragonAnimation::jumpRate);
    t.Setting("glideStick", &DragonAnimation::glideStick);
}

}  // namespace creature
