#pragma once
// The sound every button of the scene makes when it is clicked (by a player or by code): one per scene, on an
// object with the AudioSource that plays it (`source`, else the object's own). Buttons ask for it as they click.
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class World;

class ButtonClickSound : public Component {
public:
    Ref<AudioSource> source;

    // Plays the click from its start (a second click cuts the first short, never doubles it).
    void Play();
    // Plays the click of the world's first enabled ButtonClickSound, if there is one.
    static void PlayFor(World& world);
};

}  // namespace engine
