#pragma once
// How much sunlight reaches each sample of a height grid, the hills around shading it: the highest ground seen
// from the sample towards the sun against the sun's own height, with a soft edge (a penumbra a few degrees
// wide). The sun and the terrain hold still, so this is worked out once per terrain and baked into its colours.
// No GL.
#include <vector>

#include "platform/math/Vector.h"

namespace app::frontend {

struct HeightGrid {
    const float* heights = nullptr;  // columns x rows, row by row
    int columns = 0, rows = 0;
    float columnMetres = 1;  // spacing along +x (one column to the next)
    float rowMetres = 1;     // spacing from one row to the next, along -z (row 0 is the north edge)
};

// The lit share (0 in full shade, 1 in full sun) of every grid sample, for light arriving from `towardsSun` (the
// direction from the ground to the sun, any length). A sun at or below the horizon lights nothing.
std::vector<float> TerrainSunlight(const HeightGrid& grid, engine::Vector3 towardsSun);

}  // namespace app::frontend
