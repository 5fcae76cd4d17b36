#pragma once
// Draws every enabled Terrain as a triangle mesh coloured by height and slope, in chunks: chunks out of the view
// are skipped, far chunks drawn with coarser triangles (TerrainChunks), near ones first. The sun and the ground
// hold still, so the light (ambient, the sun's diffuse, and the shade the hills cast: TerrainSunlight) is baked
// into the vertex colours; the moving casters' shadows (ShadowMap) darken the chunks the map covers. Meshes are
// built once, and again only when the terrain's map or the light changes.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/frontend/IndexCompactor.h"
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
    // The scene's light, as the fixed lights take it.
    struct Light {
        engine::Vector3 towardsSun{0, 1, 0};
        engine::Color ambient{0.3f, 0.3f, 0.3f, 1};
        engine::Color diffuse{0.75f, 0.75f, 0.75f, 1};
        bool operator==(const Light&) const = default;
    };
    struct Vertex {
        engine::Vector3 position;  // relative to the terrain's object
        float color[4];            // lit: ambient plus the sun's diffuse where the hills let it through
        float shade[3];            // what is left in a caster's shadow: the ambient alone
    };
    struct Mesh {
        engine::ObjectHandle owner;
        int revision = -1;
        Light light;
        float cellMetres = 1;          // the grid's spacing at full detail
        std::vector<Vertex> vertices;  // the grid row by row, then a skirt vertex under each grid vertex
        TerrainChunking chunking;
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

    // Expects the view matrix in GL's model-view (fog set up if `fog`); draws unlit, leaving the lighting state as
    // it was. With `shadows` active the chunks its map covers are drawn through its shader. Returns the draw calls.
    int Draw(engine::World& world, const View& view, const Light& light, ShadowMap* shadows = nullptr, bool fog = false);
    // Whether the world holds a terrain to draw.
    static bool Any(engine::World& world);
    // The mesh of a terrain under a light: a vertex per heightmap sample (at most 257 a side, sampled evenly above
    // that), with its colours lit.
    static void Build(const engine::Terrain& terrain, const Light& light, Mesh& mesh);

private:
    Mesh& MeshFor(const engine::Terrain& terrain, const Light& light);
    // Draws in one call the chunks gathered in sight (m_visible) that `take` accepts, nearest first, sending
    // only the vertices they use. Returns the calls made (0 or 1).
    int DrawVisible(const Mesh& mesh, const std::function<bool(const TerrainChunk&)>& take);

    std::vector<Mesh> m_meshes;
    std::vector<std::uint32_t> m_drawn;  // this draw's indices into its mesh
    IndexCompactor m_compactor;
    std::vector<Vertex> m_sent;          // the vertices this draw uses
    bool m_shadeArray = false;           // the shade colours are sent too (for the shadow shader)
    struct Visible {
        const TerrainChunk* chunk;
        int level;
        float distance;
    };
    std::vector<Visible> m_visible;
};

}  // namespace app::frontend
