// The navigation mesh of a scene: its walkable colliders gathered and built into tiles (Recast) at load or on demand.
#include "platform/navigation/NavMeshSystemImpl.h"

namespace engine {

// Null settings mean the defaults of NavMeshSettings. Out-of-range values are clamped, not
// rejected, so cellSize stays above zero for the divisions below.
void NavMeshSystem::Impl::ReadSettings(const NavMeshSettings* s) {
    NavMeshSettings defaults;
    const NavMeshSettings& in = s ? *s : defaults;
    cfg = {};
    cfg.cellSize = std::max(0.01f, in.cellSize);
    cfg.cellHeight = cfg.cellSize * 0.5f;
    cfg.walkableSlope = std::clamp(in.maxSlope, 0.0f, 89.0f);
    cfg.agentHeight = std::max(0.1f, in.agentHeight);
    cfg.agentRadius = std::max(0.0f, in.agentRadius);
    cfg.stepHeight = std::max(0.0f, in.stepHeight);
    // Height and radius round up to whole cells and climb rounds down, so the grid never allows
    // more than the settings do. The defaults (cells 0.2 wide and 0.1 high) give height 20, climb
    // 4 and radius 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(cfg.agentHeight / cfg.cellHeight)));
    cfg.walkableClimb = static_cast<int>(std::floor(cfg.stepHeight / cfg.cellHeight));
    // A tile with its border must stay within 255 cells, so the radius in cells is bounded first.
    cfg.walkableRadius = std::min(120, static_cast<int>(std::ceil(cfg.agentRadius / cfg.cellSize)));
    // The border is the radius plus 3 cells on both sides. A radius of 3 cells allows tiles up to
    // 243; the largest radius, 120, leaves at most 9, so the upper bound stays above the lower one
    // of 8.
    cfg.tileSize = std::clamp(in.tileSize, 8, std::max(8, 255 - 2 * (cfg.walkableRadius + 3)));
}

// The parent lookup also covers colliders on children of an agent or obstacle.
bool NavMeshSystem::Impl::Moving(const GameObject& go) {
    return go.GetComponentInParent<NavMeshAgent>() || go.GetComponentInParent<NavMeshObstacle>();
}

void NavMeshSystem::Impl::Gather(Scene& scene, int walkableLayers, std::vector<navbuild::SolidBox>& boxes) {
    for (const auto& owned : scene.objects()) {
        GameObject& go = *owned;
        if (!go.activeInHierarchy()) continue;
        // The range test comes first because shifting by a negative amount or by 32 and more is
        // undefined. A mask of -1 lets all 32 layers through.
        if (go.layer() < 0 || go.layer() > 31 || !(static_cast<unsigned>(walkableLayers) & (1u << go.layer()))) continue;
        for (const auto& c : go.components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (!col || !col->enabled() || col->isTrigger() || Moving(go) || col->attachedRigidbody()) continue;
            if (auto* box = dynamic_cast<BoxCollider*>(col)) {
                const Transform& t = go.transform();
                Vector3 h = box->size() * 0.5f;
                std::array<Vector3, 8> corners;
                // The three low bits of i choose the signs, so i = 5 (binary 101) is the corner at
                // +x, -y, +z. Transforming each corner keeps the box's rotation and scale.
                for (int i = 0; i < 8; ++i)
                    corners[i] = t.TransformPoint(box->center() + Vector3{(i & 1) ? h.x : -h.x,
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

// The steps depend on each other: old mesh freed, settings read, tiles built, obstacles carved,
// and agents placed last so that they land on the carved mesh.
void NavMeshSystem::Impl::Build() {
    Scene& scene = world.activeScene();
    // Cleared before the work, so a scene without ground is not rebuilt at every query. The scene
    // and frame let SceneLoaded recognise a build already done.
    stale = false;
    builtFor = &scene;
    builtFrame = world.time().frameCount;
    Clear();
    // Clear freed the crowd, so the slots the agents remember no longer exist.
    for (const LiveAgent& live : agents) live.agent->m_crowdIndex = -1;

    NavMeshSettings* settings = nullptr;
    // The first active object in scene order that has settings wins; further ones are ignored.
    for (const auto& o : scene.objects())
        if (!settings && o->activeInHierarchy()) settings = o->GetComponent<NavMeshSettings>();
    ReadSettings(settings);
    std::vector<navbuild::SolidBox> boxes;
    Gather(scene, settings ? settings->walkableLayers : -1, boxes);
    if (!boxes.empty()) BuildTiles(boxes);

    // The obstacle ids belonged to the freed tile cache. Resetting them and the applied flag makes
    // each obstacle count as not yet carved.
    for (auto& r : obstacles)
        if (NavMeshObstacle* o = r.get()) {
            o->m_ref = 0;
            o->m_carved = false;
            o->m_appliedCarving = false;
        }
    if (tileCache) {
        UpdateObstacles(true);
        // The large budget is meant to finish the holes within this call, before agents are
        // placed.
        FinishCarving(1 << 20);
    }
    meshChanged = false;
    for (const LiveAgent& live : agents) {
        Place(*live.agent, live.transform->position());
        Submit(*live.agent);
    }
}

// Needs at least one box, since the bounds start from the first; Build checks this. On failure it
// logs and leaves no mesh, so HasMesh stays false.
void NavMeshSystem::Impl::BuildTiles(const std::vector<navbuild::SolidBox>& boxes) {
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
    // Rounds up so a partly covered tile is still built: 100 cells in tiles of 32 make 4.
    const int tw = std::max(1, (gw + ts - 1) / ts), th = std::max(1, (gh + ts - 1) / ts);

    // Each tile may have several layers, one above the other, and each takes a slot. A 10 by 10
    // level needs 400, rounded up to 512, which is 9 bits.
    int maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(tw * th * k_layersPerTile)));
    int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned>(maxTiles)));
    if (tileBits > 16) {
        Log::Error(Str("Navigation mesh not built: the level needs ", tw * th, " tiles; raise tileSize"));
        return;
    }
    // Tile and polygon indexes share 22 bits of a polygon reference: 9 tile bits leave 13, or 8192
    // polygons per tile.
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
            // With the free-data flag the tile cache owns a layer's memory once addTile succeeds;
            // on failure it is still ours to free.
            for (auto& l : layers)
                if (dtStatusFailed(tileCache->addTile(l.data, l.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                    Log::Error(Str("Navigation tile ", tx, ",", ty, " has too many layers"));
                    dtFree(l.data);
                }
        }
    // The meshes are made from the layers stored above, which the tile cache keeps for rebuilding
    // a tile when obstacles change.
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) tileCache->buildNavMeshTilesAt(tx, ty, navMesh);
}

}  // namespace engine
