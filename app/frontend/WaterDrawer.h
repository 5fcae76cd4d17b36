#pragma once
// Draws every enabled WaterSurface as one grid of triangles per surface whose vertices ride the waves: water
// blended and lit, with the sun's glint; lava opaque and glowing, its veins drifting.
#include <cstdint>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace engine {
class World;
class WaterSurface;
}  // namespace engine

namespace app::frontend {

class WaterDrawer {
public:
    struct Light {
        engine::Vector3 camera;       // the eye, world space
        engine::Vector3 towardsSun;   // unit
        engine::Color sun;
    };
    // Lava surfaces (opaque): draw with the opaque meshes, lighting off. Returns the draw calls made.
    int DrawLava(engine::World& world, float time, const Light& light);
    // Water surfaces (blended): draw after the opaque meshes with depth writes off and lighting on.
    int DrawWater(engine::World& world, float time, const Light& light);

private:
    struct Vertex {
        engine::Vector3 position;
        engine::Vector3 normal;
        float color[4];
    };
    void Build(const engine::WaterSurface& surface, float time, const Light& light);
    void Submit();

    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

}  // namespace app::frontend
