#include "app/frontend/TerrainChunks.h"

#include <algorithm>
#include <cmath>

namespace app::frontend {
namespace {

// The samples a chunk keeps from `from` to `to` at a step: every step-th one, and always the last.
std::vector<int> TerrainSamples(int from, int to, int step) {
    std::vector<int> samples;
    for (int i = from; i < to; i += step) samples.push_back(i);
    samples.push_back(to);
    return samples;
}

// Skirts reach this far below the deepest gap they must close: the edge seen at a slant still shows no sky.
constexpr float k_SkirtMargin = 0.25f;

}  // namespace

TerrainChunking BuildTerrainChunks(const std::vector<engine::Vector3>& positions, int columns, int rows, int chunkCells) {
    TerrainChunking out;
    if (columns < 2 || rows < 2 || chunkCells < 1) return out;
    const auto gridCount = static_cast<std::uint32_t>(columns * rows);
    auto at = [columns](int column, int row) { return static_cast<std::uint32_t>(row * columns + column); };
    out.skirtDepths.assign(gridCount, 0.0f);
    // An edge shared with another chunk: each level's line along it strays from the full-detail one by at most
    // `worst`, so two neighbours' lines lie within twice that of each other; every vertex on it hangs its skirt
    // that deep (and a margin more).
    auto deepen = [&](int from, int to, bool vertical, int fixed) {
        auto vertexAt = [&](int k) { return vertical ? at(fixed, k) : at(k, fixed); };
        float worst = 0;
        for (int level = 1; level < k_TerrainLevels; ++level) {
            const std::vector<int> samples = TerrainSamples(from, to, 1 << level);
            for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
                const float ya = positions[vertexAt(samples[k])].y, yb = positions[vertexAt(samples[k + 1])].y;
                for (int j = samples[k] + 1; j < samples[k + 1]; ++j) {
                    const float t = static_cast<float>(j - samples[k]) / static_cast<float>(samples[k + 1] - samples[k]);
                    worst = std::max(worst, std::fabs(positions[vertexAt(j)].y - (ya + (yb - ya) * t)));
                }
            }
        }
        for (int k = from; k <= to; ++k) out.skirtDepths[vertexAt(k)] = std::max(out.skirtDepths[vertexAt(k)], 2 * worst + k_SkirtMargin);
    };
    for (int r0 = 0; r0 + 1 < rows; r0 += chunkCells) {
        for (int c0 = 0; c0 + 1 < columns; c0 += chunkCells) {
            const int r1 = std::min(r0 + chunkCells, rows - 1), c1 = std::min(c0 + chunkCells, columns - 1);
            TerrainChunk chunk;
            chunk.bounds = engine::Bounds(positions[at(c0, r0)], {});
            for (int row = r0; row <= r1; ++row)
                for (int column = c0; column <= c1; ++column) chunk.bounds.Encapsulate(positions[at(column, row)]);
            for (int level = 0; level < k_TerrainLevels; ++level) {
                const int step = 1 << level;
                const std::vector<int> cs = TerrainSamples(c0, c1, step), rs = TerrainSamples(r0, r1, step);
                auto& range = chunk.levels[static_cast<std::size_t>(level)];
                range.first = static_cast<std::uint32_t>(out.indices.size());
                for (std::size_t j = 0; j + 1 < rs.size(); ++j)
                    for (std::size_t i = 0; i + 1 < cs.size(); ++i) {
                        const std::uint32_t nw = at(cs[i], rs[j]), ne = at(cs[i + 1], rs[j]), sw = at(cs[i], rs[j + 1]),
                                            se = at(cs[i + 1], rs[j + 1]);
                        out.indices.insert(out.indices.end(), {nw, sw, ne, ne, sw, se});
                    }
                // A skirt hangs from each edge shared with another chunk: a strip from the edge's samples down to
                // the skirt vertices under them.
                auto skirt = [&](const std::vector<int>& along, bool vertical, int fixed) {
                    for (std::size_t k = 0; k + 1 < along.size(); ++k) {
                        const std::uint32_t a = vertical ? at(fixed, along[k]) : at(along[k], fixed);
                        const std::uint32_t b = vertical ? at(fixed, along[k + 1]) : at(along[k + 1], fixed);
                        out.indices.insert(out.indices.end(), {a, b, b + gridCount, a, b + gridCount, a + gridCount});
                    }
                };
                if (c0 > 0) skirt(rs, true, c0);
                if (c1 < columns - 1) skirt(rs, true, c1);
                if (r0 > 0) skirt(cs, false, r0);
                if (r1 < rows - 1) skirt(cs, false, r1);
                range.count = static_cast<std::uint32_t>(out.indices.size()) - range.first;
            }
            if (c0 > 0) deepen(r0, r1, true, c0);
            if (c1 < columns - 1) deepen(r0, r1, true, c1);
            if (r0 > 0) deepen(c0, c1, false, r0);
            if (r1 < rows - 1) deepen(c0, c1, false, r1);
            out.chunks.push_back(chunk);
        }
    }
    return out;
}

int TerrainDetailLevel(float cellMetres, float distance, float pixelsPerRadian, float maxCellPixels) {
    if (cellMetres <= 0 || pixelsPerRadian <= 0) return 0;
    // A cell of c metres at d metres spans about c / d radians.
    const float budget = maxCellPixels * std::max(distance, 1e-3f) / pixelsPerRadian;
    int level = 0;
    while (level + 1 < k_TerrainLevels && cellMetres * static_cast<float>(1 << (level + 1)) <= budget) ++level;
    return level;
}

}  // namespace app::frontend
