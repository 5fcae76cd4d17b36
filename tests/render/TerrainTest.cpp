// Heightmaps read from PNG files, the terrain's heights and look, dragons that keep to its ground, and the
// waves of a water surface.
#include <gtest/gtest.h>

#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/Water.h"
#include "platform/render/Heightmap.h"
#include "platform/render/Terrain.h"
#include "platform/render/WaterSurface.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::FixturePath;
using testing_support::TestWorld;

namespace {

// The two images fix the same contract at both bit depths: At takes column then row, row 0 is the
// first row of the picture, and the full sample range becomes 0 to 1.
TEST(Heightmap, ReadsSixteenAndEightBitGreyscaleRowZeroFirst) {
    Heightmap wide = Heightmap::Load(FixturePath("terrain/slope16.png"));
    ASSERT_EQ(wide.width(), 3);
    ASSERT_EQ(wide.height(), 2);
    EXPECT_FLOAT_EQ(wide.At(0, 0), 0.0f);
    // Cutting the sample to its high byte would give 128 / 255, about 0.50196 instead of 0.50001,
    // which the 1e-6 tolerance rejects.
    EXPECT_NEAR(wide.At(1, 0), 32768.0f / 65535.0f, 1e-6f);  // 16 bits kept, not cut to 8
    EXPECT_FLOAT_EQ(wide.At(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(wide.At(0, 1), 1.0f);

    Heightmap narrow = Heightmap::Load(FixturePath("terrain/grey8.png"));
    EXPECT_FLOAT_EQ(narrow.At(1, 0), 1.0f);
    EXPECT_NEAR(narrow.At(0, 1), 0.2f, 1e-6f);
    // Between samples the height runs smoothly; outside, the edge holds.
    EXPECT_NEAR(narrow.Sample(0.5f, 0.0f), 0.5f, 1e-6f);
    // The middle of four samples is their plain mean, here 1.6 / 4 = 0.4, so Sample blends along
    // both axes and not just along a row.
    EXPECT_NEAR(narrow.Sample(0.5f, 0.5f), (0.0f + 1.0f + 0.2f + 0.4f) / 4, 1e-6f);
    // Each coordinate is clamped on its own: column -3 becomes 0 and row 9 becomes the last row,
    // 1.
    EXPECT_FLOAT_EQ(narrow.Sample(-3, 9), narrow.At(0, 1));
}

TEST(Heightmap, BadFilesAreRefusedWithTheirNameAndFault) {
    struct Case {
        const char* file;
        const char* fault;
    };
    const Case cases[] = {
        {"terrain/missing.png", "cannot open"},
        {"terrain/notapng.png", "not a PNG file"},
        {"terrain/truncated.png", "not a readable PNG"},
        {"terrain/colour.png", "grayscale"},
        {"terrain/tiny.png", "between 2x2"},
    };
    // ADD_FAILURE and EXPECT do not end the test, so one bad case still lets the remaining files
    // run, and the trace names the file at fault. An exception that is not a LoadError leaves the
    // loop and fails the whole test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            Heightmap::Load(FixturePath(c.file));
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
}

// Gives the world a single content folder among the fixtures, so that a scene can name a heightmap
// by its short name, such as slope16.
WorldOptions FixtureContent() {
    WorldOptions options;
    options.contentFolders = {FixturePath("")};
    return options;
}

// A 20 x 10 m terrain centred at (100, 5, 0) from slope16.png, heights 5 + [-1, 9].
constexpr const char* k_SlopeScene = R"({"objects": [
    {"id": "ground", "transform": {"position": [100, 5, 0]},
     "components": [{"type": "Terrain", "heightmap": "slope16", "size": [20, 10], "minHeight": -1, "maxHeight": 9}]}]})";

// The terrain spans x 90 to 110 and z -5 to 5. A height is the transform's y plus minHeight plus
// the sample times the height range, so here 5 - 1 + 10 * sample: sample 0 gives 4 and sample 1
// gives 14. Row 0 of the picture lies at z = 5, which is why the two corners in the west differ.
TEST(Terrain, HeightsFollowTheMapNorthRowAtLargestZ) {
    TestWorld w(0.02f, FixtureContent());
    w.Load(k_SlopeScene);
    auto* terrain = w.Find<Terrain>("ground");
    ASSERT_NE(terrain, nullptr);
    struct Case {
        Vector3 at;
        float height;
    };
    const Case cases[] = {
        {{90, 0, 5}, 4},           // north-west corner: sample 0
        {{110, 0, 5}, 14},         // north-east corner: sample 1
        {{90, 0, -5}, 14},         // south-west
        {{110, 0, -5}, 4},         // south-east
        {{100, 0, 5}, 4 + 10 * 32768.0f / 65535.0f},
        {{200, 0, 50}, 14},        // beyond the north-east corner: the corner's height
    };
    // The y of the query point plays no part in the expected height; the cases all pass 0.
    for (const Case& c : cases) EXPECT_NEAR(terrain->HeightAt(c.at), c.height, 1e-3f) << c.at.x << "," << c.at.z;
    EXPECT_TRUE(terrain->Covers({109, 0, -4}));
    // HeightAt clamps to the edge but Covers does not: x = 111 is one metre past the east edge at
    // 110. Callers that care about the border must ask Covers, or the static At, which gives null
    // there.
    EXPECT_FALSE(terrain->Covers({111, 0, 0}));
    EXPECT_EQ(Terrain::At({111, 0, 0}), nullptr);
    EXPECT_EQ(Terrain::At({95, 0, 0}), terrain);
    // Along the north edge the ground rises eastwards: the normal leans west.
    EXPECT_LT(terrain->NormalAt({95, 0, 5}).x, 0);
    EXPECT_GT(terrain->NormalAt({95, 0, 5}).y, 0);
}

