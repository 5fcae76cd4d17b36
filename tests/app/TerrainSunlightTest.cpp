// The sunlight the ground's hills let through: a wall shades the ground behind it from the sun and not the
// ground in front, the shade is as long as the sun is low, the sun's side of a hill stays lit, and a sun at or
// below the horizon lights nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/frontend/TerrainSunlight.h"

using app::frontend::HeightGrid;
using app::frontend::TerrainSunlight;
using engine::Vector3;

namespace {

constexpr int k_Side = 61;                   // samples a side
constexpr int k_WestFace = 39, k_EastFace = 41;  // the wall's columns

// Flat ground with a wall `height` metres tall and three samples thick running north to south.
std::vector<float> WallGround(float height) {
    std::vector<float> h(k_Side * k_Side, 0.0f);
    for (int row = 0; row < k_Side; ++row)
        for (int column = k_WestFace; column <= k_EastFace; ++column) h[static_cast<std::size_t>(row * k_Side + column)] = height;
    return h;
}

float LitAt(const std::vector<float>& lit, int column, int row) { return lit[static_cast<std::size_t>(row * k_Side + column)]; }

// The sun in the east (towards +x) at `degrees` above the horizon.
Vector3 EasternSun(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {std::cos(r), std::sin(r), 0};
}

}  // namespace

TEST(TerrainSunlightTest, AWallShadesTheGroundAwayFromTheSunForAsFarAsTheSunIsLow) {
    const std::vector<float> heights = WallGround(5);
    const HeightGrid grid{heights.data(), k_Side, k_Side, 1, 1};
    struct Case {
        float sunDegrees;
        int shadeEndsBefore;  // column west of the wall by which the ground is fully lit again
    };
    // A 5 m wall throws 5 / tan(elevation) metres of shade: 5 m at 45 degrees, 8.7 m at 30, 18.7 m at 15.
    for (const Case& c : {Case{45, 5 + 2}, Case{30, 9 + 2}, Case{15, 19 + 3}}) {
        SCOPED_TRACE(testing::Message() << "sun at " << c.sunDegrees << " degrees");
        const std::vector<float> lit = TerrainSunlight(grid, EasternSun(c.sunDegrees));
        ASSERT_EQ(lit.size(), heights.size());
        const float shadeLength = 5.0f / std::tan(c.sunDegrees * 3.14159265f / 180.0f);
        for (int row : {0, 30, 60}) {
            // West of the wall (away from the sun): shaded well inside the shade's length, lit beyond it.
            EXPECT_LT(LitAt(lit, k_WestFace - 1, row), 0.05f);
            EXPECT_LT(LitAt(lit, k_WestFace - static_cast<int>(shadeLength * 0.7f), row), 0.05f);
            EXPECT_GT(LitAt(lit, k_WestFace - c.shadeEndsBefore, row), 0.95f);
            // East of it (the sun's side) and its top: in full sun.
            EXPECT_GT(LitAt(lit, k_EastFace + 1, row), 0.99f);
            EXPECT_GT(LitAt(lit, k_EastFace + 10, row), 0.99f);
            EXPECT_GT(LitAt(lit, k_WestFace + 1, row), 0.99f);
        }
        // The shade's edge is soft: it brightens steadily from the wall outwards.
        for (int column = 1; column + 1 < k_WestFace; ++column) EXPECT_GE(LitAt(lit, column, 30) + 0.02f, LitAt(lit, column + 1, 30));
    }
}

TEST(TerrainSunlightTest, FlatGroundAndAHighSunAreLitAndASunAtOrBelowTheHorizonLightsNothing) {
    const std::vector<float> flat(k_Side * k_Side, 3.0f), wall = WallGround(5);
    struct Case {
        const std::vector<float>* heights;
        Vector3 towardsSun;
        float everywhere;  // the lit share every sample must have
    };
    const Case cases[] = {
        {&flat, EasternSun(10), 1},           // nothing rises anywhere
        {&flat, {0.3f, 0.5f, -0.8f}, 1},      // from any side, of any length
        {&wall, {0, 1, 0}, 1},                // straight overhead: no shade to cast
        {&wall, EasternSun(0), 0},            // on the horizon
        {&flat, {0.5f, -0.2f, 0.1f}, 0},      // below it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sun towards " << c.towardsSun.x << ", " << c.towardsSun.y << ", " << c.towardsSun.z);
        const std::vector<float> lit = TerrainSunlight({c.heights->data(), k_Side, k_Side, 1, 1}, c.towardsSun);
        ASSERT_EQ(lit.size(), c.heights->size());
        for (float l : lit) ASSERT_NEAR(l, c.everywhere, 1e-3f);
    }
}

TEST(TerrainSunlightTest, RowsRunSouthAndCellsNeedNotBeSquare) {
    // A ridge along rows 19-21 (east to west), the sun in the south at 30 degrees: the ground north of the ridge
    // (lower row numbers, larger z) is in its shade, the south side lit; with rows 2 m apart the 5 m ridge's
    // 8.7 m of shade covers about four rows.
    std::vector<float> heights(k_Side * k_Side, 0.0f);
    for (int row = 19; row <= 21; ++row)
        for (int column = 0; column < k_Side; ++column) heights[static_cast<std::size_t>(row * k_Side + column)] = 5;
    const float r = 30 * 3.14159265f / 180.0f;
    const std::vector<float> lit = TerrainSunlight({heights.data(), k_Side, k_Side, 1, 2}, {0, std::sin(r), -std::cos(r)});
    for (int column : {0, 30, 60}) {
        EXPECT_LT(LitAt(lit, column, 18), 0.05f);
        EXPECT_LT(LitAt(lit, column, 16), 0.05f);
        EXPECT_GT(LitAt(lit, column, 13), 0.95f);
        EXPECT_GT(LitAt(lit, column, 22), 0.99f);
        EXPECT_GT(LitAt(lit, column, 40), 0.99f);
    }
}

TEST(TerrainSunlightTest, AnEmptyGridHasNoSamples) {
    EXPECT_TRUE(TerrainSunlight({nullptr, 0, 0, 1, 1}, EasternSun(30)).empty());
}
