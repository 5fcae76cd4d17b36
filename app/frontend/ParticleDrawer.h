#pragma once
// Draws every playing ParticleSystem's live particles where the engine simulated them, as camera-facing
// billboards of one soft round sprite tinted by the system's colour and fading with age: one draw per system.
// The quality level draws a share of each system's particles (Low a quarter, Medium half, High all).
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace engine {
class World;
class Camera;
}  // namespace engine

namespace app::frontend {

class ParticleDrawer {
public:
    ParticleDrawer() = default;
    ~ParticleDrawer();
    ParticleDrawer(const ParticleDrawer&) = delete;
    ParticleDrawer& operator=(const ParticleDrawer&) = delete;

    // Quarters of the live particles drawn at a quality level.
    static int ParticleShare(int qualityLevel);
    // Expects the camera's projection and view loaded; returns the draw calls made.
    int Draw(engine::World& world, const engine::Camera& camera);

private:
    struct Vertex {
        float position[3];
        float uv[2];
        float color[4];
    };
    void MakeSprite();

    std::uint32_t m_sprite = 0;
    std::vector<Vertex> m_vertices;
};

}  // namespace app::frontend
