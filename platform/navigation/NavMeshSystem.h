#pragma once
// The world's navigation: builds the tiled mesh, carves obstacles into it and runs the agents' crowd each frame.
//
// - The mesh is built from the active scene's enabled, non-trigger colliders on the walkable layers (boxes as
//   oriented boxes, spheres and capsules as their bounds) with the scene's NavMeshSettings, if any. A scene that
//   holds agents, obstacles or settings is built when it loads; any other scene is built at its first navigation
//   use. NavMesh::Build rebuilds on demand.
// - AfterUpdate (end of the frame's update step): obstacle changes are carved, agents whose transform was moved
//   are placed again, the crowd steps, and agents' transforms and path state are written back.
// - Once warm, a frame allocates nothing; re-carving a tile allocates the new tile's mesh data.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

class NavMeshSystem : public WorldSystem {
public:
    static constexpr int k_maxAgents = 4096;
    // Agents the crowd holds before it first grows (it doubles when full, up to k_maxAgents).
    static constexpr int k_firstCrowdCapacity = 128;

    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;

    void SceneLoaded(Scene& scene) override;
    void AfterUpdate(float dt) override;

    void Build();
    // Tiles holding mesh polygons (0 before a build or for a scene without walkable colliders).
    int builtTileCount() const;

    bool Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit& hit);
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit, int areaMask);
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask);

    // Used by the components.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool RequestPath(NavMeshAgent& agent);
    bool WarpAgent(NavMeshAgent& agent, Vector3 position);
    void StopAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);

    // The Detour mesh itself, for measuring the crowd without the engine around it.
    dtNavMesh* detourNavMesh() const;
    // The crowd stepping the agents (null before the first agent), for comparing its work with a bare crowd's.
    dtCrowd* detourCrowd() const;

    static NavMeshSystem& Current();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace engine
