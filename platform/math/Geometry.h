/*
 * Supplies small value types that share no state and work from their own fields. Bounds stores a
 * centre and half size and derives its corners on demand, so its tests and its growth go through
 * min() and max(). Matrix4x4 builds transforms and projections, chains them with operator*, and
 * applies the result to points (w = 1) or directions (w = 0).
 */
#pragma once
// Colours, rays, axis-aligned boxes, screen rectangles and 4x4 matrices.
#include <array>
#include <cmath>
#include <ostream>

#include "platform/math/Quaternion.h"

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Blends alpha along with the colour channels; t outside [0, 1] gives x or y, never an
    // extrapolated colour.
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // The tolerance is per channel, so equality does not chain: reds of 0, 0.00008 and 0.00016
    // match neighbour to neighbour, but the first and last differ.
    bool operator==(const Color& o) const {
        return std::fabs(r - o.r) < 1e-4f && std::fabs(g - o.g) < 1e-4f && std::fabs(b - o.b) < 1e-4f &&
               std::fabs(a - o.a) < 1e-4f;
    }
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Ray() = default;
    // Normalizing makes the distance given to GetPoint a true length, whatever the length of d.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half size
    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Grows the box just enough to include p. A default Bounds is a point at the origin, not an
    // empty box, so the origin stays enclosed. With x from -1 to 1, adding p.x = 3 gives -1 to 3:
    // centre 1, extent 2. Both corners are taken before center changes, because min() and max()
    // read it.
    void Encapsulate(Vector3 p) {
        Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // Boxes overlap when their intervals overlap on all three axes; touching faces count.
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // Clamps each axis to the box, so a point inside comes back unchanged.
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
};

// A rectangle in screen pixels: x, y is the lower-left corner (y grows upwards, as touch positions do).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All edges are inclusive: a point on the border shared by two adjacent rectangles is in both.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect& o) const {
        return std::fabs(x - o.x) < 1e-3f && std::fabs(y - o.y) < 1e-3f && std::fabs(width - o.width) < 1e-3f &&
               std::fabs(height - o.height) < 1e-3f;
    }
};

// Column-major 4x4 matrix (m[column][row]) for transforms and projections.
struct Matrix4x4 {
    // Zero-filled, so a default matrix is not neutral; Identity() is.
    std::array<std::array<float, 4>, 4> m{};

    static Matrix4x4 Identity() {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
        return r;
    }
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4x4 r = Identity();
        // The columns are the rotated axes times their scale, so a point is scaled first, then
        // rotated, then moved by t.
        Vector3 cx = q * Vector3::right() * s.x, cy = q * Vector3::up() * s.y, cz = q * Vector3::forward() * s.z;
        r.m[0] = {cx.x, cx.y, cx.z, 0};
        r.m[1] = {cy.x, cy.y, cy.z, 0};
        r.m[2] = {cz.x, cz.y, cz.z, 0};
        r.m[3] = {t.x, t.y, t.z, 1};
        return r;
    }
    // Left-handed view space looking down +z, mapped to OpenGL clip space (z in [-1, 1]).
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
        Matrix4x4 r;
        // Cotangent of half the vertical angle: 90 degrees gives 1, so a point with y = z lands on
        // the top edge.
        float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
        r.m[0][0] = f / aspect;
        r.m[1][1] = f;
        r.m[2][2] = (farZ + nearZ) / (farZ - nearZ);
        // Copies view z into w for the divide by depth. With near 1 and far 3 the z terms are 2
        // and -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 = 1.
        r.m[2][3] = 1.0f;
        r.m[3][2] = -2.0f * farZ * nearZ / (farZ - nearZ);
        return r;
    }
    static Matrix4x4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
        Matrix4x4 r = Identity();
        r.m[0][0] = 1.0f / (halfHeight * aspect);
        r.m[1][1] = 1.0f / halfHeight;
        // Near 1 and far 3 give scale 1 and offset -2, so z = 1 maps to -1 and z = 3 to 1; w stays
        // 1.
        r.m[2][2] = 2.0f / (farZ - nearZ);
        r.m[3][2] = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
    // The right operand acts first: (A * B) * v matches A * (B * v) up to rounding.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
                r.m[c][row] = s;
            }
        return r;
    }
    Vector4 operator*(Vector4 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
                m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
    }
    Vector3 MultiplyPoint(Vector3 p) const {
        Vector4 r = *this * Vector4(p, 1.0f);
        // Affine matrices leave w at 1 and need no divide; w = 0 has no finite image, so xyz is
        // returned undivided.
        return r.w != 0.0f && r.w != 1.0f ? Vector3{r.x / r.w, r.y / r.w, r.z / r.w} : r.xyz();
    }
    Vector3 MultiplyVector(Vector3 v) const { return (*this * Vector4(v, 0.0f)).xyz(); }
    Matrix4x4 Inverse() const;
    // Sixteen floats, column after column; the pointer is valid only while this matrix lives.
    const float* data() const { return &m[0][0]; }
};

inline std::ostream& operator<<(std::ostream& o, Color c) {
    return o << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
