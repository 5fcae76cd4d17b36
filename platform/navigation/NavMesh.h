#pragma once
// Queries on the scene's navigation mesh: nearest point, ray along the surface, path between two points.
//
// The mesh is built from the walkable colliders of the active scene when it loads (see NavMeshSystem.h); every
// query runs on the current world's mesh, synchronously, and allocates nothing beyond the caller's path buffer.
#include <vector>

#include "platform/math/Geometry.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // the path ends at the destination
    PathPartial,   // the destination cannot be reached: the path ends at the closest reachable point
    PathInvalid,   // no path (start or destination not on the mesh)
};

// The result of a mesh query.
struct NavMeshHit {
    Vector3 position;   // where the query stopped (the nearest point, the edge hit, or the ray's end)
    Vector3 normal;     // of the edge that was hit (zero when nothing was hit)
    float distance = 0;  // from the query point
    int mask = 0;        // area bit of the polygon at `position`
    bool hit = false;
};

// A path found by NavMesh::CalculatePath: its corner points, start and end included.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Rebuilds the mesh now from the active scene's colliders (for scenes built in code or changed since load).
    static void Build();
    // Walks from `from` towards `to` along the mesh. True when an edge stopped it before `to`; `hit` holds
    // where it stopped. A start that is not on the mesh reports false with hit.hit false.
    static bool Raycast(Vector3 from, Vector3 to, int areaMask, NavMeshHit& hit);
    // The mesh point nearest to `point` within `maxDistance`; false when there is none.
    static bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit, int areaMask = AllAreas);
    // Fills `path`; false (status PathInvalid) when start or end is not near the mesh. A destination that
    // cannot be reached gives a partial path ending at the closest reachable point.
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask = AllAreas);
};

}  // namespace engine
