#pragma once
// The runner's camera: follows the dragon from behind at followOffset (sideways by followX of the dragon's x),
// widens its view so that fitWidth world units fit across the screen at the dragon (portrait screens), and
// shakes on a crash: ShakeCamera moves it to random points within shakeAmount of where it was, for
// shakeDuration / decreaseFactor seconds, then puts it back. It does not follow while shaking.
#include "platform/engine/Engine.h"
#include "runner/FirstInstance.h"

namespace Skylane {

class CameraController : public FirstInstance<CameraController> {
public:
    float shakeDuration = 0.1f;
    float shakeAmount = 0.2f;
    float decreaseFactor = 0.3f;
    engine::Vector3 originalPos;
    float currentShakeDuration = 0;

    bool follow = true;
    engine::Vector3 followOffset{0, 0.8f, -6};
    float followX = 0.3f;
    float fitWidth = 0;  // 0: keep the camera's field of view

    void ShakeCamera();
    engine::Routine Shake();
    bool shaking() const { return m_Shaking; }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    bool m_Shaking = false;
    float m_BaseFieldOfView = 60;
};

}  // namespace Skylane
