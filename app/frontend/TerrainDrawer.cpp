#include "app/frontend/TerrainDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "app/frontend/Gl.h"
#include "app/frontend/ShadowMap.h"
#include "app/frontend/ViewCull.h"
#include "platform/engine/Engine.h"
#include "platform/render/Terrain.h"

namespace app::frontend {

namespace {

constexpr int k_MaxTerrainSide = 257;
constexpr int k_TerrainChunkCells = 32;
// Far chunks coarsen while their cells stay this small on the screen: the hills keep their outline.
constexpr float k_MaxTerrainCellPixels = 10;

// A small, stable brightness change per vertex so wide slopes do not read as one flat colour.
float TerrainShade(int column, int row) {
    std::uint32_t h = static_cast<std::uint32_t>(column) * 73856093u ^ static_cast<std::uint32_t>(row) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 0.95f + 0.1f * static_cast<float>(h & 0xFFFF) / 65535.0f;
}

}  // namespace

TerrainDrawer::~TerrainDrawer() {
    for (Mesh& m : m_meshes) Release(m);
}

void TerrainDrawer::Release(Mesh& mesh) {
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    mesh.vertexBuffer = 0;
}

void TerrainDrawer::Build(const engine::Terrain& terrain, Mesh& mesh) {
    mesh.vertices.clear();
    mesh.revision = terrain.revision();
    const engine::Heightmap& map = terrain.map();
    const int columns = map.empty() ? 2 : std::min(map.width(), k_MaxTerrainSide);
    const int rows = map.empty() ? 2 : std::min(map.height(), k_MaxTerrainSide);
    const engine::Vector3 origin = terrain.transform().position();
    mesh.cellMetres = std::max(terrain.size.x / static_cast<float>(columns - 1), terrain.size.y / static_cast<float>(rows - 1));
    mesh.vertices.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 2);
    float lowest = 0, highest = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Row 0 is the north edge (largest z), as in the picture.
            const float x = origin.x + terrain.size.x * (static_cast<float>(column) / static_cast<float>(columns - 1) - 0.5f);
            const float z = origin.z + terrain.size.y * (0.5f - static_cast<float>(row) / static_cast<float>(rows - 1));
            const engine::Vector3 p{x, 0, z};
            const float y = terrain.HeightAt(p);
            const engine::Vector3 n = terrain.NormalAt(p);
            engine::Color c = terrain.ColorAt(y - origin.y, n);
            const float shade = TerrainShade(column, row);
            mesh.vertices.push_back({{x - origin.x, y - origin.y, z - origin.z}, n,
                                     {std::min(1.0f, c.r * shade), std::min(1.0f, c.g * shade), std::min(1.0f, c.b * shade), 1}});
            lowest = row + column == 0 ? y : std::min(lowest, y);
            highest = row + column == 0 ? y : std::max(highest, y);
        }
    }
    // Skirts reach as deep as the whole relief: no gap between detail levels can be deeper.
    const float skirt = highest - lowest + 1;
    std::vector<engine::Vector3> positions;
    positions.reserve(mesh.vertices.size());
    for (std::size_t i = 0, n = mesh.vertices.size(); i < n; ++i) {
        positions.push_back(mesh.vertices[i].position);
        Vertex under = mesh.vertices[i];
        under.position.y -= skirt;
        mesh.vertices.push_back(under);
    }
    mesh.chunking = BuildTerrainChunks(positions, columns, rows, k_TerrainChunkCells);
}

TerrainDrawer::Mesh& TerrainDrawer::MeshFor(const engine::Terrain& terrain) {
    auto it = std::find_if(m_meshes.begin(), m_meshes.end(), [&](const Mesh& m) { return m.owner == terrain.handle(); });
    if (it == m_meshes.end()) {
        m_meshes.emplace_back();
        it = m_meshes.end() - 1;
        it->owner = terrain.handle();
    }
    if (it->revision != terrain.revision()) {
        Build(terrain, *it);
        if (!it->vertexBuffer) glGenBuffers(1, &it->vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, it->vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(it->vertices.size() * sizeof(Vertex)), it->vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    it->used = true;
    return *it;
}

bool TerrainDrawer::Any(engine::World& world) {
    for (engine::Terrain* terrain : world.FindObjectsOfType<engine::Terrain>())
        if (terrain->isActiveAndEnabled()) return true;
    return false;
}

int TerrainDrawer::ForEachTerrain(engine::World& world, const View& view, bool lit,
                                  const std::function<void(const Mesh&, engine::Vector3)>& before) {
    int calls = 0;
    glMatrixMode(GL_MODELVIEW);
    for (engine::Terrain* terrain : world.FindObjectsOfType<engine::Terrain>()) {
        if (!terrain->isActiveAndEnabled()) continue;
        const Mesh& mesh = MeshFor(*terrain);
        const engine::Vector3 origin = terrain->transform().position();
        const engine::Matrix4x4 clip = view.clipFromWorld * engine::Matrix4x4::TRS(origin, engine::Quaternion::identity(), engine::Vector3::one());
        m_visible.clear();
        for (const TerrainChunk& chunk : mesh.chunking.chunks) {
            if (OutsideView(clip, chunk.bounds)) continue;
            const float distance = (chunk.bounds.ClosestPoint(view.eye - origin) - (view.eye - origin)).magnitude();
            m_visible.push_back({&chunk, TerrainDetailLevel(mesh.cellMetres, distance, view.pixelsPerRadian, k_MaxTerrainCellPixels), distance});
        }
        if (m_visible.empty()) continue;
        // Nearest first: the depth test then spares the shading of what lies behind.
        std::sort(m_visible.begin(), m_visible.end(), [](const Visible& a, const Visible& b) { return a.distance < b.distance; });
        m_drawn.clear();
        for (const Visible& v : m_visible) {
            const TerrainChunk::Range& r = v.chunk->levels[static_cast<std::size_t>(v.level)];
            m_drawn.insert(m_drawn.end(), mesh.chunking.indices.begin() + r.first, mesh.chunking.indices.begin() + r.first + r.count);
        }
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
        if (lit) {
            glNormalPointer(GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
            glColorPointer(4, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
        }
        glPushMatrix();
        glTranslatef(origin.x, origin.y, origin.z);
        before(mesh, origin);
        glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(mesh.vertices.size() - 1), static_cast<GLsizei>(m_drawn.size()),
                            GL_UNSIGNED_INT, m_drawn.data());
        glPopMatrix();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        ++calls;
    }
    return calls;
}

int TerrainDrawer::Draw(engine::World& world, const View& view, ShadowMap* shadows, bool fog) {
    for (Mesh& m : m_meshes) m.used = false;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Ground is seen from above only: its normals are used as they are, whatever the winding.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const bool shadowed = shadows && shadows->active();
    const int calls = ForEachTerrain(world, view, true, [&](const Mesh&, engine::Vector3 origin) {
        if (shadowed) shadows->BindReceiver(engine::Matrix4x4::TRS(origin, engine::Quaternion::identity(), engine::Vector3::one()), fog);
    });
    if (shadowed) shadows->Unbind();
    glDisableClientState(GL_COLOR_ARRAY);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // Meshes of terrains gone from the scene are dropped.
    for (Mesh& m : m_meshes)
        if (!m.used) Release(m);
    std::erase_if(m_meshes, [](const Mesh& m) { return !m.used; });
    return calls;
}

int TerrainDrawer::DrawShapes(engine::World& world, const View& view) {
    glEnableClientState(GL_VERTEX_ARRAY);
    return ForEachTerrain(world, view, false, [](const Mesh&, engine::Vector3) {});
}

}  // namespace app::frontend
