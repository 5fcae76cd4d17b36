// Where a sound in the world is heard from: the ears' gains of sources to the left, right, in front of and far
// from the listener, and of sounds not placed in the world at all.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SpatialSound.h"

using namespace engine;

namespace {

struct EarCase {
    const char* name;
    Vector3 listenerRight;
    Vector3 source;
    SpatialSettings settings;
    StereoGains heard;
};

constexpr SpatialSettings k_World{1.0f, 8.0f, 200.0f};
constexpr Vector3 k_Right{1, 0, 0};

class SpatialEars : public ::testing::TestWithParam<EarCase> {};

TEST_P(SpatialEars, GainsFollowSideAndDistance) {
    const EarCase& c = GetParam();
    // The listener stands at (0, 10, 0): only the offset from it counts.
    const AudioListenerPose listener{{0, 10, 0}, c.listenerRight};
    const StereoGains g = SpatialGains(listener, c.source + Vector3{0, 10, 0}, c.settings);
    EXPECT_NEAR(g.left, c.heard.left, 1e-4f);
    EXPECT_NEAR(g.right, c.heard.right, 1e-4f);
}

// 40 units ahead with minDistance 8 and maxDistance 200: 8 / 40 of the volume, faded by (200 - 40) / (200 - 8).
constexpr float k_At40 = 8.0f / 40.0f * (160.0f / 192.0f);

INSTANTIATE_TEST_SUITE_P(
    Sound, SpatialEars,
    ::testing::Values(
        EarCase{"InterfaceSoundIsTheSameEverywhere", k_Right, {-300, 0, 90}, {0.0f, 8, 200}, {1, 1}},
        EarCase{"CloseAheadIsFullInBothEars", k_Right, {0, 0, 5}, k_World, {1, 1}},
        EarCase{"ToTheRightIsFainterInTheLeftEar", k_Right, {6, 0, 0}, k_World, {k_FarEarAtSide, 1}},
        EarCase{"ToTheLeftIsFainterInTheRightEar", k_Right, {-6, 0, 0}, k_World, {1, k_FarEarAtSide}},
        EarCase{"HalfwayRightPansHalfway", k_Right, {3, 0, 3}, k_World,
                {1 - (1 - k_FarEarAtSide) * 0.70710678f, 1}},
        EarCase{"FarAheadIsFaintAndCentred", k_Right, {0, 0, 40}, k_World, {k_At40, k_At40}},
        EarCase{"FarLeftIsFaintAndLeft", k_Right, {-40, 0, 0}, k_World, {k_At40, k_At40 * k_FarEarAtSide}},
        EarCase{"BeyondTheMaximumIsSilent", k_Right, {0, 0, 250}, k_World, {0, 0}},
        EarCase{"HalfPlacedKeepsHalfItsVolumeFarAway", k_Right, {0, 0, 250}, {0.5f, 8, 200}, {0.5f, 0.5f}},
        EarCase{"TurnedAroundTheSidesSwap", {-1, 0, 0}, {6, 0, 0}, k_World, {1, k_FarEarAtSide}},
        EarCase{"AtTheListenerIsCentred", k_Right, {0, 0, 0}, k_World, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpatialSound, DistanceGainFallsSteadilyToSilence) {
    // No step anywhere: not at minDistance, not on the way, not at maxDistance (a sound crossing it would click).
    float last = DistanceGain(0.0f, 8, 200);
    EXPECT_EQ(last, 1.0f);
    for (float d = 0.5f; d <= 210.0f; d += 0.5f) {
        const float g = DistanceGain(d, 8, 200);
        ASSERT_LE(g, last) << "louder further away at " << d;
        ASSERT_LT(last - g, 0.07f) << "a step at " << d;
        last = g;
    }
    EXPECT_EQ(last, 0.0f);
    const float noMinimum = DistanceGain(5, 0, 200);
    EXPECT_TRUE(std::isfinite(noMinimum) && noMinimum >= 0 && noMinimum <= 1) << "a zero minimum divides by nothing";
}

}  // namespace
