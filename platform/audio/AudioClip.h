#pragma once
// A sound the game can play: a data asset with its name and length ("@audio/victory" -> data/assets/audio/
// victory.json {"type": "AudioClip", "length": 2.5, "file": "victory.ogg"}).
#include <string>

#include "platform/engine/DataAsset.h"

namespace engine {

class AudioClip : public DataAsset {
public:
    float length = 0.0f;  // seconds
    std::string file;     // the sound file a front-end plays, relative to data/audio/
};

}  // namespace engine
