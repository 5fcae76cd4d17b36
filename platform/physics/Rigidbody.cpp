/*
 * Puts one Bullet body behind a component. Getters read the live body while m_body is set, and
 * fall back to the stored velocities or the transform otherwise. Setting a velocity takes hold at
 * once, while continuous forces, torques and move targets are only stored here for the next step.
 * OnEnable enters the PhysicsWorld, OnDisable switches the body off but keeps m_world, and
 * OnDestroy or the destructor takes it out.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

using bullet::FromBt;
using bullet::ToBt;

// Zeroes the frozen axes of a velocity (Bullet's axis factors scale forces only, not a velocity set directly).
Vector3 Unfrozen(Vector3 v, RigidbodyConstraints c, RigidbodyConstraints fx, RigidbodyConstraints fy,
                 RigidbodyConstraints fz) {
    // An axis is tested against its own flag, so (3, 4, 5) with only the Y flag set gives (3, 0,
    // 5).
    return {HasConstraint(c, fx) ? 0 : v.x, HasConstraint(c, fy) ? 0 : v.y, HasConstraint(c, fz) ? 0 : v.z};
}
}  // namespace

Rigidbody::~Rigidbody() {
    // Covers a body still registered at this point; the world must not keep a pointer to a dead
    // component.
    if (m_world) m_world->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const { return m_body ? FromBt(m_body->getLinearVelocity()) : m_velocity; }

void Rigidbody::SetVelocity(Vector3 v) {
    v = Unfrozen(v, constraints, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                 RigidbodyConstraints::FreezePositionZ);
    // Stored even when a body exists, and already filtered: a constraint set later does not change
    // a velocity stored earlier.
    m_velocity = v;
    if (m_body) {
        m_body->setLinearVelocity(ToBt(v));
        // Bullet does not wake a sleeping body when its velocity is set, so without this call it
        // would stay where it is.
        m_body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return m_body ? FromBt(m_body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    w = Unfrozen(w, constraints, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                 RigidbodyConstraints::FreezeRotationZ);
    m_angularVelocity = w;
    if (m_body) {
        m_body->setAngularVelocity(ToBt(w));
        m_body->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    return m_body ? FromBt(m_body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (!m_body) return transform().rotation();
    // Bullet keeps the rotation as a matrix and rebuilds the quaternion from it, so the result may
    // be the negated form of the one set; both mean the same turn.
    btQuaternion q = m_body->getWorldTransform().getRotation();
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}

// Setting the placement teleports the body and its transform together (a turn alone keeps the body where it is).
void Rigidbody::SetPosition(Vector3 p) {
    // The transform goes first: TeleportBody is handed no position, only this component.
    transform().SetPosition(p);
    if (m_world) m_world->TeleportBody(*this);
}

void Rigidbody::SetRotation(Quaternion q) {
    transform().SetRotation(q);
    if (m_world) m_world->TurnBody(*this);
}

void Rigidbody::MovePosition(Vector3 p) {
    // Only records the target. A second call before the next step replaces the first, so the last
    // one wins.
    m_hasMoveTarget = true;
    m_movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    m_hasMoveRotation = true;
    // Normalized because only a unit quaternion is a pure rotation; callers may pass an unscaled
    // one.
    m_moveRotation = q.normalized();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The mass check guards settings only, and code can write the field directly; a mass of 0 or
    // less counts as 1 here, so the division below stays finite.
    float m = mass > 0 ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force: m_pendingForce += force; break;
        // Queued as a force, hence the factor m. With mass 2 and an input of 10, Acceleration
        // queues 20 and Force queues 10, while Impulse adds 5 to the velocity and VelocityChange
        // adds 10.
        case ForceMode::Acceleration: m_pendingForce += force * m; break;
        // Starts from velocity() to add to the body's present motion, and goes through SetVelocity
        // so that frozen axes stay at 0.
        case ForceMode::Impulse: SetVelocity(velocity() + force / m); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
    }
    // Needed for the two queued modes, which do not touch the body: a sleeping one would otherwise
    // not respond to the force.
    if (m_body) m_body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
        // Torque is not scaled by mass or inertia here, so the modes differ only in timing: these
        // two accumulate, the other two add straight to the angular velocity.
        case ForceMode::Acceleration: m_pendingTorque += torque; break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + torque); break;
    }
    if (m_body) m_body->activate(true);
}

// Without a body the answer is false, so a switched-off Rigidbody does not count as sleeping.
bool Rigidbody::IsSleeping() const { return m_body && !m_body->isActive(); }

void Rigidbody::WakeUp() {
    if (m_body) m_body->activate(true);
}

void Rigidbody::Sleep() {
    if (m_body && !isKinematic) {
        // Velocities are cleared first so that the body does not resume its old motion when
        // something wakes it. The stored m_velocity is left as it was.
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
        m_body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::OnEnable() {
    if (m_world) {
        m_world->AddBody(*this);  // back from being switched off
        return;
    }
    // If the current World has no PhysicsWorld, the component stays outside: m_body remains null
    // and the getters use their fallbacks.
    if (auto* physics = World::Current().System<PhysicsWorld>()) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Unlike OnDestroy this does not remove the entry, which is what lets OnEnable take its first
    // branch later.
    if (m_world) m_world->DisableBody(*this);
}

void Rigidbody::OnDestroy() {
    if (m_world) m_world->RemoveBody(*this);
}

BW_ENUM(ForceMode, "ForceMode",
        {{"Force", ForceMode::Force},
         {"Acceleration", ForceMode::Acceleration},
         {"Impulse", ForceMode::Impulse},
         {"VelocityChange", ForceMode::VelocityChange}});

BW_ENUM(CollisionDetectionMode, "CollisionDetectionMode",
        {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});

// The combined masks have names of their own next to the single axes.
BW_FLAGS(RigidbodyConstraints, "RigidbodyConstraints",
        {{"None", RigidbodyConstraints::None},
         {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
         {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
         {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
         {"FreezePosition", RigidbodyConstraints::FreezePosition},
         {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
         {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
         {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
         {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
         {"FreezeAll", RigidbodyConstraints::FreezeAll}});

BW_COMPONENT(Rigidbody, "Rigidbody") {
    t.Setting("mass", &Rigidbody::mass, checks::Positive);
    t.Setting("drag", &Rigidbody::drag, checks::NonNegative);
    t.Setting("angularDrag", &Rigidbody::angularDrag, checks::NonNegative);
    // A body whose object has no extent on an axis has no shape for the simulation (its positions turn NaN).
    t.Check([](const Rigidbody& body) {
        Vector3 s = body.transform().lossyScale();
        // Only an exact 0 is refused: (1, 0, 1) throws, while a negative scale passes this check.
        if (s.x == 0 || s.y == 0 || s.z == 0) throw SettingError("transform.scale must not be 0 on any axis of a Rigidbody's object");
    });
    t.Setting("useGravity", &Rigidbody::useGravity);
    t.Setting("isKinematic", &Rigidbody::isKinematic);
    t.Setting("constraints", &Rigidbody::constraints);
    t.Setting("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    // Registered with the getter alone, so these four are given no setter here.
    t.Property("velocity", &Rigidbody::velocity);
    t.Property("angularVelocity", &Rigidbody::angularVelocity);
    t.Property("position", &Rigidbody::position);
}

}  // namespace engine
