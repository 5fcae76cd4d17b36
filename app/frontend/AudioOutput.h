#pragma once
// Plays sound files (Ogg Vorbis, WAV) through SDL2_mixer: effects decoded once and mixed on channels, music
// streamed from its file, one piece at a time; every voice at its own volume, effects panned by an ear's gain each.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace app::frontend {

class AudioOutput {
public:
    // Without an audio device every call is a quiet no-op.
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool available() const { return m_open; }
    // Starts a sound file at `volume` (0..1); returns a voice id, or 0 when it cannot be played. A `streaming`
    // file is read while it plays, and replaces the streamed file playing before (the same file, looping, plays
    // on without starting over); others are decoded on first use and kept.
    // `left`, `right` (0..1): each ear's gain on top of the volume (effects only; music is never panned).
    std::uint64_t Play(const std::filesystem::path& file, float volume, bool loop, bool streaming, float left = 1.0f,
                       float right = 1.0f);
    void SetVolume(std::uint64_t voice, float volume);
    void SetPanning(std::uint64_t voice, float left, float right);
    // The ears' gains an effect plays at (in the mixer's steps of 1/255); none once it has ended or for music.
    std::optional<std::pair<float, float>> PanningOf(std::uint64_t voice) const;
    // The volume the mixer plays the voice at (0..1, in the mixer's steps); none once the voice has ended.
    std::optional<float> VolumeOf(std::uint64_t voice) const;
    void Stop(std::uint64_t voice);
    bool IsPlaying(std::uint64_t voice) const;
    void StopAll();
    // Loads a file as Play would (decodes it, or opens it for streaming) and returns its length in seconds; 0
    // when it cannot be played (or there is no device to play it on).
    double Prepare(const std::filesystem::path& file, bool streaming);

    // The mixer's integer volume (0..k_FullVolume) for a volume of 0..1.
    static int MixVolume(float volume);
    static constexpr int k_FullVolume = 128;

private:
    Mix_Chunk* Chunk(const std::filesystem::path& file);
    Mix_Music* Music(const std::filesystem::path& file);
    int FreeChannel();
    int ChannelOf(std::uint64_t voice) const;
    void Pan(int channel, float left, float right);

    bool m_open = false;
    int m_frequency = 0;
    int m_bytesPerFrame = 0;
    // Loaded once per file; null: the file would not load (warned about once).
    std::map<std::filesystem::path, Mix_Chunk*> m_chunks;
    std::map<std::filesystem::path, Mix_Music*> m_music;
    std::vector<std::uint64_t> m_channelVoice;  // the voice last started on each channel
    std::vector<std::pair<std::uint8_t, std::uint8_t>> m_channelPan;  // each channel's ears, 255 = full
    std::uint64_t m_musicVoice = 0;              // the voice of the streamed file, 0: none started
    std::filesystem::path m_musicFile;           // the streamed file last started
    bool m_musicLoops = false;
    std::uint64_t m_nextVoice = 1;
    bool m_warnedFull = false;
};

}  // namespace app::frontend
