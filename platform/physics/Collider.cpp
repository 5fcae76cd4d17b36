#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 Axis(int axis) { return axis == 0 ? Vector3::right() : (axis == 2 ? Vector3::forward() : Vector3::up()); }

// Half extents of the world box around a rotated box of half extents `h`.
Vector3 RotatedExtents(Quaternion r, Vector3 h) {
    Vector3 ax = r * Vector3{h.x, 0, 0}, ay = r * Vector3{0, h.y, 0}, az = r * Vector3{0, 0, h.z};
    return Abs(ax) + Abs(ay) + Abs(az);
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    if (len2 <= 0) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

}  // namespace

ScaledShape DescribeShape(const Collider& collider, Vector3 scale) {
    ScaledShape s;
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        s.kind = ShapeKind::Box;
        s.offset = Vector3::Scale(box->center, scale);
        s.halfExtents = Abs(Vector3::Scale(box->size, scale)) * 0.5f;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        s.kind = ShapeKind::Sphere;
        s.offset = Vector3::Scale(sphere->center, scale);
        s.radius = std::fabs(sphere->radius) * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        s.kind = ShapeKind::Capsule;
        s.axis = std::clamp(capsule->direction, 0, 2);
        s.offset = Vector3::Scale(capsule->center, scale);
        float along = std::fabs(scale[s.axis]);
        float across = MaxAbs(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
        s.radius = std::fabs(capsule->radius) * across;
        s.halfSegment = std::max(0.0f, std::fabs(capsule->height) * along * 0.5f - s.radius);
    } else {
        throw EngineError("unknown collider shape");
    }
    return s;
}

Bounds ShapeBounds(const ScaledShape& s, Vector3 center, Quaternion rotation) {
    Bounds b;
    b.center = center;
    switch (s.kind) {
        case ShapeKind::Box: b.extents = RotatedExtents(rotation, s.halfExtents); break;
        case ShapeKind::Sphere: b.extents = Vector3::one() * s.radius; break;
        case ShapeKind::Capsule:
            b.extents = Abs(rotation * Axis(s.axis) * s.halfSegment) + Vector3::one() * s.radius;
            break;
    }
    return b;
}

Vector3 ShapeClosestPoint(const ScaledShape& s, Vector3 center, Quaternion rotation, Vector3 point) {
    switch (s.kind) {
        case ShapeKind::Box: {
            Vector3 local = Quaternion::Inverse(rotation) * (point - center);
            Vector3 h = s.halfExtents;
            Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                            std::clamp(local.z, -h.z, h.z)};
            return center + rotation * clamped;
        }
        case ShapeKind::Sphere: {
            Vector3 d = point - center;
            float len = d.magnitude();
            return len <= s.radius ? point : center + d * (s.radius / len);
        }
        case ShapeKind::Capsule: {
            Vector3 axis = rotation * Axis(s.axis) * s.halfSegment;
            Vector3 onSegment = ClosestOnSegment(center - axis, center + axis, point);
            Vector3 d = point - onSegment;
            float len = d.magnitude();
            return len <= s.radius ? point : onSegment + d * (s.radius / len);
        }
    }
    return point;
}

Collider::~Collider() {
    if (m_world) m_world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

Vector3 Collider::ClosestPoint(Vector3 point) const {
    const Transform& t = transform();
    ScaledShape s = DescribeShape(*this, t.lossyScale());
    Quaternion r = t.rotation();
    return ShapeClosestPoint(s, t.position() + r * s.offset, r, point);
}

void Collider::OnEnable() {
    if (m_world) return;
    if (auto* physics = World::Current().System<PhysicsWorld>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_world) m_world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (m_world) m_world->RemoveCollider(*this);
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    ScaledShape s = DescribeShape(*this, t.lossyScale());
    Quaternion r = t.rotation();
    return ShapeBounds(s, t.position() + r * s.offset, r);
}

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    ScaledShape s = DescribeShape(*this, t.lossyScale());
    return ShapeBounds(s, t.position() + t.rotation() * s.offset, t.rotation());
}

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    ScaledShape s = DescribeShape(*this, t.lossyScale());
    return ShapeBounds(s, t.position() + t.rotation() * s.offset, t.rotation());
}

BW_COMPONENT(Collider, "Collider") { t.Setting("isTrigger", &Collider::isTrigger); }

BW_COMPONENT(BoxCollider, "BoxCollider") {
    t.Base<Collider>();
    t.Setting("center", &BoxCollider::center);
    t.Setting("size", &BoxCollider::size, checks::NonNegativeAxes);
}

BW_COMPONENT(SphereCollider, "SphereCollider") {
    t.Base<Collider>();
    t.Setting("center", &SphereCollider::center);
    t.Setting("radius", &SphereCollider::radius, checks::NonNegative);
}

BW_COMPONENT(CapsuleCollider, "CapsuleCollider") {
    t.Base<Collider>();
    t.Setting("center", &CapsuleCollider::center);
    t.Setting("radius", &CapsuleCollider::radius, checks::NonNegative);
    t.Setting("height", &CapsuleCollider::height, checks::NonNegative);
    t.Setting("direction", &CapsuleCollider::direction);
}

}  // namespace engine
