#pragma once
// A health bar over a damageable: the bar's width follows the normalised health, the background fills the
// rest; hidden at full health unless showWhenFull; while shown, turned to face the camera every frame (a hidden
// bar is off the late-update walk: a walking crowd at full health costs nothing here).
#include "platform/engine/Engine.h"
#include "towerdefense/health/DamageableBehaviour.h"

namespace engine {
class Camera;
}

namespace Core::Health {

class HealthVisualizer : public engine::Component {
public:
    engine::Ref<DamageableBehaviour> damageableBehaviour;  // found in the parents when created, unless set
    engine::Ref<engine::Transform> healthBar;
    engine::Ref<engine::Transform> backgroundBar;
    bool showWhenFull = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    // Applies a normalised health value to the bars.
    void UpdateHealth(float normalizedHealth);

private:
    void OnHealthChanged(HealthChangeInfo info);
    void SetVisible(bool visible);
    void FaceCamera();

    engine::Ref<engine::Camera> m_CameraToFace;
    bool m_Shown = true;
};

}  // namespace Core::Health
