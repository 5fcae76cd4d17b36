/*
 * Picks a random index into the clips and plays that one as a one-shot; an empty list or a missing
 * source means silence.
 */
#include "towerdefense/level/RandomAudioSource.h"

namespace TowerDefense::Level {

void RandomAudioSource::PlayRandomClip() {
    if (clips.empty()) return;
    if (!source) source = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    if (!source) return;
    // With 3 clips this asks for Range(0, 3), so the index relies on the upper end being left out.
    engine::AudioClip* clip = clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    source->PlayOneShot(clip);
}

BW_COMPONENT(RandomAudioSource, "RandomAudioSource") {
    t.Setting("clips", &RandomAudioSource::clips);
    t.Setting("source", &RandomAudioSource::source);
    t.Method("PlayRandomClip", &RandomAudioSource::PlayRandomClip);
}

}  // namespace TowerDefense::Level
