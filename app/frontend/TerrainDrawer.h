#pragma once
// Draws every enabled Terrain as one lit triangle mesh per terrain, coloured by height and slope; meshes are
// built once and rebuilt only when the terrain's map changes.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace engine {
class World;
class Terrain;
}  // namespace engine

namespace app::frontend {

class ShadowMap;

class TerrainDrawer {
public:
    struct Vertex {
        engine::Vector3 position;  // relative to the terrain's object
        engine::Vector3 normal;
        float color[4];
    };
    struct Mesh {
        engine::ObjectHandle owner;
        int revision = -1;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        bool used = false;
    };

    // Expects the view matrix in GL's model-view and the light set up; with `shadows` active the ground is lit
    // through its shader (`fog` says whether the scene has fog). Returns the draw calls made.
    int Draw(engine::World& world, ShadowMap* shadows = nullptr, bool fog = false);
    // Whether the world holds a terrain to draw.
    static bool Any(engine::World& world);
    // Draws the meshes' shapes only (for a depth pass); the model-view holds the pass's view.
    int DrawShapes(engine::World& world);
    // The mesh of a terrain: a vertex per heightmap sample (at most 257 a side, sampled evenly above that).
    static void Build(const engine::Terrain& terrain, Mesh& mesh);

private:
    Mesh& MeshFor(const engine::Terrain& terrain);
    // Each enabled terrain's mesh, its vertex positions pointed at and its placement loaded: `draw` draws it.
    int ForEachTerrain(engine::World& world, const std::function<void(const Mesh&, engine::Vector3)>& draw);

    std::vector<Mesh> m_meshes;
};

}  // namespace app::frontend
