// The interface's frame as one batch: shapes land in draw order, neighbours sharing a texture, clip and primitive
// share a run, nine-slices keep their corners and map into the picture's place in its page, fills sample the
// white texel, and the page packer never overlaps two pictures or leaves its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "app/frontend/AtlasShelves.h"
#include "app/frontend/UiBatch.h"
#include "app/frontend/UiShapes.h"

using app::frontend::AtlasRegion;
using app::frontend::AtlasShelves;
using app::frontend::SolidTexel;
using app::frontend::Sprite;
using app::frontend::TextTexture;
using app::frontend::UiBatch;
using app::frontend::UiClip;
using app::frontend::UiPainter;
using app::frontend::UiRun;
using app::frontend::UiVertex;
using engine::Color;
using engine::Rect;

namespace {

const SolidTexel k_Solid{7, 0.25f, 0.75f};
const Color k_Red{1, 0, 0, 1};

// A 12 x 12 picture with a 4-pixel border all round, in the upper right quarter of page texture 7.
Sprite FramedSprite() {
    Sprite s;
    s.region = {7, 0.5f, 0.0f, 1.0f, 0.5f};
    s.width = 12;
    s.height = 12;
    s.border = {4, 4, 4, 4};
    s.pixelsPerUnit = 1;
    return s;
}

std::vector<float> Distinct(const std::vector<UiVertex>& vs, float UiVertex::*field) {
    std::vector<float> out;
    for (const UiVertex& v : vs) {
        bool seen = false;
        for (float f : out) seen = seen || std::abs(f - v.*field) < 1e-4f;
        if (!seen) out.push_back(v.*field);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " #" << i;
}

}  // namespace

TEST(UiBatchTest, NeighboursSharingTextureClipAndPrimitiveShareARunInDrawOrder) {
    const UiClip none{}, view{10, 20, 100, 50, true}, other{10, 20, 100, 60, true};
    struct Step {
        std::uint32_t texture;
        UiClip clip;
        bool line;
    };
    // Each step appends a quad (6 vertices) or a line (2) under its clip.
    const std::vector<Step> steps = {{1, none, false}, {1, none, false}, {2, none, false}, {1, none, false},
                                     {1, view, false}, {1, view, false}, {1, other, false}, {1, other, true},
                                     {1, other, true},  {1, none, false}, {1, UiClip{5, 5, 1, 1, false}, false}};
    const std::vector<UiRun> expected = {{1, none, false, 0, 12},  {2, none, false, 12, 6}, {1, none, false, 18, 6},
                                         {1, view, false, 24, 12}, {1, other, false, 36, 6}, {1, other, true, 42, 4},
                                         {1, none, false, 46, 12}};
    UiBatch batch;
    for (int frame = 0; frame < 2; ++frame) {  // a second frame after Clear starts afresh
        batch.Clear();
        float x = 0;
        for (const Step& s : steps) {
            batch.SetClip(s.clip);
            const UiVertex a{x, 0}, b{x + 1, 0}, c{x + 1, 1}, d{x, 1};
            if (s.line) batch.Line(s.texture, a, b);
            else batch.Quad(s.texture, a, b, c, d);
            x += 10;
        }
        ASSERT_EQ(batch.runs().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const UiRun& r = batch.runs()[i];
            EXPECT_EQ(r.texture, expected[i].texture) << "run " << i;
            EXPECT_TRUE(r.clip == expected[i].clip) << "run " << i;
            EXPECT_EQ(r.lines, expected[i].lines) << "run " << i;
            EXPECT_EQ(r.first, expected[i].first) << "run " << i;
            EXPECT_EQ(r.count, expected[i].count) << "run " << i;
        }
        ASSERT_EQ(batch.vertices().size(), 58u);
        // Draw order kept: the vertices' x walk along the steps; a quad is the triangles 0 1 2 and 0 2 3.
        const float quad[6] = {0, 1, 1, 0, 1, 0};
        for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(batch.vertices()[18 + static_cast<std::size_t>(k)].x, 30 + quad[k]);
        EXPECT_FLOAT_EQ(batch.vertices()[42].x, 70);
        EXPECT_FLOAT_EQ(batch.vertices()[45].x, 81);
    }
}

TEST(UiBatchTest, NineSliceKeepsCornersShrinksBordersToFitAndMapsIntoThePicturesPlace) {
    struct Case {
        const char* name;
        Rect rect;
        float unit;
        std::vector<float> xs, ys;
    };
    const std::vector<Case> cases = {
        {"corners keep their size", {10, 20, 100, 50}, 1, {10, 14, 106, 110}, {20, 24, 66, 70}},
        {"a larger canvas scale widens them", {10, 20, 100, 50}, 2, {10, 18, 102, 110}, {20, 28, 62, 70}},
        // 6 wide: the two 4-pixel borders shrink to 3 each and the middle has no width.
        {"too narrow a rectangle shrinks them", {0, 0, 6, 40}, 1, {0, 3, 6}, {0, 4, 36, 40}},
    };
    const Sprite s = FramedSprite();
    for (const Case& c : cases) {
        UiBatch batch;
        UiPainter paint(batch, k_Solid);
        paint.Sliced(s, c.rect, k_Red, c.unit);
        ASSERT_EQ(batch.vertices().size(), 9u * 6u) << c.name;
        ASSERT_EQ(batch.runs().size(), 1u) << c.name;
        EXPECT_EQ(batch.runs()[0].texture, 7u) << c.name;
        ExpectValues(Distinct(batch.vertices(), &UiVertex::x), c.xs, c.name);
        ExpectValues(Distinct(batch.vertices(), &UiVertex::y), c.ys, c.name);
        // The picture's borders, a third of it each way, within its quarter of the page (v down the picture).
        ExpectValues(Distinct(batch.vertices(), &UiVertex::u), {0.5f, 0.5f + 0.5f / 3, 1 - 0.5f / 3, 1.0f}, c.name);
        ExpectValues(Distinct(batch.vertices(), &UiVertex::v), {0.0f, 0.5f / 3, 0.5f - 0.5f / 3, 0.5f}, c.name);
        // The rectangle's top-left corner shows the picture's top-left texel, its bottom-right the bottom-right.
        for (const UiVertex& v : batch.vertices()) {
            if (v.x == c.rect.x && v.y == c.rect.yMax()) {
                EXPECT_TRUE(v.u == 0.5f && v.v == 0.0f) << c.name;
            }
            if (v.x == c.rect.xMax() && v.y == c.rect.y) {
                EXPECT_TRUE(v.u == 1.0f && v.v == 0.5f) << c.name;
            }
            EXPECT_EQ(v.r, 1.0f);
            EXPECT_EQ(v.g, 0.0f);
        }
    }
}

TEST(UiBatchTest, FillsOutlinesPartsPiesAndLabelsSampleWhereTheyShould) {
    const Sprite s = FramedSprite();
    UiBatch batch;
    UiPainter paint(batch, k_Solid);
    // Nothing for empty or invisible shapes.
    paint.Fill({0, 0, 0, 10}, k_Red);
    paint.Fill({0, 0, 10, 10}, {1, 1, 1, 0});
    paint.PicturePart({0, 0, 10, 10}, {0, 0, 10, -1}, &s, k_Red);
    paint.Sliced(s, {0, 0, 10, 10}, {1, 1, 1, 0}, 1);
    paint.Outline({0, 0, 10, 10}, {0, 0, 0, 0});
    EXPECT_TRUE(batch.empty());

    // A fill samples the white texel at every corner.
    paint.Fill({1, 2, 3, 4}, k_Red);
    ASSERT_EQ(batch.vertices().size(), 6u);
    for (const UiVertex& v : batch.vertices()) EXPECT_TRUE(v.u == k_Solid.u && v.v == k_Solid.v);
    EXPECT_EQ(batch.runs()[0].texture, k_Solid.texture);

    // An outline is four lines half a pixel inside the rectangle.
    batch.Clear();
    paint.Outline({10, 20, 30, 40}, k_Red);
    ASSERT_EQ(batch.runs().size(), 1u);
    EXPECT_TRUE(batch.runs()[0].lines);
    ASSERT_EQ(batch.vertices().size(), 8u);
    ExpectValues(Distinct(batch.vertices(), &UiVertex::x), {10.5f, 39.5f}, "outline x");
    ExpectValues(Distinct(batch.vertices(), &UiVertex::y), {20.5f, 59.5f}, "outline y");

    // The left half of a horizontally filled picture shows the picture's left half.
    batch.Clear();
    paint.PicturePart({0, 0, 100, 10}, {0, 0, 50, 10}, &s, k_Red);
    ExpectValues(Distinct(batch.vertices(), &UiVertex::u), {0.5f, 0.75f}, "half fill u");
    ExpectValues(Distinct(batch.vertices(), &UiVertex::v), {0.0f, 0.5f}, "half fill v");

    // A full radial fill: triangles round the centre whose outer corners lie on the rectangle's edge.
    batch.Clear();
    const Rect r{0, 0, 40, 20};
    paint.Pie(r, r.center(), -90, -360, k_Red, nullptr);
    ASSERT_GT(batch.vertices().size(), 3u * 100u);
    ASSERT_EQ(batch.vertices().size() % 3, 0u);
    for (std::size_t i = 0; i < batch.vertices().size(); i += 3) {
        EXPECT_TRUE(batch.vertices()[i].x == 20 && batch.vertices()[i].y == 10) << "triangle " << i / 3;
        for (std::size_t k = 1; k < 3; ++k) {
            const UiVertex& v = batch.vertices()[i + k];
            const bool onEdge = std::abs(v.x) < 1e-3f || std::abs(v.x - 40) < 1e-3f || std::abs(v.y) < 1e-3f ||
                                std::abs(v.y - 20) < 1e-3f;
            EXPECT_TRUE(onEdge) << v.x << "," << v.y;
        }
    }
    // Neighbouring triangles share their edge, so the fan has no gaps.
    for (std::size_t i = 3; i < batch.vertices().size(); i += 3) {
        EXPECT_EQ(batch.vertices()[i + 1].x, batch.vertices()[i - 1].x);
        EXPECT_EQ(batch.vertices()[i + 1].y, batch.vertices()[i - 1].y);
    }

    // A label draws its inked part where it lies in its box below the box's top-left corner, the picture's top
    // row at the top; a label with no ink draws nothing.
    batch.Clear();
    paint.Label(TextTexture{{3, 0.1f, 0.2f, 0.3f, 0.4f}, 60, 20, 0, 0, 0, 0}, 10, 100, k_Red);
    EXPECT_TRUE(batch.empty());
    const TextTexture label{{3, 0.1f, 0.2f, 0.3f, 0.4f}, 60, 20, 4, 2, 50, 16};
    paint.Label(label, 10, 100, {1, 1, 1, 0.5f});
    ASSERT_EQ(batch.vertices().size(), 6u);
    EXPECT_EQ(batch.runs()[0].texture, 3u);
    for (const UiVertex& v : batch.vertices()) {
        EXPECT_TRUE((v.x == 14 && v.u == 0.1f) || (v.x == 64 && v.u == 0.3f)) << v.x << " " << v.u;
        EXPECT_TRUE((v.y == 98 && v.v == 0.2f) || (v.y == 82 && v.v == 0.4f)) << v.y << " " << v.v;
        EXPECT_EQ(v.a, 0.5f);
    }
}

TEST(AtlasShelvesTest, PlacesWithoutOverlapInsideThePageAndReusesEmptiedShelves) {
    AtlasShelves page(256, 256);
    EXPECT_FALSE(page.Place(257, 10));
    EXPECT_FALSE(page.Place(10, 257));
    EXPECT_FALSE(page.Place(0, 10));

    // Many rectangles of mixed sizes: none overlaps another, none leaves the page, until it is full.
    std::mt19937 random(5);
    std::vector<AtlasShelves::Slot> placed;
    for (int i = 0; i < 400; ++i) {
        const int w = 4 + static_cast<int>(random() % 60), h = 4 + static_cast<int>(random() % 30);
        const std::optional<AtlasShelves::Slot> slot = page.Place(w, h);
        if (!slot) continue;
        EXPECT_EQ(slot->width, w);
        EXPECT_EQ(slot->height, h);
        EXPECT_TRUE(slot->x >= 0 && slot->y >= 0 && slot->x + w <= 256 && slot->y + h <= 256);
        for (const AtlasShelves::Slot& o : placed)
            EXPECT_FALSE(slot->x < o.x + o.width && o.x < slot->x + w && slot->y < o.y + o.height && o.y < slot->y + h)
                << "overlap at " << slot->x << "," << slot->y;
        placed.push_back(*slot);
    }
    ASSERT_GT(placed.size(), 30u);
    EXPECT_FALSE(page.Place(200, 200));

    // Releasing every slot of one shelf frees its whole row for what fits in its height.
    const int shelf = placed.front().shelf;
    int rowY = 0, rowHeight = 256;
    for (const AtlasShelves::Slot& s : placed)
        if (s.shelf == shelf) {
            rowY = s.y;
            rowHeight = std::min(rowHeight, s.height);
            page.Release(s);
        }
    const std::optional<AtlasShelves::Slot> reused = page.Place(250, rowHeight);
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->x, 0);
    EXPECT_EQ(reused->y, rowY);

