#pragma once
// A source of sound on an object: one clip played with Play (looping or not) and any number of one-shot clips
// on top. Sources play in real (unscaled) time, so pausing the game does not cut sounds short; a clip stops
// playing once its length has passed. The front-end plays what `voices()` lists; headless runs keep the state
// and the names of the most recent clips started (`playLog()`, for tests), and each start is logged at debug
// level. A source with playOnAwake plays its clip each time it is enabled (an object taken from a pool plays
// every time it is taken). When the source goes away (disabled, its object deactivated or destroyed, its scene
// left) its sounds that do not loop play on to their end where it was (AudioPlayout), even one started in the
// same frame: an enemy's death cry as it leaves the level is heard. Sounds placed in the world
// (spatialBlend above 0) fade with distance from the listener and pan to their side (SpatialSound.h). A silent
// source is off the frame's update walk until a sound starts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SpatialSound.h"
#include "platform/engine/Component.h"
#include "platform/engine/ReservesStorage.h"

namespace engine {

class AudioSource : public Component, public ReservesStorage {
public:
    struct Voice {
        const AudioClip* clip = nullptr;
        float volume = 1.0f;  // relative to the source's volume
        float time = 0.0f;    // seconds played
        bool loop = false;
        bool main = false;    // the source's own clip (Play), not a one-shot
        std::uint64_t startFrame = 0;  // the frame it started in, which does not age it
        int variant = 0;               // which of the clip's variants plays (AudioClip::variants)
    };

    // Settings.
    AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    std::string outputMixerGroup;  // name of the mixer group the front-end routes to ("" = master)
    // Placement in the world: 0 for the interface and music, 1 for a sound of something in the world.
    float spatialBlend = 0.0f;
    float minDistance = 8.0f;    // full volume this close to the listener
    float maxDistance = 200.0f;  // silent this far away

    // Plays `clip` from the start (restarting it when it plays); nothing without a clip.
    void Play();
    void Stop();  // stops the clip and every one-shot
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);

    bool isPlaying() const { return !m_voices.empty(); }
    // Seconds into the main clip (0 when it is not playing).
    float time() const;
    const std::vector<Voice>& voices() const { return m_voices; }
    // The names of the last k_PlayLogSize clips started, oldest first.
    static constexpr std::size_t k_PlayLogSize = 16;
    std::vector<std::string> playLog() const;
    SpatialSettings spatial() const { return {spatialBlend, minDistance, maxDistance}; }

    // Makes room for a few sounds at once, so a source's first plays (a tower's first shots) allocate nothing.
    void OnCreate() override;
    // Room for the voices a source usually plays at once.
    void ReserveStorage() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Start(const AudioClip& c, float volumeScale, bool main);
    int NextVariant(const AudioClip& c);

    std::vector<Voice> m_voices;
    // A ring of the recent names: reused strings, so a warm source allocates nothing to log a play.
    std::array<std::string, k_PlayLogSize> m_recentPlays;
    std::size_t m_plays = 0;
    int m_lastVariant = -1;
};

}  // namespace engine
