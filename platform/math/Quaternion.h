/*
 * Represents rotations as four floats, and builds, combines, blends and applies them. AngleAxis is
 * the basic builder: Euler multiplies three of its results, and FromToRotation falls back on it
 * for opposite vectors. Multiplication chains rotations or turns a vector, and Dot measures
 * closeness for the angle, equality and blend functions. The formulas expect unit length, so raw
 * components should pass through normalized() first. Since q and -q are the same rotation,
 * comparisons use the absolute Dot and blends may negate one end.
 */
#pragma once
// Unit quaternion rotations. Left-handed, y up, z forward; Euler angles in degrees applied z, then x, then y.
#include <cmath>
#include <ostream>

#include "platform/math/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // The axis may have any length above 1e-5, as it is normalized first. 90 degrees about up
    // gives about (0, 0.707, 0, 0.707).
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        axis = axis.normalized();
        float half = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(half);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor turns a vector first, so this product order sets the order of the
        // angles; swapping factors changes the result.
        return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const {
        // Rotation matrix terms of this quaternion.
        float sinX = 2.0f * (w * x - y * z);
        // Rounding can push the sine just past 1, where asin would return NaN.
        sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
        float ex, ey, ez;
        if (std::fabs(sinX) > 0.99999f) {
            // Gimbal lock: fold z into y.
            ex = std::copysign(Mathf::PI / 2.0f, sinX);
            // With x at 90 or -90 degrees, y and z turn about the same line and cannot be told
            // apart. Taking z as 0, these two terms are the sine and cosine of y.
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
            ez = 0.0f;
        } else {
            ex = std::asin(sinX);
            ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
        }
        auto wrap = [](float rad) {
            // A tiny negative angle from rounding wraps to nearly 360; the next line reports it as
            // 0.
            float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
            return d >= 359.9999f ? 0.0f : d;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }

    // A rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up()) {
        forward = forward.normalized();
        // A zero forward has no direction to face; normalized() has already turned near-zero input
        // into zero.
        if (forward.sqrMagnitude() < 1e-10f) return identity();
        Vector3 right = Vector3::Cross(up, forward);
        // The cross product vanishes when up is zero or parallel to forward.
        if (right.sqrMagnitude() < 1e-10f) {
            // Looking straight along `up`: pick any perpendicular right.
            right = Vector3::Cross(std::fabs(forward.x) < 0.9f ? Vector3::right() : Vector3::forward(), forward);
            // Yields the part of the helper axis that is perpendicular to forward. For forward =
            // (0, 1, 0) the first cross gives (0, 0, 1) and this one (1, 0, 0).
            right = Vector3::Cross(forward, right);
        }
        right = right.normalized();
        // Recomputed so that the three axes are perpendicular even when the given up was tilted.
        Vector3 newUp = Vector3::Cross(forward, right);
        // Matrix columns: right, newUp, forward.
        float m00 = right.x, m01 = newUp.x, m02 = forward.x;
        float m10 = right.y, m11 = newUp.y, m12 = forward.y;
        float m20 = right.z, m21 = newUp.z, m22 = forward.z;
        float trace = m00 + m11 + m22;
        Quaternion q;
        // Each branch derives one component from the diagonal, with s equal to four times it, and
        // divides the rest by s. The choice keeps s away from zero. No rotation has trace 3, so s
        // = 4 and w = 1.
        if (trace > 0.0f) {
            float s = std::sqrt(trace + 1.0f) * 2.0f;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q.normalized();
    }

    static Quaternion FromToRotation(Vector3 from, Vector3 to) {
        from = from.normalized();
        to = to.normalized();
        float d = Vector3::Dot(from, to);
        // Opposite vectors have a near-zero cross product and no unique axis, so this makes a half
        // turn about a perpendicular one. The second choice serves a from that lies along x.
        if (d < -0.999999f) {
            Vector3 axis = Vector3::Cross(Vector3::right(), from);
            if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), from);
            return AngleAxis(180.0f, axis);
        }
        Vector3 c = Vector3::Cross(from, to);
        // Normalizing (cross, 1 + cos) gives the half-angle form without trigonometry: at 90
        // degrees both parts have length 1 and become 0.707. A zero-length input has no cross
        // product and d = 0, which gives identity.
        return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
    }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b) {
        // The upper limit keeps acos in its domain when rounding lifts the product above 1.
        // Rotations closer than about 0.16 degrees then count as 0 apart.
        float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    // Negating the vector part inverts only a unit quaternion; nothing is divided by the length
    // here.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

    Quaternion normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        return m < 1e-12f ? identity() : Quaternion{x / m, y / m, z / m, w / m};
    }

    // Normalised linear blend, taking the shorter way round.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t) {
        // Negating b keeps its rotation but moves it to the near side of a, so the blend does not
        // take the long way.
        if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        float d = Dot(a, b);
        if (d < 0.0f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // For nearly equal rotations sin(theta) approaches 0 and the weights below would lose
        // precision; the linear blend is almost identical there.
        if (d > 0.9995f) return LerpUnclamped(a, b, t);
        float theta = std::acos(d);
        float s = std::sin(theta);
        // The weights give constant turning speed. With theta at 90 degrees and t = 0.5, both are
        // about 0.707.
        float wa = std::sin((1.0f - t) * theta) / s;
        float wb = std::sin(t * theta) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
        float angle = Angle(from, to);
        // Avoids dividing by zero below. Otherwise a limit of 10 degrees on a 40 degree gap gives
        // t = 0.25, and fmin stops the turn at to.
        if (angle == 0.0f) return to;
        return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
    }

    // In a * b, b turns first and a second; the order matters.
    constexpr Quaternion operator*(Quaternion r) const {
        return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
                w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vector3 q{x, y, z};
        // Holds the doubled cross product that both remaining terms need, which is cheaper than
        // building a matrix.
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    // Same rotation (q and -q included).
    bool operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }
};

inline std::ostream& operator<<(std::ostream& o, Quaternion q) {
    return o << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine
