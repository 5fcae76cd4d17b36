#include "towerdefense/health/HealthVisualizer.h"

#include "platform/render/Camera.h"

namespace Core::Health {

void HealthVisualizer::OnCreate() {
    if (!damageableBehaviour) damageableBehaviour = engine::Ref<DamageableBehaviour>(GetComponentInParent<DamageableBehaviour>());
    if (damageableBehaviour)
        damageableBehaviour->configuration.healthChanged.Subscribe(this, &HealthVisualizer::OnHealthChanged);
}

void HealthVisualizer::OnEnable() {
    if (damageableBehaviour) UpdateHealth(damageableBehaviour->configuration.normalisedHealth());
}

void HealthVisualizer::OnDestroy() {
    if (damageableBehaviour)
        damageableBehaviour->configuration.healthChanged.Unsubscribe(this, &HealthVisualizer::OnHealthChanged);
}

void HealthVisualizer::OnHealthChanged(HealthChangeInfo info) {
    if (info.damageable) UpdateHealth(info.damageable->normalisedHealth());
}

void HealthVisualizer::UpdateHealth(float normalizedHealth) {
    const float h = engine::Mathf::Clamp01(normalizedHealth);
    if (healthBar) healthBar->SetLocalScale({h, 1, 1});
    if (backgroundBar) backgroundBar->SetLocalScale({1 - h, 1, 1});
    SetVisible(normalizedHealth < 1 || showWhenFull);
}

void HealthVisualizer::SetVisible(bool visible) {
    const bool appears = visible && !m_Shown;
    m_Shown = visible;
    // A hidden bar has nothing to turn: it leaves the late walk until it shows again.
    SetHookActive(engine::k_HookLateUpdate, visible);
    if (healthBar && healthBar->gameObject().activeSelf() != visible) healthBar->gameObject().SetActive(visible);
    if (backgroundBar && backgroundBar->gameObject().activeSelf() != visible) backgroundBar->gameObject().SetActive(visible);
    // Shown after this frame's late update (a hit late in the frame): faced now, not a frame late.
    if (appears) FaceCamera();
}

namespace {
// The main camera, looked for at most once a frame however many bars there are (finding it walks the scene).
engine::Camera* HealthBarCamera() {
    static engine::Ref<engine::Camera> s_Camera;
    static std::uint64_t s_LookedUpAt = ~std::uint64_t{0};
    const std::uint64_t frame = engine::Time::frameCount();
    if (!s_Camera && s_LookedUpAt != frame) {
        s_Camera = engine::Ref<engine::Camera>(engine::Camera::main());
        s_LookedUpAt = frame;
    }
    return s_Camera.get();
}
}  // namespace

void HealthVisualizer::FaceCamera() {
    if (!m_CameraToFace) m_CameraToFace = engine::Ref<engine::Camera>(HealthBarCamera());
    if (!m_CameraToFace) return;
    transform().SetRotation(m_CameraToFace->transform().rotation());
}

void HealthVisualizer::OnLateUpdate() {
    if (m_Shown) FaceCamera();
}

BW_COMPONENT(HealthVisualizer, "HealthVisualizer") {
    t.Setting("damageableBehaviour", &HealthVisualizer::damageableBehaviour);
    t.Setting("healthBar", &HealthVisualizer::healthBar);
    t.Setting("backgroundBar", &HealthVisualizer::backgroundBar);
    t.Setting("showWhenFull", &HealthVisualizer::showWhenFull);
}

}  // namespace Core::Health
