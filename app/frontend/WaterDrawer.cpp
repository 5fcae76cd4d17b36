/*
 * Rebuilds each active water surface on the CPU for the given time and draws it from client-side
 * arrays with fixed-function GL. DrawLava and DrawWater divide the surfaces by whether they glow,
 * and each runs Build and then Submit for one surface at a time, reusing the same two vectors. The
 * caller sets depth writes, blending and lighting on or off; the vertex and normal arrays are left
 * enabled afterwards.
 */
#include "app/frontend/WaterDrawer.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/Gl.h"
#include "platform/engine/Engine.h"
#include "platform/render/WaterSurface.h"

namespace app::frontend {

namespace {

constexpr float k_WaterCell = 2.5f;  // metres between grid vertices
// Beyond 96 * 2.5 = 240 metres a side the cells grow wider instead of more numerous.
constexpr int k_MaxWaterCells = 96;  // a side

// Lava's veins: bright where two drifting ridges cross, dark crust elsewhere.
float LavaVeins(float x, float z, float time) {
    const float a = std::sin(0.23f * x + 1.7f * std::sin(0.11f * z + 0.21f * time) + 0.15f * time);
    const float b = std::sin(0.19f * z + 1.3f * std::sin(0.13f * x - 0.17f * time) - 0.12f * time);
    // Each wave makes a ridge where its sine crosses zero, and the stronger one counts. Cubing
    // narrows it: 0.5 falls to 0.125.
    const float ridge = std::max(1.0f - std::fabs(a), 1.0f - std::fabs(b));
    return ridge * ridge * ridge;
}

}  // namespace

void WaterDrawer::Build(const engine::WaterSurface& surface, float time, const Light& light) {
    m_vertices.clear();
    m_indices.clear();
    const engine::Vector3 centre = surface.transform().position();
    // A side of 10 metres gives 4 cells and so 5 vertices. At least one cell keeps the divisions
    // by columns - 1 and rows - 1 below from dividing by zero.
    const int columns = std::clamp(static_cast<int>(std::ceil(surface.size.x / k_WaterCell)), 1, k_MaxWaterCells) + 1;
    const int rows = std::clamp(static_cast<int>(std::ceil(surface.size.y / k_WaterCell)), 1, k_MaxWaterCells) + 1;
    const bool lava = surface.glow > 0;
    // The floor keeps a surface without waves from dividing by zero in the crest blend.
    const float span = std::max(surface.waveHeight * 0.5f, 1e-3f);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float x = centre.x + surface.size.x * (static_cast<float>(column) / static_cast<float>(columns - 1) - 0.5f);
            const float z = centre.z + surface.size.y * (static_cast<float>(row) / static_cast<float>(rows - 1) - 0.5f);
            const float h = surface.WaveAt(x, z, time);
            constexpr float d = 0.5f;
            // Slope from samples half a metre to either side, asked of the wave itself rather than
            // of neighbouring vertices, so the grid's border gets proper normals too. A rise of
            // 0.2 over that metre gives a normal of (-0.2, 1, 0) before normalizing.
            const float hx = surface.WaveAt(x + d, z, time) - surface.WaveAt(x - d, z, time);
            const float hz = surface.WaveAt(x, z + d, time) - surface.WaveAt(x, z - d, time);
            const engine::Vector3 n = engine::Vector3{-hx / (2 * d), 1, -hz / (2 * d)}.normalized();
            const engine::Vector3 p{x, centre.y + h, z};
            engine::Color c;
            if (lava) {
                // Glowing veins over a dark crust; the colour is the light (drawn unlit).
                const float vein = LavaVeins(x, z, time);
                const engine::Color hot{surface.color.r * surface.glow, surface.color.g * surface.glow, surface.color.b * surface.glow, 1};
                c = engine::Color::Lerp(surface.crestColor, hot, vein);
                c.a = 1;
            } else {
                // Still water at h 0 is 0.25 * 0.6 = 0.15 of the way to the crest colour; the
                // blend tops out at 0.6 once h reaches 1.5 times span.
                c = engine::Color::Lerp(surface.color, surface.crestColor, std::clamp(h / span * 0.5f + 0.25f, 0.0f, 1.0f) * 0.6f);
                // The sun's glint, worked out here since the fixed lighting would only colour it per face.
                const engine::Vector3 toEye = (light.camera - p).normalized();
                const engine::Vector3 half = (toEye + light.towardsSun).normalized();
                // The high power keeps the glint small: a cosine of 0.99 gives about 0.40, one of
                // 0.95 only about 0.015.
                const float glint = std::pow(std::max(0.0f, engine::Vector3::Dot(n, half)), 80.0f) * 0.9f;
                // Alpha rises with the glint, so the highlight is not thinned by the water's
                // transparency.
                c = {c.r + light.sun.r * glint, c.g + light.sun.g * glint, c.b + light.sun.b * glint, std::min(1.0f, c.a + glint)};
            }
            m_vertices.push_back({p, n, {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), c.a}});
        }
    }
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < columns; ++column) {
            // Corners of one cell: with 5 columns, row 1 and column 2 give a 7, b 8, c 12 and e
            // 13. Both triangles share the edge b to c and wind the same way.
            const auto a = static_cast<std::uint32_t>(row * columns + column);
            const auto b = a + 1, c = a + static_cast<std::uint32_t>(columns), e = c + 1;
            m_indices.insert(m_indices.end(), {a, c, b, b, c, e});
        }
    }
}

// Reads the vectors in place, so it must follow Build, which leaves at least 2 by 2 vertices;
// indexing element 0 relies on that.
void WaterDrawer::Submit() {
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &m_vertices[0].position);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), &m_vertices[0].normal);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &m_vertices[0].color[0]);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, m_indices.data());
}

int WaterDrawer::DrawLava(engine::World& world, float time, const Light& light) {
    int calls = 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (engine::WaterSurface* s : world.FindObjectsOfType<engine::WaterSurface>()) {
        if (!s->isActiveAndEnabled() || s->glow <= 0) continue;
        Build(*s, time, light);
        // Drawn before the next surface is built, since Build clears the vectors.
        Submit();
        ++calls;
    }
    glDisableClientState(GL_COLOR_ARRAY);
    return calls;
}

int WaterDrawer::DrawWater(engine::World& world, float time, const Light& light) {
    int calls = 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Water is seen from above: its normals hold as they are, whatever the winding.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    for (engine::WaterSurface* s : world.FindObjectsOfType<engine::WaterSurface>()) {
        if (!s->isActiveAndEnabled() || s->glow > 0) continue;
        Build(*s, time, light);
        Submit();
        ++calls;
    }
    // Sets two-sided lighting on rather than restoring a saved value: the rest of the frame is
    // taken to run with it on.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glDisableClientState(GL_COLOR_ARRAY);
    return calls;
}

}  // namespace app::frontend
