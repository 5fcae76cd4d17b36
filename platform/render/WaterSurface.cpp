/*
 * Computes the wave height from the settings and the time passed in, keeping no state, so equal
 * inputs give equal heights.
 */
#include "platform/render/WaterSurface.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

BW_COMPONENT(WaterSurface, "WaterSurface") {
    t.Setting("size", &WaterSurface::size);
    t.Setting("color", &WaterSurface::color);
    t.Setting("crestColor", &WaterSurface::crestColor);
    t.Setting("waveHeight", &WaterSurface::waveHeight);
    t.Setting("waveLength", &WaterSurface::waveLength);
    t.Setting("waveSpeed", &WaterSurface::waveSpeed);
    t.Setting("glow", &WaterSurface::glow);
}

float WaterSurface::WaveAt(float x, float z, float time) const {
    if (waveLength <= 0) return 0;
    // Three waves from different directions, the longest carrying half the height: no visible repeat.
    const float k = 2 * Mathf::PI / waveLength, phase = k * waveSpeed * time;
    // Subtracting the phase moves the wave along its direction at waveSpeed; the shorter two
    // travel slower, the second at about 1.3 / 1.7 of it.
    const float a = std::sin(k * (0.8f * x + 0.6f * z) - phase);
    const float b = std::sin(k * 1.7f * (-0.5f * x + 0.87f * z) - 1.3f * phase);
    const float c = std::sin(k * 2.9f * (0.95f * x - 0.3f * z) - 1.9f * phase);
    // The weights add up to 1, so a waveHeight of 0.25 keeps the result within 0.125 either side
    // of zero.
    return waveHeight * 0.5f * (0.5f * a + 0.3f * b + 0.2f * c);
}

}  // namespace engine
