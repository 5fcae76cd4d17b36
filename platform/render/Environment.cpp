/*
 * Names the outdoor settings for scene data and turns the sun's Euler angles into a direction.
 */
#include "platform/render/Environment.h"

#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"

namespace engine {

// Angles of zero leave the light travelling along the forward axis. Normalizing removes rounding
// error from the rotation, keeping the promised unit length.
Vector3 Environment::sunTravel() const { return (Quaternion::Euler(sunRotation) * Vector3::forward()).normalized(); }

BW_COMPONENT(Environment, "Environment") {
    t.Setting("skyTopColor", &Environment::skyTopColor);
    t.Setting("skyHorizonColor", &Environment::skyHorizonColor);
    t.Setting("sunColor", &Environment::sunColor);
    t.Setting("ambientColor", &Environment::ambientColor);
    t.Setting("sunRotation", &Environment::sunRotation);
    t.Setting("sunSize", &Environment::sunSize);
    t.Setting("fogColor", &Environment::fogColor);
    t.Setting("fogStart", &Environment::fogStart);
    t.Setting("fogEnd", &Environment::fogEnd);
}

}  // namespace engine
