#include "platform/navigation/NavMeshSystem.h"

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

namespace engine {

BW_WORLD_SYSTEM(NavMeshSystem, 200);

namespace {

constexpr int k_layersPerTile = 4;
constexpr int k_maxObstacles = 1024;
constexpr int k_maxQueryNodes = 8192;
constexpr int k_maxPathPolys = 1024;
constexpr int k_maxCorners = 256;
constexpr int k_maxTileRebuildsPerFrame = 64;
constexpr float k_arriveTolerance = 0.1f;
constexpr float k_movedSqr = 1e-4f;  // a transform moved by more than 1 cm was moved from outside
// No velocity-sampling avoidance: it keeps a radius from mesh edges that the mesh (already shrunk by the radius)
// has paid for, so agents would stall short of goals beside walls; separation and the crowd's overlap
// resolution keep agents apart, at a fraction of the cost.
constexpr unsigned char k_agentFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

void ToDt(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

unsigned short IncludeFlags(int areaMask) { return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu); }

struct ObstacleBox {
    Vector3 center;
    Vector3 half;
    float yaw = 0;
};

ObstacleBox BoxOf(const NavMeshObstacle& o) {
    const Transform& t = o.transform();
    Vector3 s = t.lossyScale();
    ObstacleBox b;
    b.center = t.TransformPoint(o.center);
    b.half = {std::fabs(o.size.x * s.x) * 0.5f, std::fabs(o.size.y * s.y) * 0.5f, std::fabs(o.size.z * s.z) * 0.5f};
    Vector3 f = t.rotation() * Vector3::forward();
    b.yaw = (std::fabs(f.x) < 1e-5f && std::fabs(f.z) < 1e-5f) ? 0.0f : std::atan2(f.x, f.z);
    return b;
}

bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-6f; }

}  // namespace

struct NavMeshSystem::Impl {
    explicit Impl(World& w) : world(w), scratch(0) {
        agents.reserve(256);
        obstacles.reserve(64);
        pendingRemovals.reserve(64);
        polys.resize(k_maxPathPolys);
        straight.resize(k_maxCorners * 3);
        straightFlags.resize(k_maxCorners);
        straightRefs.resize(k_maxCorners);
    }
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

    std::vector<Ref<NavMeshAgent>> agents;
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

    void Clear() {
        if (crowd) dtFreeCrowd(crowd);
        if (query) dtFreeNavMeshQuery(query);
        if (tileCache) dtFreeTileCache(tileCache);
        if (navMesh) dtFreeNavMesh(navMesh);
        crowd = nullptr;
        query = nullptr;
        tileCache = nullptr;
        navMesh = nullptr;
        filterCount = 0;
        cachePending = false;
        pendingRemovals.clear();
    }

    bool HasMesh() const { return navMesh && query; }

    void EnsureBuilt() {
        if (stale) Build();
    }

    // ---- building ----

