// The terrain's chunks: at full detail they hold exactly the grid's triangles; at every level each chunk still
// covers its whole area, and every edge shared with another chunk hangs a skirt along its whole length, so
// neighbours at different levels leave no gap. Far chunks coarsen only while their cells stay small on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "app/frontend/TerrainChunks.h"

using app::frontend::BuildTerrainChunks;
using app::frontend::k_TerrainLevels;
using app::frontend::TerrainChunk;
using app::frontend::TerrainDetailLevel;
using engine::Vector3;

namespace {

// A columns x rows grid one metre apart, rows running towards -z, with a little relief.
std::vector<Vector3> Grid(int columns, int rows) {
    std::vector<Vector3> p;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.push_back({static_cast<float>(c), std::sin(static_cast<float>(c * r)) * 0.5f, -static_cast<float>(r)});
    return p;
}

}  // namespace

TEST(TerrainChunksTest, FullDetailHoldsEachGridCellOnceAndEveryLevelCoversEachChunk) {
    // Grids whose cells divide evenly into chunks and grids whose last chunks are narrower.
    const std::tuple<int, int, int> shapes[] = {{9, 9, 4}, {11, 8, 4}, {17, 5, 8}, {2, 2, 32}};
    for (const auto& [columns, rows, cells] : shapes) {
        SCOPED_TRACE(testing::Message() << columns << "x" << rows << " in chunks of " << cells);
        const auto grid = Grid(columns, rows);
        const auto chunking = BuildTerrainChunks(grid, columns, rows, cells);
        const auto gridCount = static_cast<std::uint32_t>(columns * rows);
        std::multiset<std::set<std::uint32_t>> fullDetail;
        for (const TerrainChunk& chunk : chunking.chunks) {
            const float chunkArea = chunk.bounds.size().x * chunk.bounds.size().z;
            const engine::Bounds slack{chunk.bounds.center, chunk.bounds.size() + Vector3{1e-4f, 1e-4f, 1e-4f}};
            EXPECT_GT(chunkArea, 0);
            for (int level = 0; level < k_TerrainLevels; ++level) {
                const auto& range = chunk.levels[static_cast<std::size_t>(level)];
                ASSERT_EQ(range.count % 3, 0u);
                float area = 0;
                for (std::uint32_t i = range.first; i < range.first + range.count; i += 3) {
                    const std::uint32_t a = chunking.indices[i], b = chunking.indices[i + 1], c = chunking.indices[i + 2];
                    if (a >= gridCount || b >= gridCount || c >= gridCount) continue;  // skirt
                    const Vector3 pa = grid[a], pb = grid[b], pc = grid[c];
                    EXPECT_TRUE(slack.Contains(pa) && slack.Contains(pb) && slack.Contains(pc));
                    // Seen from above, counter-clockwise in x and z as the full grid winds.
                    const float cross = (pb.x - pa.x) * (pc.z - pa.z) - (pb.z - pa.z) * (pc.x - pa.x);
                    EXPECT_GT(cross, 0);
                    area += cross / 2;
                    if (level == 0) fullDetail.insert({a, b, c});
                }
                EXPECT_NEAR(area, chunkArea, 1e-3f) << "level " << level;
            }
        }
        // Level 0 of all chunks is the whole grid, each cell's two triangles exactly once.
        EXPECT_EQ(fullDetail.size(), static_cast<std::size_t>(2 * (columns - 1) * (rows - 1)));
        EXPECT_EQ(std::set<std::set<std::uint32_t>>(fullDetail.begin(), fullDetail.end()).size(), fullDetail.size());
    }
}

TEST(TerrainChunksTest, SharedEdgesHangSkirtsAlongTheirWholeLengthAndOuterEdgesNone) {
    const int columns = 13, rows = 9, cells = 4;  // 3 x 2 chunks
    const auto grid = Grid(columns, rows);
    const auto chunking = BuildTerrainChunks(grid, columns, rows, cells);
    ASSERT_EQ(chunking.chunks.size(), 6u);
    const auto gridCount = static_cast<std::uint32_t>(columns * rows);
    for (const TerrainChunk& chunk : chunking.chunks) {
        const Vector3 lo = chunk.bounds.min(), hi = chunk.bounds.max();
        for (int level = 0; level < k_TerrainLevels; ++level) {
            SCOPED_TRACE(testing::Message() << "chunk at " << lo.x << "," << lo.z << " level " << level);
            // Per edge line, the length its skirts' top edges cover.
            float west = 0, east = 0, north = 0, south = 0;
            const auto& range = chunk.levels[static_cast<std::size_t>(level)];
            for (std::uint32_t i = range.first; i < range.first + range.count; i += 3) {
                std::vector<std::uint32_t> top, under;
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t v = chunking.indices[i + static_cast<std::uint32_t>(k)];
                    (v < gridCount ? top : under).push_back(v);
                }
                if (under.empty()) continue;
                ASSERT_EQ(top.size() + under.size(), 3u);
                // Skirt vertices hang under the grid vertices of the same strip.
                for (std::uint32_t u : under) ASSERT_LT(u, 2 * gridCount);
                if (top.size() != 2) continue;  // count each strip segment once, by its upper triangle
                const Vector3 a = grid[top[0]], b = grid[top[1]];
                const float length = std::fabs(a.x - b.x) + std::fabs(a.z - b.z);
                if (a.x == b.x) (a.x == lo.x ? west : east) += length;
                else (a.z == hi.z ? north : south) += length;
            }
            EXPECT_FLOAT_EQ(west, lo.x > 0 ? hi.z - lo.z : 0.0f);
            EXPECT_FLOAT_EQ(east, hi.x < columns - 1 ? hi.z - lo.z : 0.0f);
            EXPECT_FLOAT_EQ(north, hi.z < 0 ? hi.x - lo.x : 0.0f);
            EXPECT_FLOAT_EQ(south, lo.z > -(rows - 1) ? hi.x - lo.x : 0.0f);
        }
    }
}

