#pragma once
// A grid of heights in [0, 1] read from a grayscale PNG (8 or 16 bits), sampled smoothly between its pixels.
//
// Row 0 of the picture is the north edge (largest z), column 0 the west edge (smallest x). A file that is not
// a readable grayscale PNG of at least 2x2 pixels raises engine::LoadError naming the file and the fault.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class Heightmap {
public:
    Heightmap() = default;
    // Samples row by row, each in [0, 1]; width and height at least 2.
    Heightmap(int width, int height, std::vector<float> samples);
    static Heightmap Load(const std::filesystem::path& file);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_samples.empty(); }
    float At(int column, int row) const;  // clamped to the grid
    // u across (west 0 to east 1), v down the picture (north 0 to south 1), both clamped; bilinear.
    float Sample(float u, float v) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<float> m_samples;
};

}  // namespace engine
