// Skipping what a view cannot show: boxes wholly beyond one clip plane are out, anything that might show is kept.
#include <gtest/gtest.h>

#include "app/frontend/ViewCull.h"
#include "platform/math/Quaternion.h"

using app::frontend::OutsideView;
using engine::Bounds;
using engine::Matrix4x4;
using engine::Vector3;

TEST(ViewCullTest, BoxesBeyondAClipPlaneAreOutAndOthersKept) {
    // A camera at the origin looking down +z, 60 degrees high, square, seeing from 0.5 m to 100 m.
    const Matrix4x4 clip = Matrix4x4::Perspective(60, 1, 0.5f, 100);
    struct Case {
        const char* what;
        Bounds box;
        bool outside;
    } cases[] = {
        {"ahead", {{0, 0, 20}, {2, 2, 2}}, false},
        {"behind", {{0, 0, -20}, {2, 2, 2}}, true},
        {"far to the left", {{-40, 0, 20}, {2, 2, 2}}, true},
        {"above the view", {{0, 40, 20}, {2, 2, 2}}, true},
        {"past the far plane", {{0, 0, 150}, {2, 2, 2}}, true},
        {"straddling the left edge", {{-12, 0, 20}, {4, 2, 2}}, false},
        {"round the camera", {{0, 0, 0}, {4, 4, 4}}, false},
        {"just past the top-left corner", {{-27, 27, 20}, {28, 28, 2}}, true},
        {"reaching into the top-left corner", {{-27, 27, 20}, {34, 34, 2}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(OutsideView(clip, c.box), c.outside) << c.what;
}

TEST(ViewCullTest, TheBoxIsTakenThroughItsPlacement) {
    const Matrix4x4 clip = Matrix4x4::Perspective(60, 1, 0.5f, 100);
    const Bounds unit{{}, {1, 1, 1}};
    const Matrix4x4 ahead = Matrix4x4::TRS({0, 0, 10}, engine::Quaternion::identity(), Vector3::one());
    const Matrix4x4 behind = Matrix4x4::TRS({0, 0, -10}, engine::Quaternion::identity(), Vector3::one());
    EXPECT_FALSE(OutsideView(clip * ahead, unit));
    EXPECT_TRUE(OutsideView(clip * behind, unit));
    // Scaled up it reaches back round the camera and may show.
    EXPECT_FALSE(OutsideView(clip * Matrix4x4::TRS({0, 0, -10}, engine::Quaternion::identity(), {30, 30, 30}), unit));
}
