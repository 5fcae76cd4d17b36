#pragma once
// Plays sound files through SDL audio: a mixer of voices, each one loaded clip at its own volume.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace app::frontend {

class AudioOutput {
public:
    // Without an audio device every call is a quiet no-op.
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool available() const { return m_device != 0; }
    // Starts a WAV file (loaded once, then kept); returns a voice id, or 0 when it cannot be played.
    std::uint64_t Play(const std::filesystem::path& file, float volume, bool loop);
    void SetVolume(std::uint64_t voice, float volume);
    void Stop(std::uint64_t voice);
    bool IsPlaying(std::uint64_t voice);
    void StopAll();
    // Loads a WAV file into the cache as Play would; returns its length in seconds, 0 when it cannot be decoded
    // (or there is no device to decode it for).
    double Decode(const std::filesystem::path& file);

private:
    struct Sound {
        std::vector<float> samples;  // interleaved stereo at the device rate
    };
    struct Voice {
        std::uint64_t id = 0;
        std::shared_ptr<const Sound> sound;
        std::size_t cursor = 0;
        float volume = 1;
        bool loop = false;
    };
    std::shared_ptr<const Sound> Load(const std::filesystem::path& file);
    static void Callback(void* self, Uint8* stream, int bytes);
    void Mix(float* out, std::size_t frames);

    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_spec{};
    std::map<std::filesystem::path, std::shared_ptr<const Sound>> m_sounds;  // null: the file would not load
    std::mutex m_mutex;                                            // guards m_voices (audio thread)
    std::vector<Voice> m_voices;
    std::uint64_t m_nextVoice = 1;
};

}  // namespace app::frontend
