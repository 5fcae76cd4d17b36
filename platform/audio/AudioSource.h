#pragma once
// A source of sound on an object: one clip played with Play (looping or not) and any number of one-shot clips
// on top. Sources play in real (unscaled) time, so pausing the game does not cut sounds short; a clip stops
// playing once its length has passed. The front-end plays what `voices()` lists; headless runs keep the state
// and a log of every clip started (`playLog()`, for tests).
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    struct Voice {
        const AudioClip* clip = nullptr;
        float volume = 1.0f;  // relative to the source's volume
        float time = 0.0f;    // seconds played
        bool loop = false;
        bool main = false;    // the source's own clip (Play), not a one-shot
    };

    // Settings.
    AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    std::string outputMixerGroup;  // name of the mixer group the front-end routes to ("" = master)

    // Plays `clip` from the start (restarting it when it plays); nothing without a clip.
    void Play();
    void Stop();  // stops the clip and every one-shot
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);

    bool isPlaying() const { return !m_voices.empty(); }
    // Seconds into the main clip (0 when it is not playing).
    float time() const;
    const std::vector<Voice>& voices() const { return m_voices; }
    const std::vector<std::string>& playLog() const { return m_playLog; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Start(const AudioClip& c, float volumeScale, bool main);

    std::vector<Voice> m_voices;
    std::vector<std::string> m_playLog;
    bool m_awoken = false;
};

}  // namespace engine
