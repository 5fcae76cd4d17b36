// The primitive meshes the window draws: sizes as the engine's bounds state them, and triangles wound to face
// along their normals (the lighting and face orientation of the drawn scene depend on it).
#include <gtest/gtest.h>

#include <cmath>

#include "app/frontend/PrimitiveMesh.h"

using app::frontend::BuildPrimitiveMesh;
using app::frontend::PrimitiveShape;
using engine::Vector3;

// The extents are measured from the vertices themselves, and each index triple is then turned into
// a face direction, so both corner positions and corner order are tested.
TEST(FrontendMeshTest, ShapesHaveTheEngineSizesAndFaceOutwards) {
    struct Case {
        PrimitiveShape shape;
        Vector3 min, max;
    } cases[] = {
        {PrimitiveShape::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        auto mesh = BuildPrimitiveMesh(c.shape);
        ASSERT_FALSE(mesh.indices.empty());
        // The triangle loop below reads i + 1 and i + 2, so a leftover index would send it past
        // the end.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex replaces both corners; a mesh without vertices
        // would fail the size checks.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : mesh.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(lo.x, c.min.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-3f);
        EXPECT_NEAR(lo.z, c.min.z, 1e-3f);
        EXPECT_NEAR(hi.x, c.max.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-3f);
        EXPECT_NEAR(hi.z, c.max.z, 1e-3f);
        // Closed shapes: every face points away from the centre; open ones: along their stated normal.
        int wrong = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& d = mesh.vertices[mesh.indices[i + 2]];
            // The order of the corners sets the sign: (0,0,0), (0,1,0), (1,0,0) gives (0,0,-1). A
            // triangle without area gives zero, which counts as wrong below.
            Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
            Vector3 centre = (a.position + b.position + d.position) * (1.0f / 3.0f);
            if (Vector3::Dot(face, a.normal) <= 0) ++wrong;
            // The flat shapes pass through the origin, so their centres lie in the face's own
            // plane and the dot product would be 0 even for a good triangle.
            if (c.shape != PrimitiveShape::Plane && c.shape != PrimitiveShape::Quad && Vector3::Dot(face, centre) <= 0)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // The loop only compares winding with normal, so a flat shape with both flipped would pass it;
    // these two lines pin the side it faces.
    EXPECT_NEAR(BuildPrimitiveMesh(PrimitiveShape::Quad).vertices[0].normal.z, -1.0f, 1e-6f);
    EXPECT_NEAR(BuildPrimitiveMesh(PrimitiveShape::Plane).vertices[0].normal.y, 1.0f, 1e-6f);
}
