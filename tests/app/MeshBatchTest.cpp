// Gathering meshes for one draw per look: each look's triangles land together with their indices moved along,
// vertices and normals are placed as GL's own matrices would place them (mirrored and stretched placements too),
// colours are the tint times the vertex's own, and a triangle naming a missing vertex is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/frontend/MeshBatch.h"
#include "platform/math/Quaternion.h"

using app::frontend::MeshBatch;
using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

namespace {

struct TestVertex {
    Vector3 position, normal;
    float rgba[4];
};

// One triangle on the xy plane facing -z, coloured red, green and blue at its corners.
const std::vector<TestVertex> k_Triangle = {
    {{0, 0, 0}, {0, 0, -1}, {1, 0, 0, 1}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0, 1}}, {{0, 1, 0}, {0, 0, -1}, {0, 0, 1, 0.5f}}};
const std::vector<std::uint32_t> k_TriangleIndices = {0, 1, 2};

MeshBatch::Source SourceOf(const std::vector<TestVertex>& v, const std::vector<std::uint32_t>& indices, bool colours = true) {
    return {&v[0].position, &v[0].normal, nullptr, colours ? v[0].rgba : nullptr, sizeof(TestVertex), v.size(), indices.data(), indices.size()};
}

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

}  // namespace

TEST(MeshBatchTest, MeshesOfOneLookShareABucketAndOtherLooksGetTheirOwn) {
    MeshBatch batch;
    const Matrix4x4 here = Matrix4x4::Identity();
    const MeshBatch::Look plain{}, pictured{7, {}, false}, glowing{0, {1, 0.5f, 0}, false}, blended{7, {}, true};
    for (const MeshBatch::Look& look : {plain, pictured, plain, glowing, blended, pictured})
        batch.Add(look, here, SourceOf(k_Triangle, k_TriangleIndices), Color::white());
    ASSERT_EQ(batch.size(), 4u);
    struct Expected {
        MeshBatch::Look look;
        std::size_t meshes;
    } expected[] = {{plain, 2}, {pictured, 2}, {glowing, 1}, {blended, 1}};
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const MeshBatch::Bucket& b = batch.bucket(i);
        EXPECT_TRUE(b.look == expected[i].look) << i;
        ASSERT_EQ(b.vertices.size(), 3 * expected[i].meshes) << i;
        // The second mesh's indices point at its own vertices, after the first's.
        for (std::size_t k = 0; k < b.indices.size(); ++k) EXPECT_EQ(b.indices[k], k) << i;
    }
    // Cleared, the next frame starts empty.
    batch.Clear();
    EXPECT_TRUE(batch.empty());
    batch.Add(glowing, here, SourceOf(k_Triangle, k_TriangleIndices), Color::white());
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch.bucket(0).vertices.size(), 3u);
}

