// Obstacles carved into the navigation mesh through Detour's tile cache, and re-carved when they move or change.
#include "platform/navigation/NavMeshSystemImpl.h"

namespace engine {

// Brings the tile cache in line with the obstacle by removing the old shape and adding the new
// one. False means the cache's request queue is full. Calling again then picks up where it
// stopped, because m_ref is zeroed as soon as the removal is queued.
bool NavMeshSystem::Impl::Apply(NavMeshObstacle& o) {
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
        // Half an agent height goes onto the half size and comes off the centre, so the top stays
        // put and only the bottom sinks. With an agent height of 2, a box from 0 to 2 becomes one
        // from -2 to 2.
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
            // Only a full queue is worth another try. After other failures the state below is
            // still recorded, so the warning does not repeat each frame for an obstacle that stays
            // the same.
            if (dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) return false;
            Log::Warning(Str("Navigation obstacle '", o.gameObject().name(), "' could not be added"));
        }
        o.m_ref = ref;
        cachePending = true;
    }
    // Two records are kept for Changed: the box as applied, for the comparison with tolerance, and
    // the raw inputs, for the quick exact one.
    o.m_appliedCenter = box.center;
    o.m_appliedHalf = box.half;
    o.m_appliedYaw = box.yaw;
    o.m_appliedCarving = want;
    o.m_checked = true;
    o.m_checkedPose = o.transform().worldPoseVersion();
    o.m_checkedCenter = o.center;
    o.m_checkedSize = o.size;
    return true;
}

namespace {
bool CarvingSameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

bool NavMeshSystem::Impl::Changed(NavMeshObstacle& o) const {
    const bool want = o.carving && o.isActiveAndEnabled();
    if (want != o.m_appliedCarving) return true;
    // While it is not carving, its movements do not matter; Apply works out a new box when it
    // starts again.
    if (!want) return false;
    const std::uint32_t pose = o.transform().worldPoseVersion();
    if (o.m_checked && pose == o.m_checkedPose && CarvingSameVector(o.center, o.m_checkedCenter) &&
        CarvingSameVector(o.size, o.m_checkedSize))
        return false;
    ObstacleBox b = BoxOf(o);
    // Compared with the box last applied, not the one last checked, so slow drift adds up until it
    // passes the tolerance.
    const bool changed = !Near(b.center, o.m_appliedCenter) || !Near(b.half, o.m_appliedHalf) ||
                         std::fabs(b.yaw - o.m_appliedYaw) > 1e-3f;
    // Unchanged as far as the mesh is concerned: remember what was checked, so a still obstacle costs nothing.
    if (!changed) {
        o.m_checked = true;
        o.m_checkedPose = pose;
        o.m_checkedCenter = o.center;
        o.m_checkedSize = o.size;
    }
    return changed;
}

void NavMeshSystem::Impl::UpdateObstacles(bool all) {
    for (std::size_t i = 0; i < pendingRemovals.size();) {
        dtStatus s = tileCache->removeObstacle(pendingRemovals[i]);
        if (dtStatusFailed(s) && dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) break;
        // The last entry fills the gap, so the index stays where it is.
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
            // Still full: the remaining obstacles wait for a later call.
            if (!Apply(*o)) break;
        }
    }
}

void NavMeshSystem::Impl::FinishCarving(int maxRebuilds) {
    if (!cachePending) return;
    bool upToDate = false;
    // Detour rebuilds at most one tile per update call, so this caps the work of one frame and
    // leaves the rest pending.
    for (int i = 0; i < maxRebuilds && !upToDate; ++i) tileCache->update(0, navMesh, &upToDate);
    cachePending = !upToDate;
    meshChanged = true;
    // An obstacle may span several tiles, so it counts as carved only once no rebuild is left.
    if (upToDate)
        for (auto& r : obstacles)
            if (NavMeshObstacle* o = r.get()) o->m_carved = o->m_ref != 0;
}

void NavMeshSystem::AddObstacle(NavMeshObstacle& obstacle) {
    if (obstacle.m_listIndex >= 0) return;
    obstacle.m_listIndex = static_cast<int>(m->obstacles.size());
    m->obstacles.emplace_back(&obstacle);
    // With this false, Changed reports an obstacle that wants carving on the next update, which is
    // when it reaches the tile cache.
    obstacle.m_appliedCarving = false;
    obstacle.m_ref = 0;
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    if (obstacle.m_listIndex < 0) return;
    if (obstacle.m_ref && m->tileCache) {
        dtStatus s = m->tileCache->removeObstacle(obstacle.m_ref);
        // The obstacle is leaving the list, so its reference is kept for UpdateObstacles to remove
        // later.
        if (dtStatusFailed(s) && dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) m->pendingRemovals.push_back(obstacle.m_ref);
        m->cachePending = true;
    }
    obstacle.m_ref = 0;
    obstacle.m_carved = false;
    obstacle.m_appliedCarving = false;
    std::size_t i = static_cast<std::size_t>(obstacle.m_listIndex);
    m->obstacles[i] = m->obstacles.back();
    m->obstacles.pop_back();
    // If the removed entry was the last one, nothing moved and no index needs correcting.
    if (i < m->obstacles.size())
        if (NavMeshObstacle* moved = m->obstacles[i].get()) moved->m_listIndex = static_cast<int>(i);
    obstacle.m_listIndex = -1;
}

}  // namespace engine
