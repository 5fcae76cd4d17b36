/*
 * Turns a listener pose and a source position into two ear gains: distance sets the loudness,
 * bearing sets the difference between the ears, and the blend weakens both.
 */
#include "platform/audio/SpatialSound.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DistanceGain(float distance, float minDistance, float maxDistance) {
    // Kept above zero because it is divided by the distance below.
    const float near = std::max(minDistance, 1e-3f);
    if (distance <= near) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    // With limits 8 and 200, a distance of 104 gives a fade of 96 / 192 = 0.5 and a gain of about
    // 0.038.
    const float fade = (maxDistance - distance) / (maxDistance - near);
    return near / distance * fade;
}

float PanOf(const AudioListenerPose& listener, Vector3 source) {
    const Vector3 to = source - listener.position;
    const float d = to.magnitude();
    if (d < 1e-4f) return 0.0f;
    return std::clamp(Vector3::Dot(to, listener.right) / d, -1.0f, 1.0f);
}

StereoGains SpatialGains(const AudioListenerPose& listener, Vector3 source, const SpatialSettings& settings) {
    const float blend = std::clamp(settings.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return {};
    const float distance = Vector3::Distance(source, listener.position);
    const float gain = 1.0f - blend + blend * DistanceGain(distance, settings.minDistance, settings.maxDistance);
    const float pan = blend * PanOf(listener, source);
    // At full blend and a pan of -1 the left ear keeps the gain and the right gets 0.3 of it.
    const float far = gain * (1.0f - (1.0f - k_FarEarAtSide) * std::abs(pan));
    return pan < 0 ? StereoGains{gain, far} : StereoGains{far, gain};
}

}  // namespace engine
