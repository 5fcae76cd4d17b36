#pragma once
// Plays one clip picked at random from its list on the audio source of its object.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace TowerDefense::Level {

class RandomAudioSource : public engine::Component {
public:
    std::vector<engine::AudioClip*> clips;
    engine::Ref<engine::AudioSource> source;  // the object's own when unset

    void PlayRandomClip();
    // Plays `sound` when it is set.
    static void PlayIfSet(const engine::Ref<RandomAudioSource>& sound) {
        if (sound) sound->PlayRandomClip();
    }
};

}  // namespace TowerDefense::Level
