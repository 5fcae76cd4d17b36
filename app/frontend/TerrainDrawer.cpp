/*
 * Keeps a coloured mesh per terrain and sends the chunks in sight to fixed-function OpenGL from
 * client memory. Draw fetches each enabled terrain's mesh through MeshFor, which calls Build when
 * the cached one is stale, then gathers the chunks in view into m_visible with their detail level
 * and distance. DrawVisible turns that list into at most one draw call, so the list must be filled
 * and sorted before it runs. The scratch vectors are members reused from draw to draw.
 */
#include "app/frontend/TerrainDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "app/frontend/Gl.h"
#include "app/frontend/ShadowMap.h"
#include "app/frontend/TerrainSunlight.h"
#include "app/frontend/ViewCull.h"
#include "platform/engine/Engine.h"
#include "platform/render/Terrain.h"

namespace app::frontend {

namespace {

constexpr int k_MaxTerrainSide = 257;
// At the largest side of 257 samples there are 256 cells, which split into 8 whole chunks a side
// with none left over.
constexpr int k_TerrainChunkCells = 32;
// Far chunks coarsen while their cells stay this small on the screen: the hills keep their outline.
constexpr float k_MaxTerrainCellPixels = 10;

// A small, stable brightness change per vertex so wide slopes do not read as one flat colour.
float TerrainShade(int column, int row) {
    // Hashing the grid position gives a vertex the same factor, from 0.95 to 1.05, at each
    // rebuild. The unsigned type lets the products wrap around.
    std::uint32_t h = static_cast<std::uint32_t>(column) * 73856093u ^ static_cast<std::uint32_t>(row) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 0.95f + 0.1f * static_cast<float>(h & 0xFFFF) / 65535.0f;
}

}  // namespace

// Works in two passes over the grid because TerrainSunlight needs all the heights before a single
// vertex can be coloured. The revision and light are recorded so that MeshFor can tell when the
// result is out of date.
void TerrainDrawer::Build(const engine::Terrain& terrain, const Light& light, Mesh& mesh) {
    mesh.vertices.clear();
    mesh.revision = terrain.revision();
    mesh.light = light;
    const engine::Heightmap& map = terrain.map();
    // A map of 1025 samples across 1024 metres becomes 257 columns 4 metres apart. An empty map
    // still gets a 2 x 2 grid, a single cell, so the divisions by columns - 1 and rows - 1 stay
    // defined.
    const int columns = map.empty() ? 2 : std::min(map.width(), k_MaxTerrainSide);
    const int rows = map.empty() ? 2 : std::min(map.height(), k_MaxTerrainSide);
    const engine::Vector3 origin = terrain.transform().position();
    const float columnMetres = terrain.size.x / static_cast<float>(columns - 1), rowMetres = terrain.size.y / static_cast<float>(rows - 1);
    mesh.cellMetres = std::max(columnMetres, rowMetres);
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    std::vector<float> heights(count);
    std::vector<engine::Vector3> normals(count);
    std::vector<engine::Vector3> positions(count);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Row 0 is the north edge (largest z), as in the picture.
            const float x = origin.x + terrain.size.x * (static_cast<float>(column) / static_cast<float>(columns - 1) - 0.5f);
            const float z = origin.z + terrain.size.y * (0.5f - static_cast<float>(row) / static_cast<float>(rows - 1));
            const engine::Vector3 p{x, 0, z};
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
            // HeightAt is asked at a world position, while the mesh keeps heights relative to the
            // object; Draw's translation adds the origin back.
            heights[i] = terrain.HeightAt(p) - origin.y;
            normals[i] = terrain.NormalAt(p);
            positions[i] = {x - origin.x, heights[i], z - origin.z};
        }
    }
    const std::vector<float> sunlight = TerrainSunlight({heights.data(), columns, rows, columnMetres, rowMetres}, light.towardsSun);
    const engine::Vector3 towardsSun = light.towardsSun.normalized();
    mesh.vertices.reserve(count * 2);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
            engine::Color c = terrain.ColorAt(heights[i], normals[i]);
            const float shade = TerrainShade(column, row);
            c = {c.r * shade, c.g * shade, c.b * shade, 1};
            // The fixed light's sum per vertex (clamped as GL clamps it), with the sun's part let through by the hills.
            const float sun = std::max(0.0f, engine::Vector3::Dot(normals[i], towardsSun)) * sunlight[i];
            // With a base of 0.5, ambient 0.3, diffuse 0.75 and sun 1, lit gives 0.5 * 1.05 =
            // 0.525 and dark gives 0.15.
            auto lit = [&](float base, float ambient, float diffuse) { return std::min(1.0f, std::min(1.0f, base) * (ambient + diffuse * sun)); };
            auto dark = [&](float base, float ambient) { return std::min(1.0f, std::min(1.0f, base) * ambient); };
            mesh.vertices.push_back({positions[i],
                                     {lit(c.r, light.ambient.r, light.diffuse.r), lit(c.g, light.ambient.g, light.diffuse.g),
                                      lit(c.b, light.ambient.b, light.diffuse.b), 1},
                                     {dark(c.r, light.ambient.r), dark(c.g, light.ambient.g), dark(c.b, light.ambient.b)}});
        }
    }
    mesh.chunking = BuildTerrainChunks(positions, columns, rows, k_TerrainChunkCells);
    for (std::size_t i = 0; i < count; ++i) {
        // Appending in grid order puts the skirt vertex of i at i + count, where the chunk indices
        // expect it. It copies the colours, so the skirt blends with the ground above.
        Vertex under = mesh.vertices[i];
        under.position.y -= mesh.chunking.skirtDepths[i];
        mesh.vertices.push_back(under);
    }
}

