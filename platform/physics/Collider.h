#pragma once
// Collision shapes attached to objects: the base Collider and its box, sphere and capsule forms (on Bullet).
//
// A collider joins the physics world in OnEnable and leaves it in OnDisable/OnDestroy. It is simulated by the
// Rigidbody on its object or a parent; without one it is static, or kinematic once its transform moves (the
// world notices the move at the next fixed step). Shape sizes are scaled by the transform's lossyScale.
// Settings changed at run time (isTrigger, sizes) take effect at the next fixed step.
#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

enum class ShapeKind { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ~Collider() override;

    // Which of the shape classes this is (fixed at construction).
    ShapeKind shapeKind() const { return m_shapeKind; }

    // A trigger reports OnTriggerEnter/Exit and never pushes anything.
    bool isTrigger = false;

    // The world-space axis-aligned box around the shape.
    virtual Bounds bounds() const = 0;
    // The Rigidbody that moves this collider (on this object or a parent), or nullptr.
    Rigidbody* attachedRigidbody() const;
    // The point of the shape nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ShapeKind kind) : m_shapeKind(kind) {}

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    ShapeKind m_shapeKind;

    // Set by PhysicsWorld while the collider is in it (switched off or not): the world and its entry there.
    PhysicsWorld* m_world = nullptr;
    int m_slot = -1;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ShapeKind::Box) {}
    Vector3 center;
    Vector3 size = {1, 1, 1};
    Bounds bounds() const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ShapeKind::Sphere) {}
    Vector3 center;
    float radius = 0.5f;
    Bounds bounds() const override;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ShapeKind::Capsule) {}
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis: 0 x, 1 y, 2 z
    Bounds bounds() const override;
};

}  // namespace engine
