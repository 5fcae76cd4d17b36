#pragma once
// A sound the game can play: a data asset with its name and length ("@audio/victory" -> data/assets/audio/
// victory.json {"type": "AudioClip", "length": 2.5, "file": "victory.ogg"}); long clips (music) say "streaming".
#include <string>

#include "platform/engine/DataAsset.h"

namespace engine {

class AudioClip : public DataAsset {
public:
    float length = 0.0f;  // seconds
    std::string file;     // the sound file a front-end plays, relative to data/audio/
    // Read from the file while it plays instead of decoded whole when first played: for music, which is long
    // and plays one piece at a time.
    bool streaming = false;
    // Takes of the same sound, one picked for each play so a repeated effect does not sound mechanical: the
    // first is `file`, the others insert "_2", "_3", ... before its extension (tower_shot_2.ogg). All last
    // `length`.
    int variants = 1;
};

}  // namespace engine