TEST(Terrain, ColourBySlopeAndHeight) {
    Terrain t;
    // The steep normal has y = 0.3 / sqrt(1.09), about 0.29, so that ground stands more than 70
    // degrees from level.
    const Vector3 flat = Vector3::up(), steep = Vector3{1, 0.3f, 0}.normalized();
    EXPECT_EQ(t.ColorAt(0.2f, flat), t.sandColor);
    EXPECT_EQ(t.ColorAt(10, flat), t.grassColor);
    EXPECT_EQ(t.ColorAt(10, steep), t.rockColor);
    // Taken relative to peakHeight so that the check still holds when the default height of the
    // peaks changes.
    EXPECT_EQ(t.ColorAt(t.peakHeight + 10, flat), t.peakColor);
}

TEST(Terrain, AMissingHeightmapIsAnErrorAndLeavesFlatGround) {
    TestWorld w(0.02f, FixtureContent());
    LogCapture log;
    Log::SetPrinting(false);
    w.Load(R"({"objects": [{"id": "ground", "transform": {"position": [0, 3, 0]},
        "components": [{"type": "Terrain", "heightmap": "nowhere", "size": [20, 20]}]}]})");
    // Printing is switched back on before the checks, because a failed ASSERT returns from the
    // test and would leave later tests silent.
    Log::SetPrinting(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no heightmap data/terrain/nowhere.png"));
    auto* terrain = w.Find<Terrain>("ground");
    ASSERT_NE(terrain, nullptr);
    // Without a map the ground lies at the transform's own y, 3, and the component stays usable.
    EXPECT_FLOAT_EQ(terrain->HeightAt({4, 0, 4}), 3);
}

TEST(Terrain, DragonsWalkOverItAndCannotFlyIntoIt) {
    TestWorld w(0.02f, FixtureContent());
    w.Load(k_SlopeScene);
    // Water over the whole terrain: its bottom lies below the ground, which still holds.
    GameObject* lake = w.Create("lake");
    lake->transform().SetPosition({100, 6, 0});
    auto* water = lake->AddComponent<creature::Water>();
    water->size = {20, 10};
    // From the surface at y = 6 this reaches down to -24, far below the lowest ground at 4, so a
    // dragon held by the lake bed alone would sink through the terrain.
    water->depth = 30;

    GameObject* walker = w.Create("walker");
    // Starts above the highest ground, 14 m, so the dragon has to come down and be stopped by the
    // terrain.
    walker->transform().SetPosition({91, 20, -4});
    auto* feet = walker->AddComponent<creature::Dragon>();
    w.StepSeconds(2);
    auto* terrain = w.Find<Terrain>("ground");
    EXPECT_TRUE(feet->isGrounded());
    EXPECT_NEAR(walker->transform().position().y, terrain->HeightAt(walker->transform().position()), 1e-3f);

    // Flying east, diving at full stick, along the north edge where the ground climbs from 4 to 14 m.
    GameObject* flier = w.Create("flier");
    // The ground here is a little under 5 m, so the flight starts in the air and meets the slope
    // further on.
    flier->transform().SetPosition({90.5f, 6, 4.5f});
    flier->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    auto* wings = flier->AddComponent<creature::Dragon>();
    wings->SetFlying(true);
    wings->SetJoystick({0, -1});
    for (int frame = 0; frame < 80; ++frame) {
        w.Step();
        const Vector3 p = flier->transform().position();
        // Past the border HeightAt only repeats the edge height, so the comparison would mean
        // nothing there.
        if (!terrain->Covers(p)) break;
        ASSERT_GE(p.y, terrain->HeightAt(p) - 1e-3f) << "below the ground at x=" << p.x;
    }
    // It began at 6 m with the stick held down, so the climb comes from the ground. Along the
    // north edge 12 m is reached near x = 106, which also shows that the slope did not stop the
    // flight.
    EXPECT_GT(flier->transform().position().y, 12);  // carried up the slope
}

}  // namespace

namespace {

TEST(WaterSurface, WavesStayWithinTheirHeightMoveWithTimeAndRestWhenFlat) {
    WaterSurface sea;
    sea.waveHeight = 0.4f;
    // The starting values lie outside the possible range of -0.2 to 0.2, so the first sample
    // replaces both.
    float lowest = 1, highest = -1;
    for (int i = 0; i < 400; ++i) {
        const float h = sea.WaveAt(static_cast<float>(i) * 0.37f, static_cast<float>(i % 17) * 1.3f, 0);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    EXPECT_LE(highest, sea.waveHeight / 2 + 1e-4f);
    EXPECT_GE(lowest, -sea.waveHeight / 2 - 1e-4f);
    // The full range is 0.4, and the samples must span more than half of it.
    EXPECT_GT(highest - lowest, sea.waveHeight / 2);  // a real swell, not a flat sheet
    EXPECT_NE(sea.WaveAt(3, 4, 0), sea.WaveAt(3, 4, 0.5f));
    // The height is read at each call, so setting it to 0 flattens the surface at a point and time
    // that was just shown to move.
    sea.waveHeight = 0;
    EXPECT_EQ(sea.WaveAt(3, 4, 0.5f), 0);
}

}  // namespace
