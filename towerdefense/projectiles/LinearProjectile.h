#pragma once
// A projectile that flies straight at its fire velocity, speeding up along its forward axis by `acceleration`.
// HomingLinearProjectile turns towards its target every frame (optionally leading it) and keeps its speed;
// WobblingHomingProjectile wobbles first, then turns onto its target, then homes.
#include "platform/physics/Rigidbody.h"
#include "towerdefense/health/LifeRef.h"
#include "towerdefense/health/Targetable.h"
#include "towerdefense/projectiles/IProjectile.h"

namespace ActionGameFramework::Projectiles {

class LinearProjectile : public engine::Component, public IProjectile {
public:
    float acceleration = 0;
    float startSpeed = 0;

    bool isFired() const { return m_Fired; }
    // Fired during this frame: its flight (steering, speeding up) starts with the next frame's update, whether
    // its update comes before or after the launcher's in this one.
    bool firedThisFrame() const { return m_Fired && m_FiredFrame == engine::Time::frameCount(); }

    void FireAtPoint(engine::Vector3 startPoint, engine::Vector3 targetPoint) override;
    void FireInDirection(engine::Vector3 startPoint, engine::Vector3 fireVector) override;
    void FireAtVelocity(engine::Vector3 startPoint, engine::Vector3 fireVelocity) override;

    void OnCreate() override;
    void OnUpdate() override;

protected:
    virtual void Fire(engine::Vector3 firingVector);
    void Accelerate();
    void MoveTo(engine::Vector3 startPoint);

    bool m_Fired = false;
    std::uint64_t m_FiredFrame = 0;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
};

class HomingLinearProjectile : public LinearProjectile {
public:
    int leadingPrecision = 2;
    bool leadTarget = false;

    void SetHomingTarget(Core::Health::Targetable* target);
    Core::Health::Targetable* homingTarget() const { return m_HomingTarget.get(); }
    engine::Vector3 GetHeading() const;

    void OnCreate() override;
    void OnUpdate() override;
    // Samples the target's velocity; runs only for a shot that leads (leadTarget as it was at creation or at
    // the last fire).
    void OnFixedUpdate() override;

protected:
    void Fire(engine::Vector3 firingVector) override;
    void LeadOnlyWhenAsked();
    // Turns onto the heading and keeps the current speed.
    void HomeIn(engine::Rigidbody& body, const Core::Health::Targetable& target);
    // The unit direction to fly at the target at `speed` (led when leadTarget).
    engine::Vector3 HeadingTo(const Core::Health::Targetable& target, float speed) const;
    float CurrentSpeed() const;

    // Absent from the moment the target is removed: the shot then flies straight on.
    Core::Health::LifeRef<Core::Health::Targetable> m_HomingTarget;
    engine::Vector3 m_TargetVelocity;
};

class WobblingHomingProjectile : public HomingLinearProjectile {
public:
    enum class State : std::int32_t { Wobbling = 0, Turning = 1, Targeting = 2 };

    engine::Vector2 wobbleTimeRange{1, 2};
    float wobbleDirectionChangeSpeed = 4;
    float wobbleMagnitude = 7;
    float turningTime = 0.5f;

    State state() const { return m_State; }
    void OnUpdate() override;

protected:
    void Fire(engine::Vector3 firingVector) override;
    engine::Vector3 DrawWobble() const;

    State m_State = State::Wobbling;
    float m_CurrentWobbleTime = 0;
    float m_WobbleDuration = 0;
    float m_CurrentTurnTime = 0;
    float m_WobbleChangeTime = 0;
    engine::Vector3 m_WobbleVector;
    engine::Vector3 m_TargetWobbleVector;
};

}  // namespace ActionGameFramework::Projectiles