    void ReadSettings(const NavMeshSettings* s) {
        NavMeshSettings defaults;
        const NavMeshSettings& in = s ? *s : defaults;
        cfg = {};
        cfg.cellSize = std::max(0.01f, in.cellSize);
        cfg.cellHeight = cfg.cellSize * 0.5f;
        cfg.walkableSlope = std::clamp(in.maxSlope, 0.0f, 89.0f);
        cfg.agentHeight = std::max(0.1f, in.agentHeight);
        cfg.agentRadius = std::max(0.0f, in.agentRadius);
        cfg.stepHeight = std::max(0.0f, in.stepHeight);
        cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(cfg.agentHeight / cfg.cellHeight)));
        cfg.walkableClimb = static_cast<int>(std::floor(cfg.stepHeight / cfg.cellHeight));
        // A tile with its border must stay within 255 cells, so the radius in cells is bounded first.
        cfg.walkableRadius = std::min(120, static_cast<int>(std::ceil(cfg.agentRadius / cfg.cellSize)));
        cfg.tileSize = std::clamp(in.tileSize, 8, std::max(8, 255 - 2 * (cfg.walkableRadius + 3)));
    }

    // Agents and obstacles move: their own colliders are not ground.
    static bool Moving(const GameObject& go) {
        return go.GetComponentInParent<NavMeshAgent>() || go.GetComponentInParent<NavMeshObstacle>();
    }

    void Gather(Scene& scene, int walkableLayers, std::vector<navbuild::SolidBox>& boxes) {
        for (const auto& owned : scene.objects()) {
            GameObject& go = *owned;
            if (!go.activeInHierarchy()) continue;
            if (go.layer < 0 || go.layer > 31 || !(static_cast<unsigned>(walkableLayers) & (1u << go.layer))) continue;
            for (const auto& c : go.components()) {
                auto* col = dynamic_cast<Collider*>(c.get());
                if (!col || !col->enabled() || col->isTrigger || Moving(go) || col->attachedRigidbody()) continue;
                if (auto* box = dynamic_cast<BoxCollider*>(col)) {
                    const Transform& t = go.transform();
                    Vector3 h = box->size * 0.5f;
                    std::array<Vector3, 8> corners;
                    for (int i = 0; i < 8; ++i)
                        corners[i] = t.TransformPoint(box->center + Vector3{(i & 1) ? h.x : -h.x,
                                                                            (i & 2) ? h.y : -h.y,
                                                                            (i & 4) ? h.z : -h.z});
                    boxes.push_back(navbuild::MakeBox(corners));
                } else {
                    Bounds b = col->bounds();
                    boxes.push_back(navbuild::MakeAxisAlignedBox(b.min(), b.max()));
                }
            }
        }
    }

    void Build() {
        Scene& scene = world.activeScene();
        stale = false;
        builtFor = &scene;
        builtFrame = world.time().frameCount;
        Clear();
        for (auto& r : agents)
            if (NavMeshAgent* a = r.get()) a->m_crowdIndex = -1;

        NavMeshSettings* settings = nullptr;
        for (const auto& o : scene.objects())
            if (!settings && o->activeInHierarchy()) settings = o->GetComponent<NavMeshSettings>();
        ReadSettings(settings);
        std::vector<navbuild::SolidBox> boxes;
        Gather(scene, settings ? settings->walkableLayers : -1, boxes);
        if (!boxes.empty()) BuildTiles(boxes);

        for (auto& r : obstacles)
            if (NavMeshObstacle* o = r.get()) {
                o->m_ref = 0;
                o->m_carved = false;
                o->m_appliedCarving = false;
            }
        if (tileCache) {
            UpdateObstacles(true);
            FinishCarving(1 << 20);
        }
        meshChanged = false;
        for (auto& r : agents)
            if (NavMeshAgent* a = r.get()) {
                Place(*a, a->transform().position());
                Submit(*a);
            }
    }

    void BuildTiles(const std::vector<navbuild::SolidBox>& boxes) {
        Vector3 lo = boxes[0].min, hi = boxes[0].max;
        for (const auto& b : boxes) {
            lo = Vector3::Min(lo, b.min);
            hi = Vector3::Max(hi, b.max);
        }
        float bmin[3], bmax[3];
        ToDt(lo, bmin);
        ToDt(hi, bmax);
        int gw = 0, gh = 0;
        rcCalcGridSize(bmin, bmax, cfg.cellSize, &gw, &gh);
        const int ts = cfg.tileSize;
        const int tw = std::max(1, (gw + ts - 1) / ts), th = std::max(1, (gh + ts - 1) / ts);

        int maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(tw * th * k_layersPerTile)));
        int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned>(maxTiles)));
        if (tileBits > 16) {
            Log::Error(Str("Navigation mesh not built: the level needs ", tw * th, " tiles; raise tileSize"));
            return;
        }
        int polyBits = 22 - tileBits;

        dtTileCacheParams tcp{};
        dtVcopy(tcp.orig, bmin);
        tcp.cs = cfg.cellSize;
        tcp.ch = cfg.cellHeight;
        tcp.width = ts;
        tcp.height = ts;
        tcp.walkableHeight = cfg.agentHeight;
        tcp.walkableRadius = cfg.agentRadius;
        tcp.walkableClimb = cfg.stepHeight;
        tcp.maxSimplificationError = 1.3f;
        tcp.maxTiles = maxTiles;
        tcp.maxObstacles = k_maxObstacles;
        if (scratch.block.empty()) scratch.block.resize(256 * 1024);
        tileCache = dtAllocTileCache();
        if (!tileCache || dtStatusFailed(tileCache->init(&tcp, &scratch, &compressor, &meshProcess))) {
            Log::Error("Navigation mesh not built: the tile cache could not start");
            Clear();
            return;
        }
        dtNavMeshParams nmp{};
        dtVcopy(nmp.orig, bmin);
        nmp.tileWidth = ts * cfg.cellSize;
        nmp.tileHeight = ts * cfg.cellSize;
        nmp.maxTiles = maxTiles;
        nmp.maxPolys = 1 << polyBits;
        navMesh = dtAllocNavMesh();
        query = dtAllocNavMeshQuery();
        if (!navMesh || dtStatusFailed(navMesh->init(&nmp)) || !query ||
            dtStatusFailed(query->init(navMesh, k_maxQueryNodes))) {
            Log::Error("Navigation mesh not built: Detour could not start");
            Clear();
            return;
        }

        rcContext ctx(false);
        std::vector<navbuild::LayerData> layers;
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx) {
                layers.clear();
                if (!navbuild::BuildTileLayers(ctx, cfg, bmin, bmax[1], tx, ty, boxes, compressor, layers))
                    Log::Error(Str("Navigation tile ", tx, ",", ty, " failed to build"));
                for (auto& l : layers)
                    if (dtStatusFailed(tileCache->addTile(l.data, l.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                        Log::Error(Str("Navigation tile ", tx, ",", ty, " has too many layers"));
                        dtFree(l.data);
                    }
            }
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx) tileCache->buildNavMeshTilesAt(tx, ty, navMesh);
    }

    // ---- obstacles ----

    // Gives the tile cache every obstacle change; false when its request queue is full (retried later).
    bool Apply(NavMeshObstacle& o) {
        const bool want = o.carving && o.isActiveAndEnabled();
        ObstacleBox box = BoxOf(o);
        if (o.m_ref) {
            dtStatus s = tileCache->removeObstacle(o.m_ref);
            if (dtStatusFailed(s) && dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) return false;
            o.m_ref = 0;
            o.m_carved = false;
            cachePending = true;
        }
        if (want) {
            // Grown by the agent radius so agents' centres keep clear of it; deep enough to cut the floor below.
            float half[3] = {box.half.x + cfg.agentRadius, box.half.y + cfg.agentHeight * 0.5f, box.half.z + cfg.agentRadius};
            float c[3] = {box.center.x, box.center.y - cfg.agentHeight * 0.5f, box.center.z};
            dtObstacleRef ref = 0;
            dtStatus s;
            if (std::fabs(box.yaw) < 1e-4f) {
                float bmin[3] = {c[0] - half[0], c[1] - half[1], c[2] - half[2]};
                float bmax[3] = {c[0] + half[0], c[1] + half[1], c[2] + half[2]};
                s = tileCache->addBoxObstacle(bmin, bmax, &ref);
            } else {
                s = tileCache->addBoxObstacle(c, half, box.yaw, &ref);
            }
            if (dtStatusFailed(s)) {
                if (dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) return false;
                Log::Warning(Str("Navigation obstacle '", o.gameObject().name(), "' could not be added"));
            }
            o.m_ref = ref;
            cachePending = true;
        }
        o.m_appliedCenter = box.center;
        o.m_appliedHalf = box.half;
        o.m_appliedYaw = box.yaw;
        o.m_appliedCarving = want;
        return true;
    }

    bool Changed(const NavMeshObstacle& o) const {
        const bool want = o.carving && o.isActiveAndEnabled();
        if (want != o.m_appliedCarving) return true;
        if (!want) return false;
        ObstacleBox b = BoxOf(o);
        return !Near(b.center, o.m_appliedCenter) || !Near(b.half, o.m_appliedHalf) ||
               std::fabs(b.yaw - o.m_appliedYaw) > 1e-3f;
    }

    void UpdateObstacles(bool all) {
        for (std::size_t i = 0; i < pendingRemovals.size();) {
            dtStatus s = tileCache->removeObstacle(pendingRemovals[i]);
            if (dtStatusFailed(s) && dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) break;
            pendingRemovals[i] = pendingRemovals.back();
            pendingRemovals.pop_back();
            cachePending = true;
        }
        for (auto& r : obstacles) {
            NavMeshObstacle* o = r.get();
            if (!o || !(all || Changed(*o))) continue;
            if (!Apply(*o)) {
                // The request queue is full: let the cache take what it has, then try once more.
                tileCache->update(0, navMesh, nullptr);
                if (!Apply(*o)) break;
            }
        }
    }

    void FinishCarving(int maxRebuilds) {
        if (!cachePending) return;
        bool upToDate = false;
        for (int i = 0; i < maxRebuilds && !upToDate; ++i) tileCache->update(0, navMesh, &upToDate);
        cachePending = !upToDate;
        meshChanged = true;
        if (upToDate)
            for (auto& r : obstacles)
                if (NavMeshObstacle* o = r.get()) o->m_carved = o->m_ref != 0;
    }

    // ---- agents ----

    int FilterFor(int mask) {
        for (int i = 0; i < filterCount; ++i)
            if (filterMasks[i] == mask) return i;
        if (filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            if (!warnedFilters) Log::Warning("Navigation: too many different agent area masks; using the first");
            warnedFilters = true;
            return 0;
        }
        filterMasks[filterCount] = mask;
        crowd->getEditableFilter(filterCount)->setIncludeFlags(IncludeFlags(mask));
        crowd->getEditableFilter(filterCount)->setExcludeFlags(0);
        return filterCount++;
    }

    bool EnsureCrowd() {
        if (crowd) return true;
        if (!HasMesh()) return false;
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(k_maxAgents, std::max(1.0f, cfg.agentRadius * 2.0f), navMesh)) {
            Log::Error("Navigation: the agent crowd could not start");
            if (crowd) dtFreeCrowd(crowd);
            crowd = nullptr;
            return false;
        }
        filterCount = 0;
        FilterFor(NavMesh::AllAreas);
        return true;
    }

    dtCrowdAgentParams ParamsOf(NavMeshAgent& a) {
        dtCrowdAgentParams p{};
        p.radius = std::max(0.01f, a.radius);
        p.height = std::max(0.01f, a.height);
        p.maxAcceleration = std::max(0.0f, a.acceleration);
        p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = k_agentFlags;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = static_cast<unsigned char>(FilterFor(a.areaMask));
        a.m_appliedSpeed = p.maxSpeed;
        a.m_appliedAcceleration = a.acceleration;
        a.m_appliedRadius = a.radius;
        a.m_appliedHeight = a.height;
        a.m_appliedFilter = a.areaMask;
        return p;
    }

    bool ParamsChanged(const NavMeshAgent& a) const {
        float speed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
        return speed != a.m_appliedSpeed || a.acceleration != a.m_appliedAcceleration || a.radius != a.m_appliedRadius ||
               a.height != a.m_appliedHeight || a.areaMask != a.m_appliedFilter;
    }

    void Extents(float* out, float horizontal) const {
        out[0] = horizontal;
        out[1] = std::max(cfg.agentHeight, 1.0f);
        out[2] = horizontal;
    }

    dtPolyRef Nearest(Vector3 p, float horizontal, int mask, float* nearest) {
        float ext[3], pos[3];
        Extents(ext, horizontal);
        ToDt(p, pos);
        filter.setIncludeFlags(IncludeFlags(mask));
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, nearest))) return 0;
        return ref;
    }

    // When `endRef` cannot be reached from `startRef`: the reachable mesh point nearest `endPos` (the search has
    // visited every polygon it can reach, so its node pool holds the reachable region). False when reachable.
    bool ClosestReachable(dtPolyRef startRef, const float* startPos, dtPolyRef endRef, const float* endPos,
                          const dtQueryFilter* f, dtPolyRef& bestRef, float* bestPos) {
        int& count = pathCount;
        count = 0;
        query->findPath(startRef, endRef, startPos, endPos, f, polys.data(), &count, k_maxPathPolys);
        if (count == 0 || polys[count - 1] == endRef) return false;
        const dtNodePool* pool = query->getNodePool();
        float bestDist = 1e30f;
        bestRef = 0;
        for (int i = 1; i <= pool->getNodeCount(); ++i) {
            const dtNode* n = pool->getNodeAtIdx(static_cast<unsigned>(i));
            if (!n || !n->id) continue;
            float p[3];
            if (dtStatusFailed(query->closestPointOnPoly(n->id, endPos, p, nullptr))) continue;
            float d = dtVdistSqr(p, endPos);
            if (d < bestDist) {
                bestDist = d;
                bestRef = n->id;
                dtVcopy(bestPos, p);
            }
        }
        if (!bestRef) {
            bestRef = polys[count - 1];
            query->closestPointOnPoly(bestRef, endPos, bestPos, nullptr);
        }
        return true;
    }

    void Unplace(NavMeshAgent& a) {
        if (crowd && a.m_crowdIndex >= 0) crowd->removeAgent(a.m_crowdIndex);
        a.m_crowdIndex = -1;
        a.m_velocity = {};
    }

    // Puts the agent on the mesh at the point nearest `at`; false when there is none (the agent then stays
    // where it was when `keepOnFail`, else it is off the mesh).
    bool Place(NavMeshAgent& a, Vector3 at, bool keepOnFail = false) {
        a.m_lastPosition = a.transform().position();
        if (!EnsureCrowd()) return false;
        float nearest[3];
        if (!Nearest(at, std::max(2.0f, a.radius * 4.0f), a.areaMask, nearest)) {
            if (!keepOnFail) Unplace(a);
            return false;
        }
        Unplace(a);
        dtCrowdAgentParams p = ParamsOf(a);
        int idx = crowd->addAgent(nearest, &p);
        if (idx < 0) {
            if (!warnedFull) Log::Warning(Str("Navigation: more than ", k_maxAgents, " agents; the rest stay still"));
            warnedFull = true;
            return false;
        }
        a.m_crowdIndex = idx;
        a.transform().SetPosition(FromDt(nearest));
        a.m_lastPosition = a.transform().position();
        return true;
    }

    bool Submit(NavMeshAgent& a) {
        a.m_waitingOnPartial = false;
        a.m_partialGoal = false;
        if (a.m_crowdIndex < 0 || !a.m_hasDestination) return false;
        float nearest[3];
        dtPolyRef ref = Nearest(a.m_destination, std::max(1.0f, a.radius * 2.0f + 0.5f), a.areaMask, nearest);
        if (!ref) {
            crowd->resetMoveTarget(a.m_crowdIndex);
            a.m_pathStatus = NavMeshPathStatus::PathInvalid;
            a.m_pathPending = false;
            a.m_hasPath = false;
            return false;
        }
        crowd->requestMoveTarget(a.m_crowdIndex, ref, nearest);
        a.m_pathPending = true;
        a.m_hasPath = false;
        a.m_remainingDistance = Vector3::Distance(a.transform().position(), FromDt(nearest));
        return true;
    }

    void Stop(NavMeshAgent& a) {
        if (a.m_crowdIndex < 0) return;
        crowd->resetMoveTarget(a.m_crowdIndex);
        dtCrowdAgent* ag = crowd->getEditableAgent(a.m_crowdIndex);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        a.m_velocity = {};
        a.m_hasPath = false;
        a.m_pathPending = false;
    }

    void BeforeCrowd(NavMeshAgent& a) {
        Vector3 pos = a.transform().position();
        bool moved = (pos - a.m_lastPosition).sqrMagnitude() > k_movedSqr;
        if (a.m_crowdIndex < 0) {
            if (moved || meshChanged) {
                if (Place(a, pos)) Submit(a);
            }
            return;
        }
        if (moved) {
            if (Place(a, pos)) Submit(a);
            return;
        }
        if (ParamsChanged(a)) {
            dtCrowdAgentParams p = ParamsOf(a);
            crowd->updateAgentParameters(a.m_crowdIndex, &p);
        }
        if (meshChanged && (a.m_waitingOnPartial || a.m_partialGoal)) Submit(a);
    }

    void AfterCrowd(NavMeshAgent& a, float dt) {
        if (a.m_crowdIndex < 0) return;
        const dtCrowdAgent* ag = crowd->getAgent(a.m_crowdIndex);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // Its polygon went away (carved or rebuilt): stand on the nearest mesh point and carry on.
            if (Place(a, a.transform().position())) Submit(a);
            return;
        }
        Vector3 pos = FromDt(ag->npos);
        a.m_velocity = FromDt(ag->vel);
        switch (ag->targetState) {
            case DT_CROWDAGENT_TARGET_NONE:
            case DT_CROWDAGENT_TARGET_VELOCITY:
                a.m_pathPending = false;
                a.m_hasPath = false;
                break;
            case DT_CROWDAGENT_TARGET_FAILED:
                a.m_pathPending = false;
                a.m_hasPath = false;
                a.m_pathStatus = NavMeshPathStatus::PathInvalid;
                break;
            case DT_CROWDAGENT_TARGET_VALID: {
                if (!a.m_partialGoal && ag->corridor.getLastPoly() != ag->targetRef) {
                    // Cut off: walk to the reachable point nearest the destination instead.
                    dtPolyRef bestRef = 0;
                    float best[3];
                    if (ClosestReachable(ag->corridor.getFirstPoly(), ag->npos, ag->targetRef, ag->targetPos,
                                         crowd->getFilter(ag->params.queryFilterType), bestRef, best)) {
                        crowd->requestMoveTarget(a.m_crowdIndex, bestRef, best);
                        a.m_partialGoal = true;
                        a.m_pathEnd = FromDt(best);
                    }
                }
                a.m_pathPending = false;
                a.m_hasPath = true;
                const bool partial = a.m_partialGoal || ag->corridor.getLastPoly() != ag->targetRef;
                a.m_pathStatus = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
                Vector3 end = FromDt(ag->corridor.getTarget());
                a.m_pathEnd = end;
                float dist = 0;
                bool reachesEnd = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
                Vector3 prev = pos;
                for (int i = 0; i < ag->ncorners; ++i) {
                    Vector3 c = FromDt(&ag->cornerVerts[i * 3]);
                    dist += Vector3::Distance(prev, c);
                    prev = c;
                }
                if (ag->ncorners == 0 || !reachesEnd) dist += Vector3::Distance(prev, end);
                a.m_remainingDistance = dist;
                if (reachesEnd && dist <= std::max(a.stoppingDistance, k_arriveTolerance)) {
                    if (a.stoppingDistance < k_arriveTolerance) {
                        dtCrowdAgent* e = crowd->getEditableAgent(a.m_crowdIndex);
                        float target[3];
                        ToDt(end, target);
                        e->corridor.movePosition(target, query, crowd->getFilter(e->params.queryFilterType));
                        dtVcopy(e->npos, e->corridor.getPos());
                        pos = FromDt(e->npos);
                        a.m_remainingDistance = Vector3::Distance(pos, end);
                    }
                    Stop(a);
                    a.m_waitingOnPartial = partial;
                }
                break;
            }
            default:  // requesting or waiting for the path queue
                if (a.m_partialGoal) break;  // heading for the nearest reachable point: the path is known
                a.m_pathPending = true;
                a.m_hasPath = false;
                if (a.m_hasDestination) a.m_remainingDistance = Vector3::Distance(pos, a.m_destination);
                break;
        }
        Transform& t = a.transform();
        t.SetPosition(pos);
        a.m_lastPosition = t.position();
        Vector3 flat{a.m_velocity.x, 0, a.m_velocity.z};
        if (flat.sqrMagnitude() > 0.01f && a.angularSpeed > 0) {
            Quaternion want = Quaternion::LookRotation(flat);
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), want, a.angularSpeed * dt));
        }
    }

    void Step(float dt) {
        if (stale && (!agents.empty() || !obstacles.empty())) Build();
        if (!tileCache && !crowd) return;
        if (tileCache) {
            UpdateObstacles(false);
            FinishCarving(k_maxTileRebuildsPerFrame);
        }
        if (!crowd) {
            meshChanged = false;
            return;
        }
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (NavMeshAgent* a = agents[i].get()) BeforeCrowd(*a);
        meshChanged = false;
        crowd->update(dt, nullptr);
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (NavMeshAgent* a = agents[i].get()) AfterCrowd(*a, dt);
    }
};