// The reference, and the chunk pointers taken from it, hold only until a later call adds a mesh
// and the vector grows, so Draw finishes with one terrain before asking for the next.
TerrainDrawer::Mesh& TerrainDrawer::MeshFor(const engine::Terrain& terrain, const Light& light) {
    auto it = std::find_if(m_meshes.begin(), m_meshes.end(), [&](const Mesh& m) { return m.owner == terrain.handle(); });
    if (it == m_meshes.end()) {
        m_meshes.emplace_back();
        it = m_meshes.end() - 1;
        it->owner = terrain.handle();
    }
    if (it->revision != terrain.revision() || !(it->light == light)) {
        Build(terrain, light, *it);
    }
    it->used = true;
    return *it;
}

bool TerrainDrawer::Any(engine::World& world) {
    for (engine::Terrain* terrain : world.FindObjectsOfType<engine::Terrain>())
        if (terrain->isActiveAndEnabled()) return true;
    return false;
}

int TerrainDrawer::DrawVisible(const Mesh& mesh, const std::function<bool(const TerrainChunk&)>& take) {
    m_drawn.clear();
    for (const Visible& v : m_visible) {
        if (!take(*v.chunk)) continue;
        const TerrainChunk::Range& r = v.chunk->levels[static_cast<std::size_t>(v.level)];
        m_drawn.insert(m_drawn.end(), mesh.chunking.indices.begin() + r.first, mesh.chunking.indices.begin() + r.first + r.count);
    }
    if (m_drawn.empty()) return 0;
    // Only the vertices these chunks use are sent (the renderer would shade every one in the index range).
    m_compactor.Compact(m_drawn, mesh.vertices.size());
    m_sent.clear();
    for (const std::uint32_t i : m_compactor.used()) m_sent.push_back(mesh.vertices[i]);
    // GL reads these arrays from m_sent at the draw call itself, so m_sent must not change in
    // between, and no array buffer may be bound or the pointers would be taken as offsets.
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &m_sent[0].position);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &m_sent[0].color[0]);
    if (m_shadeArray) glSecondaryColorPointer(3, GL_FLOAT, sizeof(Vertex), &m_sent[0].shade[0]);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(m_sent.size() - 1), static_cast<GLsizei>(m_compactor.indices().size()),
                        GL_UNSIGNED_INT, m_compactor.indices().data());
    return 1;
}

int TerrainDrawer::Draw(engine::World& world, const View& view, const Light& light, ShadowMap* shadows, bool fog) {
    // MeshFor sets the mark again for each enabled terrain, in sight or not, so a terrain out of
    // view keeps its mesh while a disabled one loses it and is built anew when enabled.
    for (Mesh& m : m_meshes) m.used = false;
    const bool shadowed = shadows && shadows->active();
    GLboolean wasLit = GL_FALSE;
    glGetBooleanv(GL_LIGHTING, &wasLit);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    int calls = 0;
    for (engine::Terrain* terrain : world.FindObjectsOfType<engine::Terrain>()) {
        if (!terrain->isActiveAndEnabled()) continue;
        const Mesh& mesh = MeshFor(*terrain, light);
        const engine::Vector3 origin = terrain->transform().position();
        const engine::Matrix4x4 placement = engine::Matrix4x4::TRS(origin, engine::Quaternion::identity(), engine::Vector3::one());
        const engine::Matrix4x4 clip = view.clipFromWorld * placement;
        m_visible.clear();
        for (const TerrainChunk& chunk : mesh.chunking.chunks) {
            if (OutsideView(clip, chunk.bounds)) continue;
            // Bounds are relative to the terrain, so the eye is moved into the same space. With 4
            // metre cells, 1000 pixels per radian and a distance of 1000 metres, cells may span 10
            // metres, which allows 8: level 1.
            const float distance = (chunk.bounds.ClosestPoint(view.eye - origin) - (view.eye - origin)).magnitude();
            m_visible.push_back({&chunk, TerrainDetailLevel(mesh.cellMetres, distance, view.pixelsPerRadian, k_MaxTerrainCellPixels), distance});
        }
        if (m_visible.empty()) continue;
        // Nearest first: the depth test then spares the shading of what lies behind.
        std::sort(m_visible.begin(), m_visible.end(), [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
        glPushMatrix();
        glTranslatef(origin.x, origin.y, origin.z);
        if (shadowed) {
            // The chunks the shadow map covers through its shader, the rest (most of a wide view) plain.
            const engine::Matrix4x4 inMap = shadows->lightViewProjection() * placement;
            shadows->BindReceiver(placement, fog);
            glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
            m_shadeArray = true;
            calls += DrawVisible(mesh, [&](const TerrainChunk& c) { return !OutsideView(inMap, c.bounds); });
            m_shadeArray = false;
            glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
            shadows->Unbind();
            // The opposite test to the one above, so a chunk in sight is drawn exactly once. It
            // runs after Unbind to keep these chunks out of the shadow shader.
            calls += DrawVisible(mesh, [&](const TerrainChunk& c) { return OutsideView(inMap, c.bounds); });
        } else {
            calls += DrawVisible(mesh, [](const TerrainChunk&) { return true; });
        }
        glPopMatrix();
    }
    glDisableClientState(GL_COLOR_ARRAY);
    if (wasLit) glEnable(GL_LIGHTING);
    // Meshes of terrains gone from the scene are dropped.
    std::erase_if(m_meshes, [](const Mesh& m) { return !m.used; });
    return calls;
}

}  // namespace app::frontend
