/*
 * Draws every random value from the current world's generator, so a run repeats only if the seed
 * and the order of calls both stay the same. The float and vector helpers build on one unit float;
 * the sphere and circle helpers redraw until a point fits, so the number of draws varies.
 */
#include "platform/engine/Random.h"

#include "platform/engine/World.h"

namespace engine {
namespace {

std::uint64_t Next() { return World::Current().random()(); }

// 24 random bits spread over [0, 1] with both ends reachable.
float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

}  // namespace

void Random::InitState(std::uint64_t seed) { World::Current().SetSeed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting: -2147483648 to 2147483647 spans 4294967295, which overflows int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(max) - min);
    return static_cast<int>(min + static_cast<long long>(Next() % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Unit(); }

float Random::value() { return Unit(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Unit() * 2 - 1, Unit() * 2 - 1};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Points too near the centre are redrawn, as they give no dependable direction.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

}  // namespace engine
