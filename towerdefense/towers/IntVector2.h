/*
 * Integer pair with value semantics: its operators return new pairs and leave their operands
 * unchanged. The codec at the end lets it be read from and written to JSON.
 */
#pragma once
// A pair of whole numbers: grid cells and tower footprints. Written [x, y] in files.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {

struct IntVector2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr IntVector2() = default;
    constexpr IntVector2(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}
    static constexpr IntVector2 one() { return {1, 1}; }
    static constexpr IntVector2 zero() { return {0, 0}; }

    constexpr IntVector2 operator+(IntVector2 o) const { return {x + o.x, y + o.y}; }
    constexpr IntVector2 operator-(IntVector2 o) const { return {x - o.x, y - o.y}; }
    constexpr IntVector2 operator-() const { return {-x, -y}; }
    constexpr IntVector2 operator*(std::int32_t s) const { return {x * s, y * s}; }
    constexpr bool operator==(const IntVector2&) const = default;

    // Stays in 32-bit integers, so components must be small enough for the sum of squares to fit:
    // (3, 4) gives 25, while a component of 46341 is already too large.
    constexpr std::int32_t sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    // Steps along the axes without diagonals: (3, -4) gives 7.
    std::int32_t manhattanDistance() const { return std::abs(x) + std::abs(y); }
};

inline std::ostream& operator<<(std::ostream& out, IntVector2 v) { return out << "(" << v.x << ", " << v.y << ")"; }

}  // namespace TowerDefense::Towers

namespace engine {
template <>
struct Codec<TowerDefense::Towers::IntVector2> {
    static void Read(TowerDefense::Towers::IntVector2& v, const Json& j, ReadContext& ctx) {
        // Reading goes through the engine's own integer vector codec, so both types accept the
        // same JSON. Both components of v are then replaced together.
        Vector2Int w;
        Codec<Vector2Int>::Read(w, j, ctx);
        v = {w.x, w.y};
    }
    static Json Write(TowerDefense::Towers::IntVector2 v, WriteContext&) { return Json::array({v.x, v.y}); }
};
}  // namespace engine
