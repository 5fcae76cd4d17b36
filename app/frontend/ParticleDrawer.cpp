/*
 * Draws the playing particle systems as camera-facing squares textured with one soft round sprite.
 * Each frame the live particles of a system are expanded on the CPU into a reused vertex list and
 * sent as a single draw call. The sprite is made and the GL state set only when the first system
 * with particles turns up, so a scene without any costs no GL work. Corners are built in world
 * space and no matrix is loaded here, so the camera's view and projection must already be in
 * place.
 */
#include "app/frontend/ParticleDrawer.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/Gl.h"
#include "app/frontend/GlTexture.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Application.h"

namespace app::frontend {

namespace {

constexpr int k_SpriteSide = 64;

}  // namespace

ParticleDrawer::~ParticleDrawer() {
    // Deleting a texture needs its GL context, so the drawer must be destroyed while that context
    // is still current.
    if (m_sprite) glDeleteTextures(1, &m_sprite);
}

// How many of every four particles are drawn: 1 at level 0 or below, 2 at level 1, 4 from level 2
// up.
int ParticleDrawer::ParticleShare(int qualityLevel) { return qualityLevel <= 0 ? 1 : qualityLevel == 1 ? 2 : 4; }

void ParticleDrawer::MakeSprite() {
    // A white disc whose opacity falls smoothly from a bright core to nothing at its rim.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(k_SpriteSide) * k_SpriteSide * 4);
    for (int y = 0; y < k_SpriteSide; ++y) {
        for (int x = 0; x < k_SpriteSide; ++x) {
            // Samples at pixel centres, mapped to -1..1, so the disc is symmetric: x 0 gives about
            // -0.984 and x 63 about 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / k_SpriteSide * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / k_SpriteSide * 2 - 1;
            // Clamped because the square's corners lie outside the disc; past 1 the squared
            // falloff below would rise again and light them up.
            const float r2 = std::min(1.0f, dx * dx + dy * dy);
            // The centre gives 1, stored as 255; r2 = 0.5 gives 0.25 * 0.601, about 0.15, stored
            // as 38; the rim gives 0.
            const float alpha = (1 - r2) * (1 - r2) * (0.6f + 0.4f * std::exp(-r2 * 12));
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * k_SpriteSide + static_cast<std::size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    m_sprite = UploadRgbaTexture(pixels.data(), k_SpriteSide, k_SpriteSide, k_SpriteSide * 4);
}

int ParticleDrawer::Draw(engine::World& world, const engine::Camera& camera) {
    // Offsetting corners along the camera's own axes keeps every square parallel to the screen.
    const engine::Vector3 right = camera.transform().right(), up = camera.transform().up();
    const int share = ParticleShare(engine::Application::QualityLevel());
    int calls = 0;
    bool started = false;
    for (engine::ParticleSystem* ps : world.FindObjectsOfType<engine::ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || !ps->isPlaying() || ps->particleCount() == 0) continue;
        if (!started) {
            if (!m_sprite) MakeSprite();
            glBindTexture(GL_TEXTURE_2D, m_sprite);
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glEnable(GL_BLEND);
            // Adding gives the same sum in any order, so the particles need no sorting by depth.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // glowing: particles add their light
            // Particles are still hidden by nearer solid things, but do not hide one another.
            glDepthMask(GL_FALSE);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            started = true;
        }
        m_vertices.clear();
        // Keeps the age division below defined when the lifetime is zero.
        const float life = std::max(ps->startLifetime, 1e-3f);
        const engine::Color c = ps->startColor;
        const auto& particles = ps->particles();
        // Lower quality keeps every share-th quarter: 1 of 4, 2 of 4 or all.
        for (std::size_t i = 0; i < particles.size(); ++i) {
            // Chosen by place in the list: a share of 2 keeps 0, 1, 4, 5 and so on. Index 0 always
            // passes, so a small system does not vanish.
            if (static_cast<int>(i % 4) >= share) continue;
            const engine::Particle& p = particles[i];
            const float t = std::clamp(p.age / life, 0.0f, 1.0f);
            // A start size of 1 gives a half side of 0.5 at birth and 0.8 at the end of life.
            const float half = std::max(ps->startSize, 0.02f) * 0.5f * (1.0f + 0.6f * t);  // puffs spread as they age
            const engine::Vector3 at = ps->WorldPosition(p);
            const engine::Vector3 corners[4] = {at - right * half - up * half, at + right * half - up * half,
                                                at + right * half + up * half, at - right * half + up * half};
            static constexpr float k_Uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Fades linearly to nothing at the end of life, so a particle does not pop out of
            // sight.
            const float alpha = c.a * (1.0f - t);
            for (int k = 0; k < 4; ++k)
                m_vertices.push_back({{corners[k].x, corners[k].y, corners[k].z}, {k_Uv[k][0], k_Uv[k][1]}, {c.r, c.g, c.b, alpha}});
        }
        if (m_vertices.empty()) continue;
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), m_vertices[0].position);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), m_vertices[0].uv);
        glColorPointer(4, GL_FLOAT, sizeof(Vertex), m_vertices[0].color);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_vertices.size()));
        ++calls;
    }
    // Undone only if it was set up; above all, depth writes must be on again for the next opaque
    // draw.
    if (started) {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDepthMask(GL_TRUE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    return calls;
}

}  // namespace app::frontend
