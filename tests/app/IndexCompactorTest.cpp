// Renumbering a triangle list onto the vertices it uses: the same triangles come out (each corner still names
// the vertex it named), the vertices are numbered in order of first use without gaps or repeats, and nothing
// carries over from one call to the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "app/frontend/IndexCompactor.h"

using app::frontend::IndexCompactor;

TEST(IndexCompactorTest, KeepsEveryTriangleOnTheVerticesItUsesNumberedByFirstUse) {
    struct Case {
        std::vector<std::uint32_t> indices;
        std::size_t vertexCount;
        std::vector<std::uint32_t> used;  // expected, in order of first use
    };
    const Case cases[] = {
        {{}, 10, {}},
        {{7, 3, 9}, 10, {7, 3, 9}},
        {{900, 5, 901, 901, 5, 0}, 1000, {900, 5, 901, 0}},  // shared corners are one vertex
        {{2, 2, 2, 1, 2, 0}, 3, {2, 1, 0}},
    };
    IndexCompactor compactor;  // one for every case: nothing may carry over
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.indices.size() << " corners");
        compactor.Compact(c.indices, c.vertexCount);
        EXPECT_EQ(compactor.used(), c.used);
        ASSERT_EQ(compactor.indices().size(), c.indices.size());
        for (std::size_t k = 0; k < c.indices.size(); ++k) {
            ASSERT_LT(compactor.indices()[k], compactor.used().size());
            EXPECT_EQ(compactor.used()[compactor.indices()[k]], c.indices[k]);
        }
        EXPECT_EQ(std::set<std::uint32_t>(compactor.used().begin(), compactor.used().end()).size(), compactor.used().size());
    }
}
