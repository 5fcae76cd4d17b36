#pragma once
// A shell lobbed under the world's gravity at a launch speed or a launch angle (the other is computed at each
// fire); it points along its arc and, for collisionIgnoreTime after IgnoreCollision, passes through the given
// colliders (the ground and walls around its muzzle).
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "towerdefense/projectiles/Ballistics.h"
#include "towerdefense/projectiles/IProjectile.h"

namespace ActionGameFramework::Projectiles {

class BallisticProjectile : public engine::Component, public IProjectile {
public:
    BallisticArcHeight arcPreference = BallisticArcHeight::UseHigh;
    BallisticFireMode fireMode = BallisticFireMode::UseLaunchSpeed;
    float firingAngle = 45;
    float startSpeed = 10;
    float collisionIgnoreTime = 0.35f;

    bool isFired() const { return m_Fired; }
    bool isIgnoringCollisions() const { return m_IgnoringCollsions; }

    void FireAtPoint(engine::Vector3 startPoint, engine::Vector3 targetPoint) override;
    void FireInDirection(engine::Vector3 startPoint, engine::Vector3 fireVector) override;
    void FireAtVelocity(engine::Vector3 startPoint, engine::Vector3 fireVelocity) override;
    void IgnoreCollision(const std::vector<engine::Ref<engine::Collider>>& collidersToIgnore);

    void OnCreate() override;
    void OnUpdate() override;

protected:
    virtual void Fire(engine::Vector3 firingVector);
    void MoveTo(engine::Vector3 startPoint);

    bool m_Fired = false;
    bool m_IgnoringCollsions = false;
    float m_CollisionIgnoreCount = 0;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    std::vector<engine::Ref<engine::Collider>> m_Colliders;
    std::vector<engine::Ref<engine::Collider>> m_CollidersIgnoring;
};

}  // namespace ActionGameFramework::Projectiles
