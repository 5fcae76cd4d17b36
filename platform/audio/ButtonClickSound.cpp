/*
 * Plays the click through an audio source, either directly or for the first enabled click
 * component in a world.
 */
#include "platform/audio/ButtonClickSound.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_COMPONENT(ButtonClickSound, "ButtonClickSound") {
    t.Setting("source", &ButtonClickSound::source);
    t.Method("Play", &ButtonClickSound::Play);
}

void ButtonClickSound::Play() {
    AudioSource* s = source ? source.get() : gameObject().GetComponent<AudioSource>();
    if (s) s->Play();
}

void ButtonClickSound::PlayFor(World& world) {
    world.ForEachObjectOfType<ButtonClickSound>([](ButtonClickSound& sound) {
        // Returning true moves on to the next object; false ends the walk, so one click sounds
        // once.
        if (!sound.enabled()) return true;
        sound.Play();
        return false;
    });
}

}  // namespace engine