TEST(TerrainChunksTest, SkirtsCloseTheGapBetweenAnyTwoLevelsOfNeighboursAndStayShallowOnFlatGround) {
    // Along every edge two chunks share, whichever levels the two draw: where one's edge line lies above the
    // other's, its skirt (hanging from its line, its depth interpolated between the samples it keeps) reaches
    // down to the other's line. Level k keeps every 2^k-th sample from the chunk's start, and its end.
    const int columns = 23, rows = 18, cells = 8;
    auto line = [](const std::vector<float>& values, int from, int to, int step, int j) {
        int a = from;
        while (a + step < to && a + step <= j) a += step;
        const int b = std::min(a + step, to);
        const float t = b == a ? 0.0f : static_cast<float>(j - a) / static_cast<float>(b - a);
        return values[static_cast<std::size_t>(a - from)] + (values[static_cast<std::size_t>(b - from)] - values[static_cast<std::size_t>(a - from)]) * t;
    };
    for (const float relief : {0.0f, 0.5f, 6.0f}) {
        SCOPED_TRACE(testing::Message() << "relief " << relief);
        auto grid = Grid(columns, rows);
        for (Vector3& p : grid) p.y *= relief * 2;
        const auto chunking = BuildTerrainChunks(grid, columns, rows, cells);
        ASSERT_EQ(chunking.skirtDepths.size(), grid.size());
        for (const float depth : chunking.skirtDepths) {
            EXPECT_GE(depth, 0);
            if (relief == 0) {
                EXPECT_LE(depth, 0.5f);  // flat ground: no gap to close, barely a skirt
            }
        }
        // Each shared edge as (fixed line, from, to, vertical).
        struct Edge {
            int fixed, from, to;
            bool vertical;
        };
        std::vector<Edge> edges;
        for (int c = cells; c < columns - 1; c += cells)
            for (int r0 = 0; r0 + 1 < rows; r0 += cells) edges.push_back({c, r0, std::min(r0 + cells, rows - 1), true});
        for (int r = cells; r < rows - 1; r += cells)
            for (int c0 = 0; c0 + 1 < columns; c0 += cells) edges.push_back({r, c0, std::min(c0 + cells, columns - 1), false});
        for (const Edge& e : edges) {
            std::vector<float> heights, depths;
            for (int k = e.from; k <= e.to; ++k) {
                const auto v = static_cast<std::size_t>(e.vertical ? k * columns + e.fixed : e.fixed * columns + k);
                heights.push_back(grid[v].y);
                depths.push_back(chunking.skirtDepths[v]);
            }
            for (int a = 0; a < k_TerrainLevels; ++a)
                for (int b = 0; b < k_TerrainLevels; ++b)
                    for (int j = e.from; j <= e.to; ++j) {
                        const float upper = line(heights, e.from, e.to, 1 << a, j), lower = line(heights, e.from, e.to, 1 << b, j);
                        if (upper < lower) continue;
                        EXPECT_LE(upper - line(depths, e.from, e.to, 1 << a, j), lower + 1e-4f)
                            << "edge at " << e.fixed << (e.vertical ? " (column)" : " (row)") << ", levels " << a << " over " << b << ", sample " << j;
                    }
        }
    }
}

TEST(TerrainChunksTest, DetailCoarsensWithDistanceWhileCellsStaySmallOnScreen) {
    // 1.5 m cells, a view of 1000 pixels per radian, cells kept within 10 pixels.
    struct Case {
        float distance;
        int level;
    } cases[] = {{0, 0}, {250, 0}, {300, 1}, {700, 2}, {1300, 3}, {100000, k_TerrainLevels - 1}};
    for (const Case& c : cases) EXPECT_EQ(TerrainDetailLevel(1.5f, c.distance, 1000, 10), c.level) << c.distance;
    // A pass that asks for no coarsening gets full detail everywhere.
    EXPECT_EQ(TerrainDetailLevel(1.5f, 100000, 0, 10), 0);
}
