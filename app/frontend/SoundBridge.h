#pragma once
// Plays what the game's audio sources say is playing: each source voice becomes a voice of the audio output at
// the source's volume times the mixer's decibel gains, placed in the world for sources with a spatial blend
// (distance and pan from the listener, the main camera), follows those volumes and places every frame, and
// stops when the source drops it. The sounds playing out after their source went away (AudioPlayout) go on
// where they were. Each sound started is logged at debug level with the file and volume it plays at.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SpatialSound.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
class World;
}  // namespace engine

namespace app::frontend {

class AudioOutput;

class SoundBridge {
public:
    // `dataFolders`: the content folders, then the game's data/; sound files are looked up in their audio/,
    // mixer assets in their assets/ (these scale the volumes once the game has loaded them).
    SoundBridge(AudioOutput& output, const std::vector<std::filesystem::path>& dataFolders);
    void Sync(engine::World& world);

    // Linear gain of a decibel value (-80 dB and below: silence).
    static float GainOf(float decibels);
    // The sound file for a clip: "audio/<file>", else "audio/<asset name>.ogg", in the first data folder that
    // has it; empty when none does. Variant k > 0 is the file with "_<k+1>" before its extension.
    std::filesystem::path FileFor(const engine::AudioClip& clip, int variant = 0) const;
    // The ears' gains of the voice VoiceOf names as of the last Sync (both 1 for a sound not placed in the world).
    engine::StereoGains StereoOf(const engine::AudioSource& source, const engine::AudioClip& clip) const;
    // The output's voice that plays `clip` for `source` as of the last Sync; 0 when none does.
    std::uint64_t VoiceOf(const engine::AudioSource& source, const engine::AudioClip& clip) const;

private:
    struct Playing {
        const engine::AudioClip* clip = nullptr;
        bool main = false;
        bool loop = false;
        double startedAt = 0;  // unscaled seconds when the engine started the voice
        std::uint64_t voice = 0;
        engine::StereoGains stereo;
        bool seen = false;
    };
    // What one source (or a sound playing out after it) sounds like this frame.
    struct Placement {
        float volume = 1.0f;  // the source's, times the mixer's gains
        engine::Vector3 position;
        engine::SpatialSettings spatial;
        const std::string* name = nullptr;  // of the source's object
    };
    float MixerGain(engine::World& world, const std::string& group) const;
    void SyncVoice(std::vector<Playing>& list, const engine::AudioSource::Voice& v, const Placement& where, double now);
    const Playing* Find(const engine::AudioSource& source, const engine::AudioClip& clip) const;

    AudioOutput& m_output;
    std::vector<std::filesystem::path> m_audioFolders;
    std::vector<std::string> m_mixerPaths;
    // By the instance id of the source the sounds came from.
    std::map<std::uint64_t, std::vector<Playing>> m_playing;
    mutable std::map<std::pair<const engine::AudioClip*, int>, std::filesystem::path> m_files;
    // Where the main camera is this frame; none: nothing is placed (every sound at full volume, centred).
    bool m_hasListener = false;
    engine::AudioListenerPose m_listener;
    std::set<const engine::AudioClip*> m_prepared;  // clips loaded ahead of their first play
};

}  // namespace app::frontend
