// Questions asked of the navigation mesh: ray casts along it, nearest points and paths.
#include "platform/navigation/NavMeshSystemImpl.h"

namespace engine {

// Fills the half-sizes of a search box. With agentHeight 2 and horizontal 0.4 it reaches 0.4 to
// each side and 2 up and down; the height never drops below 1.
void NavMeshSystem::Impl::Extents(float* out, float horizontal) const {
    out[0] = horizontal;
    out[1] = std::max(cfg.agentHeight, 1.0f);
    out[2] = horizontal;
}

// Returns 0 when no polygon allowed by the mask lies in the box. The include flags stay set on the
// shared filter afterwards, and Raycast and CalculatePath rely on that for the searches that
// follow.
dtPolyRef NavMeshSystem::Impl::Nearest(Vector3 p, float horizontal, int mask, float* nearest) {
    float ext[3], pos[3];
    Extents(ext, horizontal);
    ToDt(p, pos);
    filter.setIncludeFlags(IncludeFlags(mask));
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, nearest))) return 0;
    return ref;
}

// Leaves the found corridor in `polys` and its length in `pathCount`, which CalculatePath reads
// when the goal is reachable.
bool NavMeshSystem::Impl::ClosestReachable(dtPolyRef startRef, const float* startPos, dtPolyRef endRef, const float* endPos, const dtQueryFilter* f, dtPolyRef& bestRef, float* bestPos) {
    int& count = pathCount;
    count = 0;
    query->findPath(startRef, endRef, startPos, endPos, f, polys.data(), &count, k_maxPathPolys);
    // Detour ends a path at the polygon it got closest with when the goal is out of reach, so a
    // last polygon equal to endRef means success. An empty path also returns false, so the caller
    // must check the count.
    if (count == 0 || polys[count - 1] == endRef) return false;
    const dtNodePool* pool = query->getNodePool();
    float bestDist = 1e30f;
    bestRef = 0;
    // Node indexes in Detour's pool start at 1; 0 stands for no node.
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
    // If no visited node gave a point, the end of the partial path stands in.
    if (!bestRef) {
        bestRef = polys[count - 1];
        query->closestPointOnPoly(bestRef, endPos, bestPos, nullptr);
    }
    return true;
}

// Returns true only when a mesh edge stops the ray. False covers both a clear way and a start that
// is off the mesh; in the second case hit.position stays at `from`.
bool NavMeshSystem::Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit& hit) {
    m->EnsureBuilt();
    hit = NavMeshHit{};
    hit.position = from;
    if (!m->HasMesh()) return false;
    float start[3];
    // The start must lie within two cells sideways of the mesh: 0.4 for a cellSize of 0.2.
    dtPolyRef ref = m->Nearest(from, m->cfg.cellSize * 2.0f, areaMask, start);
    if (!ref) return false;
    float end[3], t = 0, normal[3] = {0, 0, 0};
    Impl::ToDt(to, end);
    int count = 0;
    m->query->raycast(ref, start, end, &m->filter, &t, normal, m->polys.data(), &count, Impl::k_maxPathPolys);
    // Detour sets t to FLT_MAX when the ray reaches its end, and to a fraction of the way when a
    // wall stops it. A t of 0.25 on a ray from x = 0 to x = 8 puts the hit at x = 2.
    const bool stopped = t <= 1.0f;
    Vector3 s = Impl::FromDt(start);
    Vector3 p = stopped ? Vector3::LerpUnclamped(s, to, t) : to;
    // The last polygon crossed supplies the surface height and the area; if its height lookup
    // fails, the height on the straight line is kept.
    dtPolyRef last = count > 0 ? m->polys[count - 1] : ref;
    float pp[3], h = 0;
    Impl::ToDt(p, pp);
    if (dtStatusSucceed(m->query->getPolyHeight(last, pp, &h))) p.y = h;
    unsigned char area = 0;
    m->navMesh->getPolyArea(last, &area);
    hit.position = p;
    hit.normal = stopped ? Impl::FromDt(normal) : Vector3{};
    hit.distance = Vector3::Distance(s, p);
    hit.mask = 1 << area;
    hit.hit = stopped;
    return stopped;
}

// Unlike Nearest, this searches as far vertically as sideways, with maxDistance in all three axes.
bool NavMeshSystem::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit, int areaMask) {
    m->EnsureBuilt();
    hit = NavMeshHit{};
    hit.position = point;
    if (!m->HasMesh() || maxDistance <= 0) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance}, pos[3], nearest[3];
    Impl::ToDt(point, pos);
    m->filter.setIncludeFlags(Impl::IncludeFlags(areaMask));
    dtPolyRef ref = 0;
    if (dtStatusFailed(m->query->findNearestPoly(pos, ext, &m->filter, &ref, nearest)) || !ref) return false;
    Vector3 p = Impl::FromDt(nearest);
    float d = Vector3::Distance(p, point);
    // The search box reaches past the sphere at its corners: with maxDistance 1, a point 0.8 away
    // in both x and z is 1.13 away and is refused.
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
    // How far off the mesh either end may be: a radius of 0.5 gives 1.5, while 0.2 gives 0.9 and
    // is raised to 1.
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
        // The first corridor need not end at the polygon holding the closest point, so the path is
        // searched again with that point as its goal.
        m->query->findPath(startRef, bestRef, start, end, &m->filter, m->polys.data(), &count, Impl::k_maxPathPolys);
    }
    if (count == 0) return false;
    int corners = 0;
    m->query->findStraightPath(start, end, m->polys.data(), count, m->straight.data(), m->straightFlags.data(),
                               m->straightRefs.data(), &corners, Impl::k_maxCorners);
    for (int i = 0; i < corners; ++i) path.corners.push_back(Impl::FromDt(&m->straight[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// ---- the static facade ----

void NavMesh::Build() { NavMeshSystem::Current().Build(); }

// Like the other facade calls, this throws through Current when the world has no navigation
// system.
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
