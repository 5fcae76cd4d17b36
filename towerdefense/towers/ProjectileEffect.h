#pragma once
// A trailing effect that follows a projectile from the moment it is fired and outlives it: when the projectile
// goes back to its pool the effect fades out on its own timer (or is returned at once without one).
#include "platform/engine/Engine.h"

namespace ActionGameFramework::Projectiles {
class IProjectile;
}

namespace TowerDefense::Towers {

class PoolableEffect;
class SelfDestroyTimer;

class ProjectileEffect : public engine::Component {
public:
    engine::Ref<engine::GameObject> effectPrefab;
    engine::Ref<engine::Transform> followTransform;  // the object's own transform when unset

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnDisable() override;

protected:
    void OnFired();

    engine::Ref<engine::GameObject> m_SpawnedEffect;
    engine::Ref<engine::Transform> m_SpawnedEffectTransform;  // m_SpawnedEffect's
    bool m_FollowsOwnTransform = true;  // followTransform was this object's at the fire (as it is unless set)
    engine::Ref<SelfDestroyTimer> m_DestroyTimer;
    engine::Ref<PoolableEffect> m_Resetter;
    ActionGameFramework::Projectiles::IProjectile* m_Projectile = nullptr;
};

}  // namespace TowerDefense::Towers
