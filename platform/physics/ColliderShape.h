#pragma once
// A collider's shape in world units (its settings scaled by the object's lossyScale), and the exact geometry
// (bounds, closest point) the queries and the Bullet shapes are built from.
#include "platform/math/Geometry.h"
#include "platform/physics/Collider.h"

namespace engine {

inline const ShapeSettings& SettingsOf(const Collider& collider) { return collider.shapeSettings(); }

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
