#include "app/frontend/TerrainDrawer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/frontend/Gl.h"
#include "app/frontend/ShadowMap.h"
#include "platform/engine/Engine.h"
#include "platform/render/Terrain.h"

namespace app::frontend {

namespace {

constexpr int k_MaxTerrainSide = 257;

// A small, stable brightness change per vertex so wide slopes do not read as one flat colour.
float TerrainShade(int column, int row) {
    std::uint32_t h = static_cast<std::uint32_t>(column) * 73856093u ^ static_cast<std::uint32_t>(row) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 0.95f + 0.1f * static_cast<float>(h & 0xFFFF) / 65535.0f;
}

}  // namespace

void TerrainDrawer::Build(const engine::Terrain& terrain, Mesh& mesh) {
    mesh.vertices.clear();
    mesh.indices.clear();
    mesh.revision = terrain.revision();
    const engine::Heightmap& map = terrain.map();
    const int columns = map.empty() ? 2 : std::min(map.width(), k_MaxTerrainSide);
    const int rows = map.empty() ? 2 : std::min(map.height(), k_MaxTerrainSide);
    const engine::Vector3 origin = terrain.transform().position();
    mesh.vertices.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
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
        }
    }
    auto at = [columns](int column, int row) { return static_cast<std::uint32_t>(row * columns + column); };
    mesh.indices.reserve(static_cast<std::size_t>(columns - 1) * static_cast<std::size_t>(rows - 1) * 6);
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            // Counter-clockwise seen from above: row grows southwards (-z), column eastwards (+x).
            const std::uint32_t nw = at(column, row), ne = at(column + 1, row), sw = at(column, row + 1),
                                se = at(column + 1, row + 1);
            mesh.indices.insert(mesh.indices.end(), {nw, sw, ne, ne, sw, se});
        }
    }
}

TerrainDrawer::Mesh& TerrainDrawer::MeshFor(const engine::Terrain& terrain) {
    auto it = std::find_if(m_meshes.begin(), m_meshes.end(), [&](const Mesh& m) { return m.owner == terrain.handle(); });
    if (it == m_meshes.end()) {
        m_meshes.emplace_back();
        it = m_meshes.end() - 1;
        it->owner = terrain.handle();
    }
    if (it->revision != terrain.revision()) Build(terrain, *it);
    it->used = true;
    return *it;
}

bool TerrainDrawer::Any(engine::World& world) {
    for (engine::Terrain* terrain : world.FindObjectsOfType<engine::Terrain>())
        if (terrain->isActiveAndEnabled()) return true;
    return false;
}

int TerrainDrawer::ForEachTerrain(engine::World& world, const std::function<void(const Mesh&, engine::Vector3)>& draw) {
    int calls = 0;
    glMatrixMode(GL_MODELVIEW);
    for (engine::Terrain* terrain : world.FindObjectsOfType<engine::Terrain>()) {
        if (!terrain->isActiveAndEnabled()) continue;
        const Mesh& mesh = MeshFor(*terrain);
        const engine::Vector3 origin = terrain->transform().position();
        glPushMatrix();
        glTranslatef(origin.x, origin.y, origin.z);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &mesh.vertices[0].position);
        draw(mesh, origin);
        glPopMatrix();
        ++calls;
    }
    return calls;
}

int TerrainDrawer::Draw(engine::World& world, ShadowMap* shadows, bool fog) {
    for (Mesh& m : m_meshes) m.used = false;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Ground is seen from above only: its normals are used as they are, whatever the winding.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const int calls = ForEachTerrain(world, [&](const Mesh& mesh, engine::Vector3 origin) {
        glNormalPointer(GL_FLOAT, sizeof(Vertex), &mesh.vertices[0].normal);
        glColorPointer(4, GL_FLOAT, sizeof(Vertex), &mesh.vertices[0].color[0]);
        const bool shadowed = shadows && shadows->active();
        if (shadowed) shadows->BindReceiver(engine::Matrix4x4::TRS(origin, engine::Quaternion::identity(), engine::Vector3::one()), fog);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, mesh.indices.data());
        if (shadowed) shadows->Unbind();
    });
    glDisableClientState(GL_COLOR_ARRAY);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // Meshes of terrains gone from the scene are dropped.
    std::erase_if(m_meshes, [](const Mesh& m) { return !m.used; });
    return calls;
}

int TerrainDrawer::DrawShapes(engine::World& world) {
    glEnableClientState(GL_VERTEX_ARRAY);
    return ForEachTerrain(world, [](const Mesh& mesh, engine::Vector3) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, mesh.indices.data());
    });
}

}  // namespace app::frontend
