#pragma once
// Recast side of the mesh build (engine-internal): solid boxes voxelised into tile layers for Detour's tile cache.
#include <Recast.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <array>
#include <cstddef>
#include <vector>

#include "platform/math/Geometry.h"

namespace engine::navbuild {

struct BuildConfig {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float walkableSlope = 45.0f;  // degrees
    int walkableHeight = 20;      // voxels
    int walkableClimb = 4;        // voxels
    int walkableRadius = 3;       // voxels
    int tileSize = 32;            // voxels
    float agentHeight = 2.0f, agentRadius = 0.5f, stepHeight = 0.4f;  // world units
};

// A solid convex box in world space; corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z of its local frame.
struct SolidBox {
    std::array<Vector3, 8> corners;
    Vector3 min, max;       // world bounds
    bool axisAligned = false;
};

SolidBox MakeBox(const std::array<Vector3, 8>& corners);
SolidBox MakeAxisAlignedBox(Vector3 min, Vector3 max);

// Adds the box's solid spans to the heightfield; the top of a column is walkable when the face that forms it
// is no steeper than the walkable slope.
void RasterizeBox(rcContext& ctx, const SolidBox& box, rcHeightfield& hf, float walkableCos, int flagMergeThreshold);

// One tile layer ready for dtTileCache::addTile (data from dtAlloc; the cache frees it).
struct LayerData {
    unsigned char* data = nullptr;
    int size = 0;
};

// Voxelises the boxes overlapping tile (tx, ty) of the grid starting at `origin` and appends its layers.
// `maxY` is the top of the whole mesh's bounds.
bool BuildTileLayers(rcContext& ctx, const BuildConfig& cfg, const float* origin, float maxY, int tx, int ty,
                     const std::vector<SolidBox>& boxes, dtTileCacheCompressor& compressor,
                     std::vector<LayerData>& out);

// Tile layers are stored as they are: they are small and rebuilding must stay cheap.
struct RawCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// Scratch memory for re-carving a tile: one block reused for every rebuild, the heap only past its end.
struct ScratchAllocator : dtTileCacheAlloc {
    explicit ScratchAllocator(std::size_t capacity);
    ~ScratchAllocator() override;
    void reset() override;
    void* alloc(const size_t size) override;
    void free(void*) override {}

    std::vector<unsigned char> block;
    std::size_t top = 0;
    std::vector<void*> overflow;
};

// Walkable polygons become area 0 ("Walkable") with flag bit 0, so an area mask filters them.
struct AreaFlagsProcess : dtTileCacheMeshProcess {
    void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

}  // namespace engine::navbuild
