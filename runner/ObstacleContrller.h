#pragma once
// Settings of one enemy template that vary each enemy's look: a random start rotation, a random scale (with
// probability scaleFrequency), a spin (with probability rotationFrequency, about dirRotation at a random speed),
// and isCenter, which moves it to the middle of the tunnel 0.05 s after it appears.
//
// Enemies are pooled, so the set-up runs each time one is taken (OnEnable), starting from the template's own
// rotation and scale; a spin keeps turning the enemy every frame.
#include "platform/engine/Engine.h"

namespace Skylane {

class ObstacleContrller : public engine::Component {
public:
    bool isCenter = false;
    float scaleFrequency = 0;
    engine::Vector3 minScale{1, 1, 1}, maxScale{2, 2, 2};
    bool randomRotationAtStart = false;
    engine::Vector3 minRotation, maxRotation;  // Euler degrees per axis
    float rotationFrequency = 0;
    engine::Vector3 dirRotation;  // degrees per second per unit of speed, per axis
    float minSpeedRotation = 3, maxSpeedRotaion = 6;
    float currentSpeedRotation = 0;
    bool isRotate = false;

    // Waits 0.05 s, then (isCenter) puts the enemy at x 0, half the tunnel height above its floor plane.
    engine::Routine CR_SetPosition();

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    engine::Quaternion m_BaseRotation;
    engine::Vector3 m_BaseScale{1, 1, 1};
};

}  // namespace Skylane
