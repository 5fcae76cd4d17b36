#pragma once
// The bending-tunnel look of the flight game: a renderer whose material holds the vector property "_OffSetV"
// (x, y, ...) is drawn curving sideways by x * k * d^2 and downwards by y * k * d^2 at view depth d, as a
// curved-world shader would bend its vertices. Each object is bent as a whole along the tangent of that curve
// at its own depth, so pieces laid end to end (the tunnel's segments) still meet.
#include "platform/math/Geometry.h"

namespace engine {
struct Material;
}

namespace app::frontend {

// How much one unit of offset bends at one unit of depth squared.
constexpr float k_TunnelBendPerUnit = 1.2e-4f;

// `modelView` bent for material `m`, or unchanged when the material has no "_OffSetV".
engine::Matrix4x4 TunnelBend(const engine::Material& m, const engine::Matrix4x4& modelView);

}  // namespace app::frontend
