#pragma once
// Plays what the game's audio sources say is playing: each source voice becomes a voice of the audio output at
// the source's volume times the mixer's decibel gains, follows those volumes every frame, and stops when the
// source drops it (a sound that does not loop plays to its end when its source is gone). Each sound started is
// logged at debug level with the file and volume it plays at.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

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
    // has it; empty when none does.
    std::filesystem::path FileFor(const engine::AudioClip& clip) const;
    // The output's voice that plays `clip` for `source` as of the last Sync; 0 when none does.
    std::uint64_t VoiceOf(const engine::AudioSource& source, const engine::AudioClip& clip) const;

private:
    struct Playing {
        const engine::AudioClip* clip = nullptr;
        bool main = false;
        bool loop = false;
        double startedAt = 0;  // unscaled seconds when the engine started the voice
        std::uint64_t voice = 0;
        bool seen = false;
        bool sourceFound = false;  // the source was among the world's this frame
    };
    float MixerGain(engine::World& world, const std::string& group) const;

    AudioOutput& m_output;
    std::vector<std::filesystem::path> m_audioFolders;
    std::vector<std::string> m_mixerPaths;
    // Keyed by the source's address only to find last frame's entry; never dereferenced from here.
    std::map<const engine::AudioSource*, std::vector<Playing>> m_playing;
    mutable std::map<const engine::AudioClip*, std::filesystem::path> m_files;
    std::set<const engine::AudioClip*> m_prepared;  // clips loaded ahead of their first play
};

}  // namespace app::frontend
