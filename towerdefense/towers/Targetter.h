#pragma once
// A trigger volume that tracks the valid targets inside it, keeps the nearest one as its target until it leaves
// or is removed, and turns a turret towards it (or lets the turret wander while idle).
//
// Contract: enter and exit come from the physics engine's trigger reports for colliders whose object carries a
// Targetable; a target that is removed (killed, pooled) is dropped through its `removed` event, since a
// deactivated collider reports no exit. A search runs when the search timer has run out and no target is held.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "towerdefense/health/Targetable.h"

namespace TowerDefense::Towers {

class Targetter : public engine::Component {
public:
    engine::Event<Core::Health::Targetable*> targetEntersRange;
    engine::Event<Core::Health::Targetable*> targetExitsRange;
    engine::Event<Core::Health::Targetable*> acquiredTarget;
    engine::Event<> lostTarget;

    engine::Ref<engine::Transform> turret;
    engine::Vector2 turretXRotationRange{0, 359};
    bool onlyYTurretRotation = false;
    float searchRate = 0;
    float idleRotationSpeed = 39;
    float idleCorrectionTime = 2;
    float idleWaitTime = 2;
    engine::Ref<engine::Collider> attachedCollider;

    // Set by the attack affector; none accepts every Targetable.
    const Core::Health::IAlignmentProvider* alignment = nullptr;

    float effectRadius() const;
    Core::Health::Targetable* GetTarget() const { return m_CurrrentTargetable.get(); }
    const std::vector<engine::Ref<Core::Health::Targetable>>& GetAllTargets() const { return m_TargetsInRange; }
    int targetsInRange() const { return static_cast<int>(m_TargetsInRange.size()); }
    bool hasTarget() const { return static_cast<bool>(m_CurrrentTargetable); }

    virtual bool IsTargetableValid(const Core::Health::Targetable* targetable) const;
    void ResetTargetter();

    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnStart() override;
    void OnUpdate() override;

protected:
    virtual Core::Health::Targetable* GetNearestTargetable();
    virtual void AimTurret();
    void OnTargetRemoved(Core::Health::DamageableBehaviour* target);

    std::vector<engine::Ref<Core::Health::Targetable>> m_TargetsInRange;
    float m_SearchTimer = 0;
    float m_WaitTimer = 0;
    float m_XRotationCorrectionTime = 0;
    float m_CurrentRotationSpeed = 0;
    engine::Ref<Core::Health::Targetable> m_CurrrentTargetable;
    bool m_HadTarget = false;
};

}  // namespace TowerDefense::Towers
