#pragma once
// The inside of NavMeshSystem, shared by its sources (scene build, carving, crowd, queries); only they include it.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuild.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/physics/Collider.h"
#include "platform/navigation/NavMeshSystem.h"

namespace engine {

struct NavMeshSystem::Impl {
    static constexpr int k_layersPerTile = 4;
    static constexpr int k_maxObstacles = 1024;
    static constexpr int k_maxQueryNodes = 8192;
    static constexpr int k_maxPathPolys = 1024;
    static constexpr int k_maxCorners = 256;
    static constexpr int k_maxTileRebuildsPerFrame = 64;
    static constexpr float k_arriveTolerance = 0.1f;
    static constexpr float k_movedSqr = 1e-4f;  // a transform moved by more than 1 cm was moved from outside
    // No velocity-sampling avoidance: it keeps a radius from mesh edges that the mesh (already shrunk by the radius)
    // has paid for, so agents would stall short of goals beside walls; separation and the crowd's overlap
    // resolution keep agents apart, at a fraction of the cost.
    static constexpr unsigned char k_agentFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

    static void ToDt(Vector3 v, float* out) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    static Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

    static unsigned short IncludeFlags(int areaMask) { return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu); }

    struct ObstacleBox {
        Vector3 center;
        Vector3 half;
        float yaw = 0;
    };

    static ObstacleBox BoxOf(const NavMeshObstacle& o) {
        const Transform& t = o.transform();
        Vector3 s = t.lossyScale();
        ObstacleBox b;
        b.center = t.TransformPoint(o.center);
        b.half = {std::fabs(o.size.x * s.x) * 0.5f, std::fabs(o.size.y * s.y) * 0.5f, std::fabs(o.size.z * s.z) * 0.5f};
        Vector3 f = t.rotation() * Vector3::forward();
        b.yaw = (std::fabs(f.x) < 1e-5f && std::fabs(f.z) < 1e-5f) ? 0.0f : std::atan2(f.x, f.z);
        return b;
    }

    static bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-6f; }

    explicit Impl(World& w);
    ~Impl() { Clear(); }

    World& world;
    navbuild::BuildConfig cfg;
    dtNavMesh* navMesh = nullptr;
    dtTileCache* tileCache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    navbuild::ScratchAllocator scratch;
    navbuild::RawCompressor compressor;
    navbuild::AreaFlagsProcess meshProcess;
    dtQueryFilter filter;
    int filterMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    int filterCount = 0;
    bool warnedFilters = false, warnedFull = false;

    // The enabled agents with their transforms, walked in one pass before and one after the crowd steps. An
    // agent is in the list exactly while it is enabled (it leaves in OnDisable, which the world runs before
    // destroying a component), so the pointers stay good.
    struct LiveAgent {
        NavMeshAgent* agent;
        Transform* transform;
    };
    std::vector<LiveAgent> agents;
    // The crowd sweeps every slot it has several times a step, so it starts small and doubles when full.
    int crowdCapacity = k_firstCrowdCapacity;
    std::vector<Ref<NavMeshObstacle>> obstacles;
    std::vector<dtObstacleRef> pendingRemovals;
    bool cachePending = false;
    bool meshChanged = false;

    bool stale = true;           // no mesh for the current scene yet
    const Scene* builtFor = nullptr;
    std::uint64_t builtFrame = 0;

    std::vector<dtPolyRef> polys;
    int pathCount = 0;  // polygons of the last path search in `polys`
    std::vector<float> straight;
    std::vector<unsigned char> straightFlags;
    std::vector<dtPolyRef> straightRefs;

    void Clear();

    bool HasMesh() const;

    void EnsureBuilt();

    // ---- building ----

    void ReadSettings(const NavMeshSettings* s);

    // Agents and obstacles move: their own colliders are not ground.
    static bool Moving(const GameObject& go);

    void Gather(Scene& scene, int walkableLayers, std::vector<navbuild::SolidBox>& boxes);

    void Build();

    void BuildTiles(const std::vector<navbuild::SolidBox>& boxes);

    // ---- obstacles ----

    // Gives the tile cache every obstacle change; false when its request queue is full (retried later).
    bool Apply(NavMeshObstacle& o);

    // Whether the obstacle's carving or box differs from what the mesh has (remembering what it checked).
    bool Changed(NavMeshObstacle& o) const;

    void UpdateObstacles(bool all);

    void FinishCarving(int maxRebuilds);

    // ---- agents ----

    int FilterFor(int mask);

    bool EnsureCrowd();

    // A crowd of twice the capacity holding every agent as it stands (same slot, position, velocity, path and
    // target; a path still being planned is asked for again); false at the most agents a world may have.
    bool GrowCrowd();

    dtCrowdAgentParams ParamsOf(NavMeshAgent& a);

    bool ParamsChanged(const NavMeshAgent& a) const;

    void Extents(float* out, float horizontal) const;

    dtPolyRef Nearest(Vector3 p, float horizontal, int mask, float* nearest);

    // When `endRef` cannot be reached from `startRef`: the reachable mesh point nearest `endPos` (the search has
    // visited every polygon it can reach, so its node pool holds the reachable region). False when reachable.
    bool ClosestReachable(dtPolyRef startRef, const float* startPos, dtPolyRef endRef, const float* endPos, const dtQueryFilter* f, dtPolyRef& bestRef, float* bestPos);

    void Unplace(NavMeshAgent& a);

    // Puts the agent on the mesh at the point nearest `at`; false when there is none (the agent then stays
    // where it was when `keepOnFail`, else it is off the mesh).
    bool Place(NavMeshAgent& a, Vector3 at, bool keepOnFail = false);

    bool Submit(NavMeshAgent& a);

    void Stop(NavMeshAgent& a);

    void BeforeCrowd(const LiveAgent& live);

    // Turns an upright facing (a rotation about the vertical alone) towards a flat way by at most `maxDegrees`,
    // working on the heading's sine and cosine instead of angles; false for a tilted facing, which the general
    // rotation maths turns instead. Keeps the last step's sine and cosine, so agents turning alike share them.
    class UprightTurner {
    public:
        bool Turn(Quaternion from, Vector3 way, float maxDegrees, Quaternion& out);

    private:
        float m_degrees = -1, m_cos = 1, m_sin = 0;
    };
    UprightTurner turner;

    void AfterCrowd(const LiveAgent& live, float dt);

    void Step(float dt);
};

}  // namespace engine
