#include "app/frontend/TerrainSunlight.h"

#include <algorithm>
#include <cmath>

namespace app::frontend {

namespace {

// Half the width of the soft edge, as a slope (rise over run): about 2.3 degrees either side of the sun.
constexpr float k_SunlightPenumbra = 0.04f;

// The grid's height at a point given in columns and rows (fractional), held at the edge beyond it.
float GridHeightAt(const HeightGrid& g, float column, float row) {
    column = std::clamp(column, 0.0f, static_cast<float>(g.columns - 1));
    row = std::clamp(row, 0.0f, static_cast<float>(g.rows - 1));
    const int c0 = std::min(static_cast<int>(column), g.columns - 2), r0 = std::min(static_cast<int>(row), g.rows - 2);
    const float fc = column - static_cast<float>(c0), fr = row - static_cast<float>(r0);
    const float* top = g.heights + static_cast<std::ptrdiff_t>(r0) * g.columns + c0;
    const float* bottom = top + g.columns;
    return (top[0] * (1 - fc) + top[1] * fc) * (1 - fr) + (bottom[0] * (1 - fc) + bottom[1] * fc) * fr;
}

}  // namespace

std::vector<float> TerrainSunlight(const HeightGrid& grid, engine::Vector3 towardsSun) {
    const std::size_t count = static_cast<std::size_t>(std::max(grid.columns, 0)) * static_cast<std::size_t>(std::max(grid.rows, 0));
    if (count == 0 || !grid.heights) return {};
    const float across = std::sqrt(towardsSun.x * towardsSun.x + towardsSun.z * towardsSun.z);
    if (towardsSun.y <= 0) return std::vector<float>(count, 0.0f);
    if (grid.columns < 2 || grid.rows < 2 || across < 1e-4f * towardsSun.y) return std::vector<float>(count, 1.0f);

    const float sunSlope = towardsSun.y / across;
    // One metre towards the sun, in columns and rows (rows run towards -z).
    const float stepColumns = towardsSun.x / across / grid.columnMetres, stepRows = -towardsSun.z / across / grid.rowMetres;
    const float cell = std::min(grid.columnMetres, grid.rowMetres);
    const float highest = *std::max_element(grid.heights, grid.heights + count);
    const float farthest = std::hypot(static_cast<float>(grid.columns) * grid.columnMetres, static_cast<float>(grid.rows) * grid.rowMetres);

    std::vector<float> lit(count);
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) + static_cast<std::size_t>(column);
            const float h = grid.heights[i];
            // The steepest rise towards the sun: steps of a cell near the sample, growing farther out, until no
            // ground could rise above the sun's line any more or the march leaves the grid.
            float horizon = -1e9f;
            for (float t = cell; t <= farthest; t += cell * std::max(1.0f, t / (12 * cell))) {
                const float c = static_cast<float>(column) + stepColumns * t, r = static_cast<float>(row) + stepRows * t;
                if (c < 0 || r < 0 || c > static_cast<float>(grid.columns - 1) || r > static_cast<float>(grid.rows - 1)) break;
                horizon = std::max(horizon, (GridHeightAt(grid, c, r) - h) / t);
                if (h + (sunSlope + k_SunlightPenumbra) * t > highest) break;
            }
            const float x = std::clamp((sunSlope - horizon) / (2 * k_SunlightPenumbra) + 0.5f, 0.0f, 1.0f);
            lit[i] = x * x * (3 - 2 * x);
        }
    }
    return lit;
}

}  // namespace app::frontend
