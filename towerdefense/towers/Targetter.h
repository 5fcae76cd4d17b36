#pragma once
// A trigger volume that tracks the valid targets inside it, keeps the nearest one as its target until it leaves
// or is removed, and turns a turret towards it (or lets the turret wander while idle).
//
// Contract: enter and exit come from the physics engine's trigger reports for colliders whose object carries a
// Targetable. A target that is removed (killed, pooled, sold) reports no exit, since its collider is switched off:
// the list holds each target's life (LifeRef), so GetTarget() and GetAllTargets() read a removed target as absent
// at once, and the next update drops it (raising lostTarget when it was the current target) without the
// targetter ever subscribing to a target. A search runs when the search timer has run out and no target is held.
// Its list has room for every target the level's pools hold, so enemies walking in allocate nothing.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ReservesStorage.h"
#include "platform/physics/Collider.h"
#include "towerdefense/health/LifeRef.h"
#include "towerdefense/health/Targetable.h"

namespace TowerDefense::Towers {

class Targetter : public engine::Component, public engine::ReservesStorage {
public:
    Targetter();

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
    using TargetList = std::vector<Core::Health::LifeRef<Core::Health::Targetable>>;

    Core::Health::Targetable* GetTarget() const { return m_CurrrentTargetable.get(); }
    // Removed targets read as absent here until the next update drops them.
    const TargetList& GetAllTargets() const { return m_TargetsInRange; }
    int targetsInRange() const { return static_cast<int>(m_TargetsInRange.size()); }
    bool hasTarget() const { return static_cast<bool>(m_CurrrentTargetable); }

    virtual bool IsTargetableValid(const Core::Health::Targetable* targetable) const;
    // Forgets every target and every listener of its four events, and turns the turret back.
    void ResetTargetter();
    // Forgets every target and turns the turret back; listeners stay.
    void ForgetTargets();

    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCreate() override;
    // Room in the list for every targetable copy in the level's pools (at least a crowd's).
    void ReserveStorage() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

protected:
    virtual Core::Health::Targetable* GetNearestTargetable();
    virtual void AimTurret();
    // What a target's removal does: forget it, and lose it when it is the current target.
    void OnTargetRemoved(Core::Health::DamageableBehaviour* target);
    // Drops every target whose life has ended, losing the current target when it is one of them.
    void DropRemovedTargets();
    void ForgetCurrentTarget();

    TargetList m_TargetsInRange;
    float m_SearchTimer = 0;
    float m_WaitTimer = 0;
    float m_XRotationCorrectionTime = 0;
    float m_CurrentRotationSpeed = 0;
    Core::Health::LifeRef<Core::Health::Targetable> m_CurrrentTargetable;
    bool m_HadTarget = false;
    // The idle turret's Euler angles (world), read from it when it starts to idle and kept while it idles.
    engine::Vector3 m_IdleAngles;
    bool m_IdleAnglesKnown = false;
};

}  // namespace TowerDefense::Towers
