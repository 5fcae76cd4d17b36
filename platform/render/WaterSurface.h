#pragma once
// The moving surface of a body of water (or lava) a front-end draws: a `size` (x by z) rectangle at the
// object's height, rippled by waves that travel with scaled time, so a paused game holds them still.
//
// Water is blended over what lies below it in `color`, its crests lighter towards `crestColor`; lava (`glow` above
// 0) is opaque and lit from within: `color` shows in its glowing veins, `crestColor` on its cooling crust.
#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace engine {

class WaterSurface : public Component {
public:
    Vector2 size{20, 20};
    Color color{0.1f, 0.35f, 0.7f, 0.8f};
    Color crestColor{0.75f, 0.88f, 0.95f, 0.9f};
    float waveHeight = 0.25f;  // metres from trough to crest of the largest wave
    float waveLength = 9;      // metres between crests
    float waveSpeed = 1.5f;    // metres per second
    float glow = 0;            // 0: water; above 0: lava, this bright

    // Height of the surface above the object at a point (world x, z) and a time in seconds.
    float WaveAt(float x, float z, float time) const;
};

}  // namespace engine
