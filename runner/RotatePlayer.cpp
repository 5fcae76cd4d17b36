/*
 * Turns the drag held by InputManager into a target pose and eases the object's rotation towards
 * it.
 */
#include "runner/RotatePlayer.h"

#include "runner/GameManager.h"
#include "runner/InputManager.h"

namespace Skylane {

void RotatePlayer::RotateTouch_() {
    if (!GameManager::IsPlaying()) return;
    InputManager* input = InputManager::Instance();
    // The axes cross over: vertical drag drives the turn about x, sideways drag the roll about z.
    // Without an InputManager both are 0 and the target is level.
    const float x = input ? input->touchY : 0.0f, z = input ? input->touchX : 0.0f;
    const engine::Quaternion target = engine::Quaternion::Euler(x * -60.0f / 1.5f, 0, z * -60.0f);
    transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), target, engine::Time::deltaTime() * 10));
}

BW_COMPONENT(RotatePlayer, "RotatePlayer") { t.Method("RotateTouch_", &RotatePlayer::RotateTouch_); }

}  // namespace Skylane
