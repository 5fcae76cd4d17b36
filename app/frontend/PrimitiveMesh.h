#pragma once
// Triangle meshes of the primitive shapes a MeshRenderer can show, in the engine's usual unit sizes.
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace app::frontend {

// Cube 1x1x1; Sphere diameter 1; Capsule and Cylinder 2 high and 1 across along y; Plane 10x10 on xz facing +y;
// Quad 1x1 on xy facing -z (towards a camera that looks down +z).
enum class PrimitiveShape { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
};

// Triangles wind so that cross(b - a, c - a) points along the outward normal.
struct PrimitiveMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

PrimitiveMesh BuildPrimitiveMesh(PrimitiveShape shape);

}  // namespace app::frontend
