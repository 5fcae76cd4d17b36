// Float helpers and rotations the game relies on.
#include <gtest/gtest.h>

#include "platform/math/Geometry.h"

using namespace engine;

// Pins down the numeric behaviour of Mathf, Quaternion and Matrix4x4 with fixed inputs. The tests
// share no state and can run in any order. Rotations and matrices are mostly judged by what they
// do to a vector or by a round trip, not by their stored components.
TEST(MathTest, ApproximatelyUsesRelativeAndAbsoluteTolerance) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 7));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    // A gap of 0.5 passes here while 0.00001 fails near 1, because the tolerance grows with the
    // size of the values.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
}

TEST(MathTest, RepeatClampAndSmoothDamp) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    float v = 0, x = 0;
    // The velocity v must be carried from call to call. 200 steps of 0.02 cover 4 seconds, over
    // thirteen times the smoothing time of 0.3.
    for (int i = 0; i < 200; ++i) x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    float v2 = 0, y = 0;
    for (int i = 0; i < 200; ++i) {
        y = Mathf::SmoothDamp(y, 1.0f, v2, 0.5f, 0.02f);
        ASSERT_LE(y, 1.0f + 1e-6f);  // never overshoots
    }
}

TEST(MathTest, EulerRoundTripAndLookRotation) {
    for (Vector3 e : {Vector3(0, 90, 0), Vector3(30, 45, 10), Vector3(300, 10, 200), Vector3(89, 0, 0)}) {
        Quaternion q = Quaternion::Euler(e);
        // Compares rotations, not angles, since different Euler triples can describe the same
        // rotation: 300 about x equals -60.
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << e;
    }
    Quaternion y90 = Quaternion::Euler(0, 90, 0);
    EXPECT_EQ(y90 * Vector3::forward(), Vector3::right());  // left-handed: turning right about y
    Quaternion look = Quaternion::LookRotation(Vector3(1, 0, 1));
    EXPECT_EQ(look * Vector3::forward(), Vector3(1, 0, 1).normalized());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), y90), 90.0f, 1e-3f);
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), y90, 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
}

TEST(MathTest, MatrixInverseUndoesTrs) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p{4, -5, 6};
    EXPECT_EQ(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
}