    for (const AtlasShelves::Slot& s : placed)
        if (s.shelf != shelf) page.Release(s);
    page.Release(*reused);
    EXPECT_TRUE(page.empty());
}

TEST(UiBatchTest, InkBoxHoldsEveryPixelWithAlphaAndOneClearPixelRoundItWithinThePicture) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> inked;  // pixels of a 10 x 6 picture with some alpha
        app::frontend::InkBox expected;
    };
    const std::vector<Case> cases = {
        {"nothing inked", {}, {0, 0, 0, 0}},
        {"one pixel inside", {{4, 2}}, {3, 1, 3, 3}},
        {"spread to the corners", {{0, 0}, {9, 5}}, {0, 0, 10, 6}},
        {"at the right edge", {{9, 3}, {7, 2}}, {6, 1, 4, 4}},
    };
    for (const Case& c : cases) {
        // Rows 48 bytes apart (wider than the picture), colour bytes set everywhere: only alpha counts.
        std::vector<std::uint8_t> pixels(48 * 6, 200);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x) pixels[static_cast<std::size_t>(y * 48 + x * 4 + 3)] = 0;
        for (auto [x, y] : c.inked) pixels[static_cast<std::size_t>(y * 48 + x * 4 + 3)] = 1;
        pixels[static_cast<std::size_t>(0 * 48 + 11 * 4 + 3)] = 255;  // beyond the picture's width: not part of it
        const app::frontend::InkBox box = app::frontend::InkOf(pixels.data(), 10, 6, 48);
        EXPECT_EQ(box.x, c.expected.x) << c.name;
        EXPECT_EQ(box.y, c.expected.y) << c.name;
        EXPECT_EQ(box.width, c.expected.width) << c.name;
        EXPECT_EQ(box.height, c.expected.height) << c.name;
    }
}