NavMeshSystem::NavMeshSystem(World& world) : m(std::make_unique<Impl>(world)) {}
NavMeshSystem::~NavMeshSystem() = default;

NavMeshSystem& NavMeshSystem::Current() {
    NavMeshSystem* s = World::Current().System<NavMeshSystem>();
    if (!s) throw EngineError("navigation is not running in this world");
    return *s;
}

void NavMeshSystem::SceneLoaded(Scene& scene) {
    if (m->builtFor == &scene && m->builtFrame == m->world.time().frameCount && !m->stale) return;
    bool wanted = !m->agents.empty() || !m->obstacles.empty();
    for (const auto& o : scene.objects())
        if (!wanted && o->GetComponent<NavMeshSettings>()) wanted = true;
    if (wanted) {
        m->Build();
    } else {
        m->Clear();
        m->stale = true;
    }
}

void NavMeshSystem::AfterUpdate(float dt) { m->Step(dt); }

void NavMeshSystem::Build() { m->Build(); }

int NavMeshSystem::builtTileCount() const {
    if (!m->navMesh) return 0;
    int n = 0;
    const dtNavMesh* nav = m->navMesh;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header && t->header->polyCount > 0) ++n;
    }
    return n;
}

dtNavMesh* NavMeshSystem::detourNavMesh() const { return m->navMesh; }

