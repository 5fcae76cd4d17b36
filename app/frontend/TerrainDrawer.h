#pragma once
// Draws every enabled Terrain as a lit triangle mesh coloured by height and slope, in chunks: chunks out of the
// view are skipped, far chunks drawn with coarser triangles (TerrainChunks), near ones first. Meshes are built
// and uploaded to GL buffers once, and again only when the terrain's map changes.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/frontend/TerrainChunks.h"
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
        float cellMetres = 1;          // the grid's spacing at full detail
        std::vector<Vertex> vertices;  // the grid row by row, then a skirt vertex under each grid vertex
        TerrainChunking chunking;
        std::uint32_t vertexBuffer = 0;  // the GL buffer holding `vertices`
        bool used = false;
    };
    // What a pass sees: chunks outside `clipFromWorld` are skipped; with `pixelsPerRadian` above 0 the detail
    // follows the distance from `eye` (keeping cells within a few pixels), at 0 every chunk is drawn in full.
    struct View {
        engine::Matrix4x4 clipFromWorld = engine::Matrix4x4::Identity();
        engine::Vector3 eye;
        float pixelsPerRadian = 0;
    };

    TerrainDrawer() = default;
    ~TerrainDrawer();
    TerrainDrawer(const TerrainDrawer&) = delete;
    TerrainDrawer& operator=(const TerrainDrawer&) = delete;

    // Expects the view matrix in GL's model-view and the light set up; with `shadows` active the ground is lit
    // through its shader (`fog` says whether the scene has fog). Returns the draw calls made.
    int Draw(engine::World& world, const View& view, ShadowMap* shadows = nullptr, bool fog = false);
    // Whether the world holds a terrain to draw.
    static bool Any(engine::World& world);
    // Draws the meshes' shapes only (for a depth pass); the model-view holds the pass's view.
    int DrawShapes(engine::World& world, const View& view);
    // The mesh of a terrain: a vertex per heightmap sample (at most 257 a side, sampled evenly above that).
    static void Build(const engine::Terrain& terrain, Mesh& mesh);

private:
    Mesh& MeshFor(const engine::Terrain& terrain);
    // Draws each enabled terrain's chunks in sight in one call, nearest first, with its vertex buffer bound and
    // its placement loaded (normals and colours too with `lit`); `before` runs just before each. Returns the calls.
    int ForEachTerrain(engine::World& world, const View& view, bool lit,
                       const std::function<void(const Mesh&, engine::Vector3)>& before);
    static void Release(Mesh& mesh);

    std::vector<Mesh> m_meshes;
    std::vector<std::uint32_t> m_drawn;  // this pass's indices
    struct Visible {
        const TerrainChunk* chunk;
        int level;
        float distance;
    };
    std::vector<Visible> m_visible;
};

}  // namespace app::frontend
