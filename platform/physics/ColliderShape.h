#pragma once
// A collider's shape in world units (its settings scaled by the object's lossyScale), and the exact geometry
// (bounds, closest point) the queries and the Bullet shapes are built from.
#include "platform/math/Geometry.h"
#include "platform/physics/Collider.h"

namespace engine {

// A collider's own shape settings, unscaled, as read from the component: the physics world keeps the last
// ones it built from and compares (exactly) to notice settings changed at run time.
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

ShapeSettings SettingsOf(const Collider& collider);

struct ScaledShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 offset;        // the centre in the object's rotated frame, scaled
    Vector3 halfExtents;   // box
    float radius = 0;      // sphere, capsule
    float halfSegment = 0; // capsule: half the distance between the cap centres
    int axis = 1;          // capsule

    bool operator==(const ScaledShape& o) const {
        return kind == o.kind && offset == o.offset && halfExtents == o.halfExtents && radius == o.radius &&
               halfSegment == o.halfSegment && axis == o.axis;
    }
};

ScaledShape DescribeShape(const ShapeSettings& settings, Vector3 lossyScale);
inline ScaledShape DescribeShape(const Collider& collider, Vector3 lossyScale) {
    return DescribeShape(SettingsOf(collider), lossyScale);
}

// Geometry of a shape placed at `center` (world) with `rotation`.
Bounds ShapeBounds(const ScaledShape& s, Vector3 center, Quaternion rotation);
Vector3 ShapeClosestPoint(const ScaledShape& s, Vector3 center, Quaternion rotation, Vector3 point);

}  // namespace engine