bool NavMeshSystem::Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit& hit) {
    m->EnsureBuilt();
    hit = NavMeshHit{};
    hit.position = from;
    if (!m->HasMesh()) return false;
    float start[3];
    dtPolyRef ref = m->Nearest(from, m->cfg.cellSize * 2.0f, areaMask, start);
    if (!ref) return false;
    float end[3], t = 0, normal[3] = {0, 0, 0};
    ToDt(to, end);
    int count = 0;
    m->query->raycast(ref, start, end, &m->filter, &t, normal, m->polys.data(), &count, k_maxPathPolys);
    const bool stopped = t <= 1.0f;
    Vector3 s = FromDt(start);
    Vector3 p = stopped ? Vector3::LerpUnclamped(s, to, t) : to;
    dtPolyRef last = count > 0 ? m->polys[count - 1] : ref;
    float pp[3], h = 0;
    ToDt(p, pp);
    if (dtStatusSucceed(m->query->getPolyHeight(last, pp, &h))) p.y = h;
    unsigned char area = 0;
    m->navMesh->getPolyArea(last, &area);
    hit.position = p;
    hit.normal = stopped ? FromDt(normal) : Vector3{};
    hit.distance = Vector3::Distance(s, p);
    hit.mask = 1 << area;
    hit.hit = stopped;
    return stopped;
}

