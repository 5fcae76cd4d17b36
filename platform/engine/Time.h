#pragma once
// Time of the running world: frame delta (scaled), unscaled delta, time scale, time since start, frame count.
#include <cstdint>

#include "platform/engine/World.h"

namespace engine {

struct Time {
    static float deltaTime() { return World::Current().time().deltaTime; }
    static float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
    static float timeScale() { return World::Current().time().timeScale; }
    // 0 freezes scaled time, routines waiting for scaled seconds, and delayed calls.
    static void SetTimeScale(float scale) { World::Current().time().timeScale = scale < 0 ? 0 : scale; }
    static float time() { return static_cast<float>(World::Current().time().time); }
    static float unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(World::Current().time().fixedTime); }
    static std::uint64_t frameCount() { return World::Current().time().frameCount; }
};

}  // namespace engine
