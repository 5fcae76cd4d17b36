#pragma once
// Draws the world through the main camera: every visible MeshRenderer as its model (ModelCache) or its primitive
// mesh in its material colour under one directional light (the scene's Environment sets the sky, sun, ambient light
// and fog), terrains, water and lava surfaces, playing particle systems as textured billboards where the engine
// simulated them, and trails as fading lines. The sun casts shadows on the ground (ShadowMap). The quality level
// switches shadows and sets the particle detail; the "PostProcessing" preference adds a warm grade and a vignette.
#include <array>
#include <filesystem>
#include <vector>

#include "app/frontend/MeshBatch.h"
#include "app/frontend/ParticleDrawer.h"
#include "app/frontend/PrimitiveMesh.h"
#include "app/frontend/ShadowMap.h"
#include "app/frontend/TerrainDrawer.h"
#include "app/frontend/WaterDrawer.h"
#include "app/frontend/model/ModelCache.h"

namespace engine {
class World;
class Camera;
class Environment;
}  // namespace engine

namespace app::frontend {

class SceneDrawer {
public:
    // Models are looked up under models/ of the data folders, earlier folders first.
    explicit SceneDrawer(std::vector<std::filesystem::path> dataFolders);
    // Clears the screen and draws; leaves depth testing and lighting off for the interface drawn next.
    void Draw(engine::World& world, int screenWidth, int screenHeight);

private:
    // A scene's Environment: the gradient sky and sun (perspective cameras), its light and its distance fog.
    void DrawSky(const engine::Camera& camera, const engine::Environment& env);
    void DrawMeshes(engine::World& world, const engine::Camera& camera, const engine::Environment& look, bool fog);
    // The sun's depth pass: every opaque mesh and the terrain, into the shadow map (at Medium and High quality).
    void DrawShadowCasters(engine::World& world, const engine::Camera& camera, const engine::Environment& look);
    void DrawTrails(engine::World& world);
    void DrawPostProcessing();

    std::array<PrimitiveMesh, 6> m_meshes;
    TerrainDrawer m_terrain;
    ShadowMap m_shadows;
    ParticleDrawer m_particles;
    WaterDrawer m_water;
    ModelCache m_models;
    MeshBatch m_batch;           // this frame's opaque meshes, one draw per look
    MeshBatch m_seeThrough;      // a run of see-through primitives sharing a look
    MeshBatch m_casters{true};   // this frame's shadow casters, one draw
};

}  // namespace app::frontend
