#pragma once
// Collision shapes attached to objects: the base Collider and its box, sphere and capsule forms (on Bullet).
//
// A collider joins the physics world in OnEnable and leaves it in OnDisable/OnDestroy. It is simulated by the
// Rigidbody on its object or a parent; without one it is static, or kinematic once its transform moves (the
// world notices the move at the next fixed step). Shape sizes are scaled by the transform's lossyScale.
// Settings are read and changed through accessors: a change at run time (trigger, centre, sizes) tells the
// physics world, which rebuilds that collider's shape at the next fixed step and looks at nothing else.
#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's own shape settings, unscaled: what each shape class keeps (the fields of the other shapes stay
// at their defaults), and what the physics world builds the Bullet shape from.
struct ShapeSettings {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    Vector3 size;          // box
    float radius = 0;      // sphere, capsule
    float height = 0;      // capsule
    int direction = 1;     // capsule

    bool operator==(const ShapeSettings& o) const {
        auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        return kind == o.kind && same(center, o.center) && same(size, o.size) && radius == o.radius &&
               height == o.height && direction == o.direction;
    }
};

class Collider : public Component {
public:
    ~Collider() override;

    // Which of the shape classes this is (fixed at construction).
    ShapeKind shapeKind() const { return m_shapeKind; }

    // A trigger reports OnTriggerEnter/Exit and never pushes anything.
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    // The shape's centre in the object's frame (unscaled).
    Vector3 center() const { return m_settings.center; }
    void SetCenter(Vector3 center);
    const ShapeSettings& shapeSettings() const { return m_settings; }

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
    explicit Collider(ShapeKind kind) : m_shapeKind(kind) { m_settings.kind = kind; }
    // Tells the physics world that a setting changed (it rebuilds the shape at the next step).
    void SettingsEdited();
    void LayerChanged() override { SettingsEdited(); }
    // Sets a setting and tells the world when the value differs.
    template <typename T>
    void Edit(T& setting, T value);

    ShapeSettings m_settings;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    ShapeKind m_shapeKind;
    bool m_isTrigger = false;

    // Set by PhysicsWorld while the collider is in it (switched off or not): the world and its entry there.
    PhysicsWorld* m_world = nullptr;
    int m_slot = -1;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ShapeKind::Box) { m_settings.size = {1, 1, 1}; }
    Vector3 size() const { return m_settings.size; }
    void SetSize(Vector3 size);
    Bounds bounds() const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ShapeKind::Sphere) { m_settings.radius = 0.5f; }
    float radius() const { return m_settings.radius; }
    void SetRadius(float radius);
    Bounds bounds() const override;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ShapeKind::Capsule) {
        m_settings.radius = 0.5f;
        m_settings.height = 2.0f;
    }
    float radius() const { return m_settings.radius; }
    void SetRadius(float radius);
    // End to end, caps included.
    float height() const { return m_settings.height; }
    void SetHeight(float height);
    // The axis: 0 x, 1 y, 2 z.
    int direction() const { return m_settings.direction; }
    void SetDirection(int direction);
    Bounds bounds() const override;
};

}  // namespace engine
