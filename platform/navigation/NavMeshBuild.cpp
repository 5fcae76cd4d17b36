/*
 * Turns solid boxes into tile cache layers, one tile at a time. BuildTileLayers fills a Recast
 * heightfield from the boxes, filters and erodes what can be walked on, splits it into layers and
 * packs each with the compressor it is given. Boxes are cut against the voxel columns directly
 * instead of being split into triangles, so each column gets one solid span from bottom to top.
 * The compressor, scratch allocator and mesh process at the end are hooks that Detour's tile cache
 * calls.
 */
#include "platform/navigation/NavMeshBuild.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::navbuild {
namespace {

// Face corner indices (see SolidBox).
constexpr int k_faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
// Clipping a convex polygon by one line adds at most one vertex, so a quad clipped four times has
// at most eight.
constexpr int k_maxClipVerts = 12;

// Keeps the part of the polygon where sign * (axis coordinate - value) >= 0.
int ClipPolygon(const Vector3* in, int n, Vector3* out, int axis, float value, float sign) {
    // Walks the edges from vertex j to vertex i and returns the count written to `out`. An empty
    // input gives zero, so calls can be chained without a check in between.
    int m = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        float di = sign * (in[i][axis] - value);
        float dj = sign * (in[j][axis] - value);
        if ((di >= 0) != (dj >= 0)) {
            // The two distances lie on different sides of zero, so the divisor is never zero. With
            // dj = -1 and di = 3, t is 0.25: a quarter of the way from j to i.
            float t = dj / (dj - di);
            out[m++] = Vector3::LerpUnclamped(in[j], in[i], t);
        }
        if (di >= 0) out[m++] = in[i];
    }
    return m;
}

// Span limits in voxels, Recast's way: floor of the bottom, ceiling of the top (with slack for float noise).
bool AddSpan(rcContext& ctx, rcHeightfield& hf, int x, int z, float ymin, float ymax, unsigned char area, int mergeThreshold) {
    const float ich = 1.0f / hf.ch;
    const float height = hf.bmax[1] - hf.bmin[1];
    float lo = ymin - hf.bmin[1], hi = ymax - hf.bmin[1];
    // A box wholly above or below the field adds nothing, and that counts as success.
    if (hi < 0.0f || lo > height) return true;
    // The slack stops a top that computes as 5.0001 voxels from being rounded up to 6.
    int smin = std::clamp(static_cast<int>(std::floor(lo * ich + 1e-3f)), 0, RC_SPAN_MAX_HEIGHT - 1);
    // At least one voxel above the bottom, so a flat box still gives a span.
    int smax = std::clamp(static_cast<int>(std::ceil(hi * ich - 1e-3f)), smin + 1, RC_SPAN_MAX_HEIGHT);
    return rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                     mergeThreshold);
}

}  // namespace

SolidBox MakeBox(const std::array<Vector3, 8>& corners) {
    SolidBox b;
    b.corners = corners;
    b.min = b.max = corners[0];
    for (const Vector3& c : corners) {
        b.min = Vector3::Min(b.min, c);
        b.max = Vector3::Max(b.max, c);
    }
    // Axis-aligned when every edge direction lies along one world axis.
    b.axisAligned = true;
    // Corners 1, 2 and 4 are the neighbours of corner 0 along the box's three local axes, so these
    // edges give its orientation.
    for (int e : {1, 2, 4}) {
        Vector3 d = corners[e] - corners[0];
        float len = d.magnitude();
        // Counts the world axes along which the edge has a real extent; two or more mean it is
        // slanted. A box turned by exactly 90 degrees still passes as aligned.
        int nonZero = 0;
        for (int a = 0; a < 3; ++a)
            if (std::fabs(d[a]) > 1e-4f * std::max(len, 1.0f)) ++nonZero;
        if (nonZero > 1) b.axisAligned = false;
    }
    return b;
}

