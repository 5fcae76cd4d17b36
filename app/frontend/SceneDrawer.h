#pragma once
// Draws the world through the main camera: every visible MeshRenderer as its primitive mesh in its material
// colour under one directional light, playing particle systems as billboard bursts, trails as fading lines.
// The quality level sets the particle detail; the "PostProcessing" preference adds a warm grade and a vignette.
#include <array>

#include "app/frontend/PrimitiveMesh.h"

namespace engine {
class World;
class Camera;
}  // namespace engine

namespace app::frontend {

class SceneDrawer {
public:
    SceneDrawer();
    // Clears the screen and draws; leaves depth testing and lighting off for the interface drawn next.
    void Draw(engine::World& world, int screenWidth, int screenHeight);
    // Quarters of the live particles drawn at a quality level.
    static int ParticleShare(int qualityLevel);

private:
    void DrawMeshes(engine::World& world, const engine::Camera& camera);
    void DrawParticles(engine::World& world, const engine::Camera& camera);
    void DrawTrails(engine::World& world);
    void DrawPostProcessing();

    std::array<PrimitiveMesh, 6> m_meshes;
};

}  // namespace app::frontend
