/*
 * Places the camera each late update relative to the player and adjusts its view angle to the
 * screen's shape. The shake runs as a routine across frames and shares m_Shaking with
 * OnLateUpdate, which leaves the position alone while it is set.
 */
#include "runner/CameraController.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "runner/PlayerController.h"

namespace Skylane {

void CameraController::OnCreate() { TakeInstance(); }

void CameraController::OnStart() {
    // Remembered as the lower limit for fitWidth, which overwrites the camera's own field of view.
    if (auto* camera = GetComponent<engine::Camera>()) m_BaseFieldOfView = camera->fieldOfView;
}

void CameraController::ShakeCamera() { StartRoutine(Shake()); }

engine::Routine CameraController::Shake() {
    originalPos = transform().position();
    currentShakeDuration = shakeDuration;
    m_Shaking = true;
    while (currentShakeDuration > 0) {
        // Each offset starts from originalPos, not the last shaken point, so the camera cannot
        // drift away.
        transform().SetPosition(originalPos + engine::Random::insideUnitSphere() * shakeAmount);
        // decreaseFactor must be positive for the loop to end. The defaults last about 0.1 / 0.3 =
        // 0.33 seconds.
        currentShakeDuration -= engine::Time::deltaTime() * decreaseFactor;
        co_await engine::NextFrame();
    }
    transform().SetPosition(originalPos);
    m_Shaking = false;
}

void CameraController::OnLateUpdate() {
    if (fitWidth > 0 && followOffset.z < 0)
        if (auto* camera = GetComponent<engine::Camera>(); camera && !camera->orthographic) {
            // The vertical angle that shows fitWidth across at the dragon's distance, never narrower than set.
            const float halfWidth = fitWidth * 0.5f, distance = -followOffset.z;
            // With fitWidth 6, distance 6 and aspect 0.5 this is 2 * atan(3 / 3) = 90 degrees; at
            // aspect 2 it is about 28, so a base of 60 wins.
            const float vertical = 2 * std::atan(halfWidth / (distance * camera->aspect())) * engine::Mathf::Rad2Deg;
            camera->fieldOfView = std::fmax(m_BaseFieldOfView, vertical);
        }
    // Comes after the view fitting, which therefore continues during a shake.
    if (!follow || m_Shaking) return;
    PlayerController* player = PlayerController::Instance();
    if (!player) return;
    const engine::Vector3 p = player->transform().position();
    // Height ignores the player's y, so the camera does not rise with it.
    transform().SetPosition(engine::Vector3{p.x * followX + followOffset.x, followOffset.y, p.z + followOffset.z});
}

BW_COMPONENT(CameraController, "CameraController") {
    t.Setting("shakeDuration", &CameraController::shakeDuration);
    t.Setting("shakeAmount", &CameraController::shakeAmount);
    t.Setting("decreaseFactor", &CameraController::decreaseFactor);
    t.Setting("originalPos", &CameraController::originalPos);
    t.Setting("currentShakeDuration", &CameraController::currentShakeDuration);
    t.Setting("follow", &CameraController::follow);
    t.Setting("followOffset", &CameraController::followOffset);
    t.Setting("followX", &CameraController::followX);
    t.Setting("fitWidth", &CameraController::fitWidth);
    t.Property("shaking", &CameraController::shaking);
    t.Method("ShakeCamera", &CameraController::ShakeCamera);
}

}  // namespace Skylane
