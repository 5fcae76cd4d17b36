#pragma once
// A body moved by the physics simulation (or by code when kinematic); it carries the colliders of its object.
//
// Sync rules: before each fixed step a moved transform is pushed into the body (a teleport); after the step a
// dynamic body writes its position and rotation back to the transform. Velocity and forces act at the next step.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass * distance / time^2, applied over the step
    Acceleration,    // distance / time^2, applied over the step, mass ignored
    Impulse,         // mass * distance / time, applied at once
    VelocityChange,  // distance / time, applied at once, mass ignored
};

// Bit flags: combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// How a moving dynamic body meets what lies in its way.
enum class CollisionDetectionMode {
    Discrete,    // tested where each step leaves it: cheap; a small fast body may pass through a thin wall
    Continuous,  // swept along each step's motion as well, so it stops at the first thing it meets
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;   // moved only by code (MovePosition / transform), pushes dynamic bodies
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Continuous for small fast bodies (shells) that must not tunnel; kinematic bodies never sweep.
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);

    // The body's placement (equal to the transform's after every step).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Moves to `p` / turns to `q` at the next step; a kinematic body moved so pushes dynamic ones it meets.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    // The transform placement at the last sync; a difference means code moved the object.
    Vector3 m_syncedPosition;
    Quaternion m_syncedRotation;
    std::uint32_t m_syncedVersion = 0;  // the transform's worldPoseVersion at the last sync
    Vector3 m_velocity;          // kept while the body is not in the world
    Vector3 m_angularVelocity;
    Vector3 m_pendingForce;      // Force/Acceleration accumulated until the next step (as acceleration*mass)
    Vector3 m_pendingTorque;
    bool m_hasMoveTarget = false;
    Vector3 m_movePosition;
    bool m_hasMoveRotation = false;
    Quaternion m_moveRotation;
    PhysicsWorld* m_world = nullptr;  // set while in the world, switched off or not
    int m_slot = -1;                  // its entry there
    btRigidBody* m_body = nullptr;    // the Bullet body of this object's colliders while in the world and on
};

}  // namespace engine
