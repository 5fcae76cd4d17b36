#pragma once
// A terrain grid's triangles split into square chunks, each with its bounds and a triangle list per level of
// detail (level k keeps every 2^k-th sample, and always the chunk's own edges). Chunk edges inside the grid hang
// skirts, so chunks drawn at different levels side by side leave no gaps to see through. No GL: the drawer
// uploads the lists.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace app::frontend {

inline constexpr int k_TerrainLevels = 4;

struct TerrainChunk {
    engine::Bounds bounds;  // of its grid vertices
    struct Range {
        std::uint32_t first = 0, count = 0;  // into TerrainChunking::indices
    };
    std::array<Range, k_TerrainLevels> levels;
};

struct TerrainChunking {
    std::vector<std::uint32_t> indices;  // every chunk's every level, one after another
    std::vector<TerrainChunk> chunks;
    // How far below each grid vertex its skirt vertex lies: deep enough to close the widest gap two neighbours'
    // levels can leave along the edges it lies on (0 off every shared edge, where no skirt hangs). A skirt is
    // drawn wherever it hangs, mostly behind the ground, so it is kept no deeper than that.
    std::vector<float> skirtDepths;
};

// `positions` holds the columns x rows grid vertices row by row; the skirt below grid vertex i is vertex
// i + columns * rows, which the caller places `skirtDepths[i]` under it. Triangles wind as the full grid's do (counter-clockwise
// seen from above when rows run towards -z and columns towards +x). `chunkCells` is a chunk's side in cells.
TerrainChunking BuildTerrainChunks(const std::vector<engine::Vector3>& positions, int columns, int rows, int chunkCells);

// The coarsest level whose cells (`cellMetres` at level 0) stay within `maxCellPixels` on the screen at
// `distance` metres, for a view showing `pixelsPerRadian` pixels per radian (its height over its field of view).
int TerrainDetailLevel(float cellMetres, float distance, float pixelsPerRadian, float maxCellPixels);

}  // namespace app::frontend
