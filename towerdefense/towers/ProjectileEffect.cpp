/*
 * Gives a fired projectile an effect object taken from the pool. The fired event leads to OnFired,
 * which places the effect and switches it on; OnUpdate then moves it with the followed transform,
 * and OnDisable hands it to its own timer or back to the pool. The references to the effect are
 * dropped at that point, so a reused projectile starts its next shot with a newly taken one.
 */
#include "towerdefense/towers/ProjectileEffect.h"

#include "core/pools/Poolable.h"
#include "towerdefense/projectiles/IProjectile.h"
#include "towerdefense/towers/PoolableEffect.h"
#include "towerdefense/towers/SelfDestroyTimer.h"

namespace TowerDefense::Towers {

void ProjectileEffect::OnCreate() {
    for (const auto& c : gameObject().components())
        if (auto* p = dynamic_cast<ActionGameFramework::Projectiles::IProjectile*>(c.get())) {
            m_Projectile = p;
            break;
        }
    if (m_Projectile) m_Projectile->fired.Subscribe(this, &ProjectileEffect::OnFired);
    if (!followTransform) followTransform = engine::Ref<engine::Transform>(&transform());
}

void ProjectileEffect::OnDestroy() {
    if (m_Projectile) m_Projectile->fired.Unsubscribe(this, &ProjectileEffect::OnFired);
}

void ProjectileEffect::OnFired() {
    if (!effectPrefab) return;
    engine::GameObject* effect = Core::Utilities::Poolable::TryGetPoolable(*effectPrefab);
    if (!effect) return;
    m_SpawnedEffect = engine::Ref<engine::GameObject>(effect);
    m_SpawnedEffectTransform = engine::Ref<engine::Transform>(&effect->transform());
    m_FollowsOwnTransform = followTransform.get() == &transform();
    effect->transform().SetParent(nullptr);
    if (followTransform) effect->transform().SetPositionAndRotation(followTransform->position(), followTransform->rotation());
    m_DestroyTimer = engine::Ref<SelfDestroyTimer>(effect->GetComponent<SelfDestroyTimer>());
    // Held still during flight; enabling it in OnDisable starts the countdown, so with a time of 5
    // the effect lasts 5 seconds after the shot ends, not after it is fired.
    if (m_DestroyTimer) m_DestroyTimer->SetEnabled(false);
    m_Resetter = engine::Ref<PoolableEffect>(effect->GetComponent<PoolableEffect>());
    // Switched on only after the move above, so trails begin at the followed transform and not
    // where the effect last was.
    if (m_Resetter) m_Resetter->TurnOnAllSystems();
}

void ProjectileEffect::OnUpdate() {
    // Followed every frame by every shot in flight: the effect's transform is held directly, and the shot's own
    // transform (the usual one to follow) is read without a look-up.
    engine::Transform* effect = m_SpawnedEffectTransform.get();
    if (!effect) return;
    if (m_FollowsOwnTransform) effect->SetPosition(transform().position());
    else if (engine::Transform* follow = followTransform.get()) effect->SetPosition(follow->position());
}

void ProjectileEffect::OnDisable() {
    if (m_SpawnedEffect) {
        if (m_DestroyTimer) {
            m_DestroyTimer->SetEnabled(true);
            if (m_Resetter) m_Resetter->StopAll();
        } else {
            Core::Utilities::Poolable::TryPool(*m_SpawnedEffect);
        }
    }
    // Let go here, since the pooled effect may soon serve another shot and OnUpdate must not move
    // it.
    m_SpawnedEffect.Reset();
    m_SpawnedEffectTransform.Reset();
    m_DestroyTimer.Reset();
}

BW_COMPONENT(ProjectileEffect, "ProjectileEffect") {
    t.Setting("effectPrefab", &ProjectileEffect::effectPrefab);
    t.Setting("followTransform", &ProjectileEffect::followTransform);
}

}  // namespace TowerDefense::Towers