bool NavMeshSystem::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit, int areaMask) {
    m->EnsureBuilt();
    hit = NavMeshHit{};
    hit.position = point;
    if (!m->HasMesh() || maxDistance <= 0) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance}, pos[3], nearest[3];
    ToDt(point, pos);
    m->filter.setIncludeFlags(IncludeFlags(areaMask));
    dtPolyRef ref = 0;
    if (dtStatusFailed(m->query->findNearestPoly(pos, ext, &m->filter, &ref, nearest)) || !ref) return false;
    Vector3 p = FromDt(nearest);
    float d = Vector3::Distance(p, point);
    if (d > maxDistance) return false;
    unsigned char area = 0;
    m->navMesh->getPolyArea(ref, &area);
    hit.position = p;
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

bool NavMeshSystem::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask) {
    m->EnsureBuilt();
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    if (!m->HasMesh()) return false;
    const float reach = std::max(1.0f, m->cfg.agentRadius * 2.0f + 0.5f);
    float start[3], end[3];
    dtPolyRef startRef = m->Nearest(from, reach, areaMask, start);
    dtPolyRef endRef = m->Nearest(to, reach, areaMask, end);
    if (!startRef || !endRef) return false;
    dtPolyRef bestRef = 0;
    float best[3];
    const bool partial = m->ClosestReachable(startRef, start, endRef, end, &m->filter, bestRef, best);
    int count = m->pathCount;
    if (partial) {
        dtVcopy(end, best);
        m->query->findPath(startRef, bestRef, start, end, &m->filter, m->polys.data(), &count, k_maxPathPolys);
    }
    if (count == 0) return false;
    int corners = 0;
    m->query->findStraightPath(start, end, m->polys.data(), count, m->straight.data(), m->straightFlags.data(),
                               m->straightRefs.data(), &corners, k_maxCorners);
    for (int i = 0; i < corners; ++i) path.corners.push_back(FromDt(&m->straight[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    if (agent.m_listIndex >= 0) return;
    agent.m_listIndex = static_cast<int>(m->agents.size());
    m->agents.emplace_back(&agent);
    // Built now (so the agent stands on the mesh at once) unless there is a mesh already; a scene load that
    // enables agents builds here, and SceneLoaded then keeps that build.
    m->EnsureBuilt();
    if (m->Place(agent, agent.transform().position())) m->Submit(agent);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent.m_listIndex < 0) return;
    m->Unplace(agent);
    std::size_t i = static_cast<std::size_t>(agent.m_listIndex);
    m->agents[i] = m->agents.back();
    m->agents.pop_back();
    if (i < m->agents.size())
        if (NavMeshAgent* moved = m->agents[i].get()) moved->m_listIndex = static_cast<int>(i);
    agent.m_listIndex = -1;
}

bool NavMeshSystem::RequestPath(NavMeshAgent& agent) { return m->Submit(agent); }

bool NavMeshSystem::WarpAgent(NavMeshAgent& agent, Vector3 position) {
    m->EnsureBuilt();
    if (agent.m_listIndex < 0) return false;
    return m->Place(agent, position, true);
}

void NavMeshSystem::StopAgent(NavMeshAgent& agent) { m->Stop(agent); }

void NavMeshSystem::AddObstacle(NavMeshObstacle& obstacle) {
    if (obstacle.m_listIndex >= 0) return;
    obstacle.m_listIndex = static_cast<int>(m->obstacles.size());
    m->obstacles.emplace_back(&obstacle);
    obstacle.m_appliedCarving = false;
    obstacle.m_ref = 0;
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    if (obstacle.m_listIndex < 0) return;
    if (obstacle.m_ref && m->tileCache) {
        dtStatus s = m->tileCache->removeObstacle(obstacle.m_ref);
        if (dtStatusFailed(s) && dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) m->pendingRemovals.push_back(obstacle.m_ref);
        m->cachePending = true;
    }
    obstacle.m_ref = 0;
    obstacle.m_carved = false;
    obstacle.m_appliedCarving = false;
    std::size_t i = static_cast<std::size_t>(obstacle.m_listIndex);
    m->obstacles[i] = m->obstacles.back();
    m->obstacles.pop_back();
    if (i < m->obstacles.size())
        if (NavMeshObstacle* moved = m->obstacles[i].get()) moved->m_listIndex = static_cast<int>(i);
    obstacle.m_listIndex = -1;
}

// ---- the static facade ----

void NavMesh::Build() { NavMeshSystem::Current().Build(); }

bool NavMesh::Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit& hit) {
    return NavMeshSystem::Current().Raycast(from, to, areaMask, hit);
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit, int areaMask) {
    return NavMeshSystem::Current().SamplePosition(point, maxDistance, hit, areaMask);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask) {
    return NavMeshSystem::Current().CalculatePath(from, to, path, areaMask);
}

}  // namespace engine
