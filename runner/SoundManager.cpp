/*
 * Plays one-shot effects, with one routine per play that also keeps the count of running plays.
 * The count sits in the Sound itself, so the limit holds for each sound separately. The routine
 * keeps a reference to the Sound across its wait, so the caller must pass one that lives that
 * long, such as a member of this manager.
 */
#include "runner/SoundManager.h"

namespace Skylane {

void SoundManager::PlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale) {
    StartRoutine(CRPlaySound(sound, isSpecialSound, autoScaleVolume, maxVolumeScale));
}

engine::Routine SoundManager::CRPlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume,
                                          float maxVolumeScale) {
    // Leaves before the count is raised, so a refused play has nothing to give back.
    if (sound.simultaneousPlayCount >= maxSimultaneousSounds) co_return;
    const int n = ++sound.simultaneousPlayCount;
    // With maxVolumeScale 0.9, the third overlapping play gets 0.9 / 3 = 0.3; plays already
    // running keep their volume.
    const float volume = autoScaleVolume ? maxVolumeScale / static_cast<float>(n) : maxVolumeScale;
    engine::AudioSource* source = isSpecialSound && specialSfxSource ? specialSfxSource.get() : sfxSource.get();
    if (source) source->PlayOneShot(sound.clip, volume);
    // A clip of 2 s holds its place for 1.4 s; without a clip the wait is 0.
    co_await engine::Seconds(sound.clip ? 0.7 * sound.clip->length : 0.0);
    --sound.simultaneousPlayCount;
}

BW_RECORD(Sound, "Sound") {
    t.Setting("clip", &Sound::clip);
    t.Setting("simultaneousPlayCount", &Sound::simultaneousPlayCount);
}

BW_COMPONENT(SoundManager, "SoundManager") {
    t.Setting("maxSimultaneousSounds", &SoundManager::maxSimultaneousSounds);
    t.Setting("background", &SoundManager::background);
    t.Setting("button", &SoundManager::button);
    t.Setting("coin", &SoundManager::coin);
    t.Setting("gameOver", &SoundManager::gameOver);
    t.Setting("tick", &SoundManager::tick);
    t.Setting("rewarded", &SoundManager::rewarded);
    t.Setting("unlock", &SoundManager::unlock);
    t.Setting("bgmSource", &SoundManager::bgmSource);
    t.Setting("sfxSource", &SoundManager::sfxSource);
    t.Setting("specialSfxSource", &SoundManager::specialSfxSource);
}

}  // namespace Skylane