TEST(MeshBatchTest, VerticesAndNormalsArePlacedAsGlPlacesThem) {
    const float r = 1 / std::sqrt(2.0f);
    const std::vector<TestVertex> slanted = {{{1, 2, 3}, {r, r, 0}, {1, 1, 1, 1}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 1, 1}},
                                             {{0, 1, 0}, {0, 0, 1}, {1, 1, 1, 1}}};
    const auto turn = engine::Quaternion::Euler(0, 90, 0);  // +x turns to -z
    struct Case {
        const char* what;
        Matrix4x4 placement;
        Vector3 position0, normal0, normal1;
    } cases[] = {
        {"moved", Matrix4x4::TRS({10, 0, -5}, engine::Quaternion::identity(), Vector3::one()), {11, 2, -2}, {r, r, 0}, {1, 0, 0}},
        {"turned", Matrix4x4::TRS({}, turn, Vector3::one()), turn * Vector3{1, 2, 3}, turn * Vector3{r, r, 0}, turn * Vector3{1, 0, 0}},
        // Stretched along x, a slanted surface leans towards y: the normal takes the inverse of the stretch.
        {"stretched", Matrix4x4::TRS({}, engine::Quaternion::identity(), {2, 1, 1}), {2, 2, 3},
         Vector3{0.5f, 1, 0}.normalized(), {1, 0, 0}},
        {"mirrored", Matrix4x4::TRS({}, engine::Quaternion::identity(), {-1, 1, 1}), {-1, 2, 3}, {-r, r, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        MeshBatch batch;
        batch.Add({}, c.placement, SourceOf(slanted, k_TriangleIndices), Color::white());
        ASSERT_EQ(batch.size(), 1u);
        const auto& v = batch.bucket(0).vertices;
        ExpectNear(v[0].position, c.position0, c.what);
        ExpectNear(v[0].normal, c.normal0, c.what);
        ExpectNear(v[1].normal, c.normal1, c.what);
    }
}

TEST(MeshBatchTest, ColoursAreTheTintTimesTheVertexColour) {
    const Color tint{0.5f, 1, 0.25f, 1};
    struct Case {
        bool vertexColours;
        float expected[3][4];
    } cases[] = {
        {true, {{0.5f, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 0.25f, 0.5f}}},
        {false, {{0.5f, 1, 0.25f, 1}, {0.5f, 1, 0.25f, 1}, {0.5f, 1, 0.25f, 1}}},
    };
    for (const Case& c : cases) {
        MeshBatch batch;
        batch.Add({}, Matrix4x4::Identity(), SourceOf(k_Triangle, k_TriangleIndices, c.vertexColours), tint);
        const auto& v = batch.bucket(0).vertices;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].color[k], c.expected[i][k]) << c.vertexColours << i << k;
    }
}

TEST(MeshBatchTest, ATriangleNamingAMissingVertexIsDroppedAndADepthBatchKeepsOneBucket) {
    MeshBatch batch;
    const std::vector<std::uint32_t> broken = {0, 1, 2, 0, 2, 9, 2, 1, 0, 1};  // a bad triangle and a stray index
    batch.Add({}, Matrix4x4::Identity(), SourceOf(k_Triangle, broken), Color::white());
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch.bucket(0).indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0}));

    MeshBatch shapes(true);
    shapes.Add({3, {}, false}, Matrix4x4::Identity(), SourceOf(k_Triangle, k_TriangleIndices), Color::white());
    shapes.Add({4, {1, 1, 1}, true}, Matrix4x4::Identity(), SourceOf(k_Triangle, k_TriangleIndices), Color::white());
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes.bucket(0).indices.size(), 6u);
}

TEST(MeshBatchTest, FarSideFirstPutsTheTrianglesFacingAwayBeforeTheOthers) {
    // Two faces of a box 5 m ahead: its near face looks back at the eye, its far face away from it.
    const std::vector<TestVertex> faces = {
        {{0, 0, 5}, {0, 0, -1}, {1, 1, 1, 1}}, {{1, 0, 5}, {0, 0, -1}, {1, 1, 1, 1}}, {{0, 1, 5}, {0, 0, -1}, {1, 1, 1, 1}},
        {{0, 0, 6}, {0, 0, 1}, {1, 1, 1, 1}},  {{0, 1, 6}, {0, 0, 1}, {1, 1, 1, 1}},  {{1, 0, 6}, {0, 0, 1}, {1, 1, 1, 1}}};
    const std::vector<std::uint32_t> nearThenFar = {0, 1, 2, 3, 4, 5};
    struct Case {
        bool farSideFirst;
        std::vector<std::uint32_t> expected;
    } cases[] = {{false, {0, 1, 2, 3, 4, 5}}, {true, {3, 4, 5, 0, 1, 2}}};
    for (const Case& c : cases) {
        MeshBatch batch;
        batch.Add({}, Matrix4x4::Identity(), SourceOf(faces, nearThenFar), Color::white(), c.farSideFirst);
        EXPECT_EQ(batch.bucket(0).indices, c.expected) << c.farSideFirst;
    }
}
