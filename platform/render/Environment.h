#pragma once
// A scene's outdoor look: the sky's gradient, the sun's direction and colours, ambient light and distance fog.
#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace engine {

class Environment : public Component {
public:
    Color skyTopColor{0.22f, 0.42f, 0.78f, 1};      // straight up
    Color skyHorizonColor{0.72f, 0.84f, 0.95f, 1};  // at the horizon; below it the sky fades to the fog colour
    Color sunColor{1.0f, 0.95f, 0.82f, 1};          // the sun's disc and its light on surfaces
    Color ambientColor{0.38f, 0.38f, 0.42f, 1};     // light on every surface, lit side or not
    Vector3 sunRotation{50, -30, 0};                 // Euler angles of the direction the sunlight travels
    float sunSize = 4;                               // the disc's angular radius, degrees (0: no disc)
    Color fogColor{0.72f, 0.84f, 0.95f, 1};
    float fogStart = 60;  // distance from the camera where fog begins, and where it hides everything
    float fogEnd = 260;   // fogEnd at or below fogStart: no fog

    // The direction the sunlight travels (unit length).
    Vector3 sunTravel() const;
};

}  // namespace engine
