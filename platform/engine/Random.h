#pragma once
// The run's one seeded random generator: integer ranges exclude the upper bound, float ranges include both.
#include <cstdint>

#include "platform/math/Vector.h"

namespace engine {

struct Random {
    static void InitState(std::uint64_t seed);
    // [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // [min, max], both included.
    static float Range(float min, float max);
    // [0, 1], both included.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
};

}  // namespace engine
