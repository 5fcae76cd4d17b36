#pragma once
// A health bar over a damageable: the bar's width follows the normalised health, the background fills the
// rest; hidden at full health unless showWhenFull; turned to face the camera every frame.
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

    engine::Ref<engine::Camera> m_CameraToFace;
};

}  // namespace Core::Health
