/*
 * Computes the world-space shape of box, sphere and capsule colliders and keeps the physics world
 * told of their changes. DescribeShape applies the scale to the settings, and ShapeBounds and
 * ShapeClosestPoint work on its result once the caller supplies a world centre and rotation.
 * Setters go through Edit, which notifies the world held in m_world, if there is one. Enabling
 * adds the collider to that world, disabling switches it off there, and destruction removes it.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Exactly equal (Vector3's own == allows a tiny difference, which a setting must not swallow).
bool ColliderSameSetting(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Serves the bool, int and float settings; for two Vector3 arguments overload resolution prefers
// the plain function above.
template <typename T>
bool ColliderSameSetting(T a, T b) { return a == b; }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 Axis(int axis) { return axis == 0 ? Vector3::right() : (axis == 2 ? Vector3::forward() : Vector3::up()); }

// Half extents of the world box around a rotated box of half extents `h`.
Vector3 RotatedExtents(Quaternion r, Vector3 h) {
    // Each half edge is rotated on its own and the absolute parts are summed. Half extents (2, 1,
    // 1) turned 90 degrees about Y give (1, 1, 2).
    Vector3 ax = r * Vector3{h.x, 0, 0}, ay = r * Vector3{0, h.y, 0}, az = r * Vector3{0, 0, h.z};
    return Abs(ax) + Abs(ay) + Abs(az);
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    // A capsule no taller than its diameter has a segment of zero length; returning here avoids
    // dividing by zero.
    if (len2 <= 0) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

}  // namespace

ScaledShape DescribeShape(const ShapeSettings& settings, Vector3 scale) {
    ScaledShape s;
    s.kind = settings.kind;
    // The offset is scaled but not yet rotated: callers must rotate it and add the position. The
    // sign of the scale is kept, so a mirrored object mirrors its centre too.
    s.offset = Vector3::Scale(settings.center, scale);
    switch (settings.kind) {
        // The absolute value keeps half extents non-negative under a mirrored scale, which the
        // clamps in ShapeClosestPoint need, since std::clamp requires low <= high.
        case ShapeKind::Box: s.halfExtents = Abs(Vector3::Scale(settings.size, scale)) * 0.5f; break;
        case ShapeKind::Sphere:
            // The largest axis scale wins, so the shape stays a sphere: radius 0.5 under scale (1,
            // 2, 3) becomes 1.5.
            s.radius = std::fabs(settings.radius) * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
            break;
        case ShapeKind::Capsule: {
            // An out-of-range direction is pulled to the nearest axis, so indexing the scale below
            // stays within 0 to 2.
            s.axis = std::clamp(settings.direction, 0, 2);
            float along = std::fabs(scale[s.axis]);
            // The remainder picks the two other axes: for axis 2 these are 0 and 1.
            float across = MaxAbs(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
            s.radius = std::fabs(settings.radius) * across;
            // Height includes both round caps. Height 2 and radius 0.5 at scale 1 leave a half
            // segment of 0.5; a height below the diameter gives 0, which is a sphere.
            s.halfSegment = std::max(0.0f, std::fabs(settings.height) * along * 0.5f - s.radius);
            break;
        }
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
            // The rotated half segment reaches one cap's centre, and the radius extends the box
            // equally on each axis from there.
            b.extents = Abs(rotation * Axis(s.axis) * s.halfSegment) + Vector3::one() * s.radius;
            break;
    }
    return b;
}

Vector3 ShapeClosestPoint(const ScaledShape& s, Vector3 center, Quaternion rotation, Vector3 point) {
    switch (s.kind) {
        case ShapeKind::Box: {
            // The point is brought into the box's own frame, where the nearest point is a clamp
            // per axis, and then turned back. A point inside is not moved by the clamp.
            Vector3 local = Quaternion::Inverse(rotation) * (point - center);
            Vector3 h = s.halfExtents;
            Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                            std::clamp(local.z, -h.z, h.z)};
            return center + rotation * clamped;
        }
        case ShapeKind::Sphere: {
            Vector3 d = point - center;
            float len = d.magnitude();
            // A point inside is its own answer. This test also keeps the division from meeting a
            // zero length, as it runs only when len exceeds a non-negative radius.
            return len <= s.radius ? point : center + d * (s.radius / len);
        }
        case ShapeKind::Capsule: {
            Vector3 axis = rotation * Axis(s.axis) * s.halfSegment;
            // From the nearest point on the centre segment, the rest is the sphere case.
            Vector3 onSegment = ClosestOnSegment(center - axis, center + axis, point);
            Vector3 d = point - onSegment;
            float len = d.magnitude();
            return len <= s.radius ? point : onSegment + d * (s.radius / len);
        }
    }
    return point;
}

// The world is told before the object's memory goes, in case m_world is still set by then.
Collider::~Collider() {
    if (m_world) m_world->RemoveCollider(*this);
}

void Collider::SettingsEdited() {
    if (m_world) m_world->ColliderEdited(*this);
}

// An equal value returns early, so the world hears only of real changes. The new value is stored
// before SettingsEdited, so the world finds it in place when notified.
template <typename T>
void Collider::Edit(T& setting, T value) {
    if (ColliderSameSetting(setting, value)) return;
    setting = value;
    SettingsEdited();
}

void Collider::SetIsTrigger(bool trigger) { Edit(m_isTrigger, trigger); }
void Collider::SetCenter(Vector3 center) { Edit(m_settings.center, center); }
void BoxCollider::SetSize(Vector3 size) { Edit(m_settings.size, size); }
void SphereCollider::SetRadius(float radius) { Edit(m_settings.radius, radius); }
void CapsuleCollider::SetRadius(float radius) { Edit(m_settings.radius, radius); }
void CapsuleCollider::SetHeight(float height) { Edit(m_settings.height, height); }
void CapsuleCollider::SetDirection(int direction) { Edit(m_settings.direction, direction); }

// Searched for on each call rather than cached, so the answer follows changes in the hierarchy.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// Works from the transform as it is now, not from the physics world, so it also answers for a
// collider that was never added to one.
Vector3 Collider::ClosestPoint(Vector3 point) const {
    const Transform& t = transform();
    ScaledShape s = DescribeShape(m_settings, t.lossyScale());
    Quaternion r = t.rotation();
    return ShapeClosestPoint(s, t.position() + r * s.offset, r, point);
}

void Collider::OnEnable() {
    if (m_world) {
        m_world->AddCollider(*this);  // back from being switched off
        return;
    }
    // Without a physics system the collider stays unregistered, and later edits just change its
    // settings.
    if (auto* physics = World::Current().System<PhysicsWorld>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
    // Disabling is a separate call from removal because the collider may come back: OnEnable then
    // finds m_world set and adds it to the same world.
    if (m_world) m_world->DisableCollider(*this);
}

void Collider::OnDestroy() {
    if (m_world) m_world->RemoveCollider(*this);
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    ScaledShape s = DescribeShape(m_settings, t.lossyScale());
    // The offset is in the object's own axes, so it is rotated before being added to the position.
    Quaternion r = t.rotation();
    return ShapeBounds(s, t.position() + r * s.offset, r);
}

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    ScaledShape s = DescribeShape(m_settings, t.lossyScale());
    return ShapeBounds(s, t.position() + t.rotation() * s.offset, t.rotation());
}

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    ScaledShape s = DescribeShape(m_settings, t.lossyScale());
    return ShapeBounds(s, t.position() + t.rotation() * s.offset, t.rotation());
}

// Accessors go through the setters, so a value written by name reaches the physics world just like
// one set from code.
BW_COMPONENT(Collider, "Collider") { t.Accessor("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger); }

BW_COMPONENT(BoxCollider, "BoxCollider") {
    t.Base<Collider>();
    t.Accessor("center", &BoxCollider::center, &BoxCollider::SetCenter);
    // The check belongs to this registration only. SetSize itself takes negative values, and
    // DescribeShape drops their sign.
    t.Accessor("size", &BoxCollider::size, &BoxCollider::SetSize, checks::NonNegativeAxes);
}

BW_COMPONENT(SphereCollider, "SphereCollider") {
    t.Base<Collider>();
    t.Accessor("center", &SphereCollider::center, &SphereCollider::SetCenter);
    t.Accessor("radius", &SphereCollider::radius, &SphereCollider::SetRadius, checks::NonNegative);
}

BW_COMPONENT(CapsuleCollider, "CapsuleCollider") {
    t.Base<Collider>();
    t.Accessor("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
    t.Accessor("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius, checks::NonNegative);
    t.Accessor("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight, checks::NonNegative);
    // Registered without a check; DescribeShape clamps the value when it is used, so a direction
    // of 7 acts as 2.
    t.Accessor("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace engine