SolidBox MakeAxisAlignedBox(Vector3 min, Vector3 max) {
    std::array<Vector3, 8> c;
    // The bits of i pick the side on each axis: i = 5 gives max x, min y, max z. The face table
    // relies on this order.
    for (int i = 0; i < 8; ++i) c[i] = {(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    SolidBox b = MakeBox(c);
    b.axisAligned = true;
    return b;
}

void RasterizeBox(rcContext& ctx, const SolidBox& box, rcHeightfield& hf, float walkableCos, int flagMergeThreshold) {
    const float cs = hf.cs;
    const float bx = hf.bmin[0], bz = hf.bmin[2];
    if (box.max.x <= bx || box.max.z <= bz || box.min.x >= hf.bmax[0] || box.min.z >= hf.bmax[2]) return;
    const int x0 = std::max(0, static_cast<int>(std::floor((box.min.x - bx) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((box.min.z - bz) / cs)));
    // Ceiling minus one leaves out a column the box only touches. With cells of 0.25, a box ending
    // 1.0 past the field's edge stops at column 3, which spans 0.75 to 1.0.
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::ceil((box.max.x - bx) / cs)) - 1);
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::ceil((box.max.z - bz) / cs)) - 1);

    // An aligned box fills its columns to full height under a level top, so no clipping or slope
    // test is needed.
    if (box.axisAligned) {
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                AddSpan(ctx, hf, x, z, box.min.y, box.max.y, RC_WALKABLE_AREA, flagMergeThreshold);
        return;
    }

    // Outward normals decide which faces can be walked on.
    Vector3 mid = (box.min + box.max) * 0.5f;
    bool faceWalkable[6];
    for (int f = 0; f < 6; ++f) {
        const Vector3& a = box.corners[k_faces[f][0]];
        // Entries 1 and 3 of a face are both neighbours of entry 0, so the cross product of those
        // two edges is perpendicular to the face. The table's winding is not uniform, hence the
        // flip below for normals that point towards the middle.
        Vector3 n = Vector3::Cross(box.corners[k_faces[f][1]] - a, box.corners[k_faces[f][3]] - a).normalized();
        if (Vector3::Dot(n, a - mid) < 0) n = n * -1.0f;
        faceWalkable[f] = n.y >= walkableCos;
    }
    Vector3 bufA[k_maxClipVerts], bufB[k_maxClipVerts];
    for (int z = z0; z <= z1; ++z) {
        const float cz0 = bz + z * cs, cz1 = cz0 + cs;
        for (int x = x0; x <= x1; ++x) {
            const float cx0 = bx + x * cs, cx1 = cx0 + cs;
            float ymin = 1e30f, ymax = -1e30f;
            bool walkable = false;
            for (int f = 0; f < 6; ++f) {
                for (int k = 0; k < 4; ++k) bufA[k] = box.corners[k_faces[f][k]];
                // Four clips cut the face to this column's x and z range. The buffers swap roles
                // each time, so the result ends up in bufA.
                int n = ClipPolygon(bufA, 4, bufB, 0, cx0, 1.0f);
                n = ClipPolygon(bufB, n, bufA, 0, cx1, -1.0f);
                n = ClipPolygon(bufA, n, bufB, 2, cz0, 1.0f);
                n = ClipPolygon(bufB, n, bufA, 2, cz1, -1.0f);
                // The face does not reach into this column. An upright face that does still
                // counts, as its height range matters.
                if (n < 3) continue;
                float fmin = bufA[0].y, fmax = bufA[0].y;
                for (int k = 1; k < n; ++k) {
                    fmin = std::min(fmin, bufA[k].y);
                    fmax = std::max(fmax, bufA[k].y);
                }
                ymin = std::min(ymin, fmin);
                // The face reaching highest in the column decides whether it is walkable. Where
                // the top meets a side both reach the same height, so on a tie one walkable face
                // is enough.
                if (fmax > ymax + 1e-4f) {
                    ymax = fmax;
                    walkable = faceWalkable[f];
                } else if (fmax > ymax - 1e-4f) {
                    walkable = walkable || faceWalkable[f];
                }
            }
            // The bounds of a turned box cover columns that the box itself misses.
            if (ymax < ymin) continue;
            // A column that is too steep is still added as solid, so it blocks the way and limits
            // the headroom below it.
            AddSpan(ctx, hf, x, z, ymin, ymax, walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, flagMergeThreshold);
        }
    }
}

