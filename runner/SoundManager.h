#pragma once
// The runner's sound service: the game's named sounds and the sources they play on. PlaySound plays a sound
// effect once, unless maxSimultaneousSounds plays of that sound are already running; with autoScaleVolume the
// n-th overlapping play gets 1/n of the maximum volume. A play counts as running for 0.7 of its clip's length.
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "runner/FirstInstance.h"

namespace Skylane {

// One of the game's sounds and how many plays of it are running.
struct Sound {
    engine::AudioClip* clip = nullptr;
    int simultaneousPlayCount = 0;
};

class SoundManager : public FirstInstance<SoundManager> {
public:
    int maxSimultaneousSounds = 7;
    Sound background, button, coin, gameOver, tick, rewarded, unlock;
    engine::Ref<engine::AudioSource> bgmSource, sfxSource, specialSfxSource;

    // Starts CRPlaySound with the same arguments.
    void PlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale);
    engine::Routine CRPlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale);

    void OnCreate() override { TakeInstance(); }
};

}  // namespace Skylane
