#pragma once
// Where a sound in the world is heard from: the gains of the left and right ear for a source at a position, as
// heard by a listener (the active camera) at its position and facing. Sources with a spatial blend of 0 (the
// interface, music) are heard the same everywhere; at 1 they fade with distance and pan to their side.
#include "platform/math/Vector.h"

namespace engine {

struct AudioListenerPose {
    Vector3 position;
    Vector3 right{1, 0, 0};  // the listener's right, a unit vector
};

// How a source is placed in the world (the AudioSource settings of the same names).
struct SpatialSettings {
    float spatialBlend = 0.0f;  // 0: heard the same everywhere, 1: fully placed in the world
    float minDistance = 8.0f;   // closer than this, full volume
    float maxDistance = 200.0f; // this far and further, silent
};

struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
    bool operator==(const StereoGains&) const = default;
};

// Volume for a distance: 1 within minDistance, then falling as minDistance / distance (the natural fall of a
// point source), faded linearly to 0 at maxDistance so it ends without a step.
float DistanceGain(float distance, float minDistance, float maxDistance);

// Left-right position of a source from -1 (fully left) to 1 (fully right): the sine of its bearing from the
// listener's facing; 0 for a source at the listener.
float PanOf(const AudioListenerPose& listener, Vector3 source);

// The two ears' gains (0..1) of a source, distance and pan both scaled by its spatial blend. The near ear keeps
// the distance gain, the far ear falls to k_FarEarAtSide of it for a source straight to one side (a listener
// still hears a sound on the left with the right ear, only fainter).
StereoGains SpatialGains(const AudioListenerPose& listener, Vector3 source, const SpatialSettings& settings);
inline constexpr float k_FarEarAtSide = 0.3f;

}  // namespace engine