// On failure it returns false, but layers finished before that stay in `out` and their data still
// has to be freed.
bool BuildTileLayers(rcContext& ctx, const BuildConfig& cfg, const float* origin, float maxY, int tx, int ty,
                     const std::vector<SolidBox>& boxes, dtTileCacheCompressor& compressor,
                     std::vector<LayerData>& out) {
    const float cs = cfg.cellSize;
    // The extra rim gives the filters and the erosion real surroundings, so the field's edge does
    // not eat into the tile. With the defaults it is 6 voxels, making the field 32 + 12 = 44
    // voxels wide.
    const int border = cfg.walkableRadius + 3;
    const float tileWorld = cfg.tileSize * cs;
    float bmin[3] = {origin[0] + tx * tileWorld - border * cs, origin[1], origin[2] + ty * tileWorld - border * cs};
    float bmax[3] = {origin[0] + (tx + 1) * tileWorld + border * cs, maxY,
                     origin[2] + (ty + 1) * tileWorld + border * cs};
    const int size = cfg.tileSize + border * 2;

    // Tested against the bounds with the rim, since a box just outside the tile can still shape
    // its edge.
    bool any = false;
    for (const SolidBox& b : boxes)
        if (b.max.x > bmin[0] && b.min.x < bmax[0] && b.max.z > bmin[2] && b.min.z < bmax[2]) any = true;
    // A tile with no boxes is a success without layers.
    if (!any) return true;

    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = nullptr;
    rcHeightfieldLayerSet* lset = nullptr;
    bool ok = hf && rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, cs, cfg.cellHeight);
    if (ok) {
        const float walkableCos = std::cos(cfg.walkableSlope * 3.14159265f / 180.0f);
        for (const SolidBox& b : boxes) RasterizeBox(ctx, b, *hf, walkableCos, cfg.walkableClimb);
        // This filter can make spans walkable while the next two only take walkability away, so it
        // has to come first or it could bring back spans they ruled out.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        chf = rcAllocCompactHeightfield();
        ok = chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    }
    // Pulls the walkable area in by the agent radius, so an agent's centre can follow the mesh
    // edge without its body entering a wall.
    if (ok) ok = rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    if (ok) {
        lset = rcAllocHeightfieldLayerSet();
        ok = lset && rcBuildHeightfieldLayers(&ctx, *chf, border, cfg.walkableHeight, *lset);
    }
    if (ok) {
        for (int i = 0; i < lset->nlayers && ok; ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            // The header keeps these in single bytes, so the tile size must not exceed 255 voxels.
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            LayerData d;
            ok = dtStatusSucceed(
                dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &d.data, &d.size));
            if (ok) out.push_back(d);
        }
    }
    // Reached on success and failure alike; the pointers may still be null here, which Recast's
    // free functions accept.
    rcFreeHeightfieldLayerSet(lset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(hf);
    return ok;
}

dtStatus RawCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                 const int maxCompressedSize, int* compressedSize) {
    // Fails instead of cutting the data short.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus RawCompressor::decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                                   const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

ScratchAllocator::ScratchAllocator(std::size_t capacity) : block(capacity) { overflow.reserve(64); }

// Overflow pieces come from dtAlloc, so the vector alone would not release them.
ScratchAllocator::~ScratchAllocator() { reset(); }

void ScratchAllocator::reset() {
    // Everything handed out since the last reset becomes invalid here, as the block is used again
    // from its start.
    top = 0;
    for (void* p : overflow) dtFree(p);
    overflow.clear();
}

void* ScratchAllocator::alloc(const size_t size) {
    // Rounds up to a multiple of 16 so later pieces stay evenly aligned within the block: 20 bytes
    // take 32.
    const std::size_t rounded = (size + 15) & ~static_cast<std::size_t>(15);
    if (top + rounded <= block.size()) {
        void* p = block.data() + top;
        top += rounded;
        return p;
    }
    // Each request that does not fit gets its own heap piece, remembered for reset because free
    // does nothing.
    void* p = dtAlloc(size, DT_ALLOC_TEMP);
    if (p) overflow.push_back(p);
    return p;
}

void AreaFlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
        // The flag bit is the area number: area 0 gives 1, area 2 gives 4. The flags have 16 bits,
        // so higher areas get none and no include mask lets them through. That is why Detour's
        // walkable area is mapped to 0 first.
        polyFlags[i] = polyAreas[i] < 16 ? static_cast<unsigned short>(1u << polyAreas[i]) : 0;
    }
}

}  // namespace engine::navbuild
