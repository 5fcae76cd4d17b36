/*
 * Registers the sound clip's fields under the names its JSON asset uses; playback happens
 * elsewhere.
 */
#include "platform/audio/AudioClip.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_ASSET(AudioClip, "AudioClip") {
    t.Setting("length", &AudioClip::length);
    t.Setting("file", &AudioClip::file);
    t.Setting("streaming", &AudioClip::streaming);
    t.Setting("variants", &AudioClip::variants);
}

}  // namespace engine
