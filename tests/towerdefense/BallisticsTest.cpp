// Aim maths against closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "towerdefense/projectiles/Ballistics.h"

using ActionGameFramework::Projectiles::BallisticArcHeight;
using ActionGameFramework::Projectiles::Ballistics;
using engine::Vector3;

TEST(Ballistics, LinearFlightTimeAndLeadingPointMatchClosedForms) {
    // Constant speed: t = d / v; with acceleration: d = v t + a t^2 / 2.
    EXPECT_NEAR(Ballistics::CalculateLinearFlightTime({0, 0, 0}, {10, 0, 0}, 5, 0), 2, 1e-5);
    const float t = Ballistics::CalculateLinearFlightTime({0, 0, 0}, {10, 0, 0}, 2, 4);
    EXPECT_NEAR(2 * t + 0.5f * 4 * t * t, 10, 1e-4);
    // A target crossing at right angles, projectile at speed 10: precision 0 aims at the target itself; the
    // iteration approaches the true meeting point where |P - (T + V t)| = 10 t.
    const Vector3 target{10, 0, 0}, velocity{0, 0, 5};
    EXPECT_EQ(Ballistics::CalculateLinearLeadingTargetPoint({}, target, velocity, 10, 0, 0), target);
    const Vector3 lead = Ballistics::CalculateLinearLeadingTargetPoint({}, target, velocity, 10, 0, 12);
    const float exact = 10 / std::sqrt(100.0f - 25.0f);  // 100 t^2 = 100 + 25 t^2
    EXPECT_NEAR(lead.z, 5 * exact, 1e-3);
    EXPECT_EQ(Ballistics::CalculateLinearFireVector({}, {0, 0, 3}, 0), (Vector3{0, 0, 0.001f}));
}

TEST(Ballistics, LaunchAnglesAndVectorsMatchTheRangeEquation) {
    const float g = 9.81f, v = 10;
    // On level ground the two angles satisfy sin(2 theta) = g x / v^2.
    const float x = 6;
    const float low = Ballistics::CalculateBallisticFireAngle({}, {x, 0, 0}, v, BallisticArcHeight::UseLow, g);
    const float high = Ballistics::CalculateBallisticFireAngle({}, {x, 0, 0}, v, BallisticArcHeight::UseHigh, g);
    const float expectedLow = 0.5f * std::asin(g * x / (v * v)) * 57.29578f;
    EXPECT_NEAR(low, expectedLow, 1e-3);
    EXPECT_NEAR(high, 90 - expectedLow, 1e-3);
    EXPECT_NEAR(Ballistics::CalculateBallisticFlightTime({}, {x, 0, 0}, v, low, g), 2 * v * std::sin(low / 57.29578f) / g, 1e-4);
    const Vector3 fire = Ballistics::CalculateBallisticFireVectorFromVelocity({}, {x, 0, 0}, v, BallisticArcHeight::UseLow, g);
    EXPECT_NEAR(fire.magnitude(), v, 1e-3);
    EXPECT_GT(fire.y, 0);  // a positive angle points the shot upward
    EXPECT_NEAR(std::atan2(fire.y, fire.x) * 57.29578f, low, 1e-3);
    const Vector3 byAngle = Ballistics::CalculateBallisticFireVectorFromAngle({}, {x, 0, 0}, 45, g);
    EXPECT_NEAR(byAngle.magnitude(), std::sqrt(g * x), 1e-3);  // range x = v^2 / g at 45 degrees

    // Straight up and down, and out of reach.
    EXPECT_FLOAT_EQ(Ballistics::CalculateBallisticFireAngle({}, {0, 5, 0}, v, BallisticArcHeight::UseHigh, g), 90);
    EXPECT_FLOAT_EQ(Ballistics::CalculateBallisticFireAngle({}, {0, 5, 0}, v, BallisticArcHeight::PreferHigh, g), 90);
    EXPECT_FLOAT_EQ(Ballistics::CalculateBallisticFireAngle({}, {0, -5, 0}, v, BallisticArcHeight::UseLow, g), -90);
    EXPECT_TRUE(std::isnan(Ballistics::CalculateBallisticFireAngle({}, {100, 0, 0}, v, BallisticArcHeight::UseHigh, g)));
    EXPECT_EQ(Ballistics::CalculateBallisticFireVectorFromVelocity({}, {100, 0, 0}, v, BallisticArcHeight::UseHigh, g), Vector3{});
}

TEST(Ballistics, BallisticLeadingPointsNeedAPrecisionOfTwo) {
    const Vector3 target{6, 0, 0}, velocity{0, 0, 2};
    for (int precision : {0, 1})
        EXPECT_EQ(Ballistics::CalculateBallisticLeadingTargetPointWithSpeed({}, target, velocity, 10, BallisticArcHeight::UseLow,
                                                                            9.81f, precision),
                  target);
    const Vector3 lead = Ballistics::CalculateBallisticLeadingTargetPointWithSpeed({}, target, velocity, 10,
                                                                                   BallisticArcHeight::UseLow, 9.81f, 6);
    // The lead is where the target is after the shell's flight time to that point.
    const float angle = Ballistics::CalculateBallisticFireAngle({}, lead, 10, BallisticArcHeight::UseLow, 9.81f);
    const float flight = Ballistics::CalculateBallisticFlightTime({}, lead, 10, angle, 9.81f);
    EXPECT_NEAR(lead.z, 2 * flight, 1e-2);
    EXPECT_EQ(Ballistics::CalculateBallisticLeadingTargetPointWithSpeed({}, {100, 0, 0}, velocity, 10, BallisticArcHeight::UseLow,
                                                                        9.81f, 4),
              Vector3{});
}
