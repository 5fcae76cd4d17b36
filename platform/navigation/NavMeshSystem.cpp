/*
 * Decides when the navigation mesh is built and freed, and hands the end of each update to Step.
 * SceneLoaded either builds at once or leaves the mesh stale, and EnsureBuilt then builds it at
 * the first query. Build clears the stale flag, so later queries use the mesh as it is.
 */
#include "platform/navigation/NavMeshSystem.h"

#include "platform/navigation/NavMeshSystemImpl.h"

namespace engine {

BW_WORLD_SYSTEM(NavMeshSystem, 200);

NavMeshSystem::Impl::Impl(World& w) : world(w), scratch(0) {
    agents.reserve(256);
    obstacles.reserve(64);
    pendingRemovals.reserve(64);
    polys.resize(k_maxPathPolys);
    straight.resize(k_maxCorners * 3);
    straightFlags.resize(k_maxCorners);
    straightRefs.resize(k_maxCorners);
}

// The crowd and the query point into the mesh, so they are freed before it. Nulled pointers let
// this run again, as the destructor does.
void NavMeshSystem::Impl::Clear() {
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

bool NavMeshSystem::Impl::HasMesh() const {
    return navMesh && query;
}

void NavMeshSystem::Impl::EnsureBuilt() {
    if (stale) Build();
}

NavMeshSystem::NavMeshSystem(World& world) : m(std::make_unique<Impl>(world)) {}
NavMeshSystem::~NavMeshSystem() = default;

NavMeshSystem& NavMeshSystem::Current() {
    NavMeshSystem* s = World::Current().System<NavMeshSystem>();
    if (!s) throw EngineError("navigation is not running in this world");
    return *s;
}

void NavMeshSystem::SceneLoaded(Scene& scene) {
    // A build already made for this scene in this frame, by a query for instance, is not repeated.
    if (m->builtFor == &scene && m->builtFrame == m->world.time().frameCount && !m->stale) return;
    bool wanted = !m->agents.empty() || !m->obstacles.empty();
    for (const auto& o : scene.objects())
        if (!wanted && o->GetComponent<NavMeshSettings>()) wanted = true;
    if (wanted) {
        m->Build();
    } else {
        m->Clear();
        // The previous scene's mesh is gone, so the next query must build.
        m->stale = true;
    }
}

void NavMeshSystem::AfterUpdate(float dt) { m->Step(dt); }

void NavMeshSystem::Build() { m->Build(); }

int NavMeshSystem::builtTileCount() const {
    if (!m->navMesh) return 0;
    int n = 0;
    const dtNavMesh* nav = m->navMesh;
    // getMaxTiles counts slots, not tiles; an unused slot has no header.
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* t = nav->getTile(i);
        if (t && t->header && t->header->polyCount > 0) ++n;
    }
    return n;
}

dtNavMesh* NavMeshSystem::detourNavMesh() const { return m->navMesh; }

dtCrowd* NavMeshSystem::detourCrowd() const { return m->crowd; }

}  // namespace engine
