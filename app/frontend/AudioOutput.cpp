/*
 * Plays sound files through SDL_mixer: effects on its channels, streamed files on its single music
 * stream. Play hands out a voice number that the other calls take; m_channelVoice holds the number
 * last started on each channel, and m_musicVoice the one for the music. A number whose channel or
 * stream has since been given to another voice matches nothing, so late calls with it have no
 * effect. Voice 0 means no sound. Loaded files stay cached until the destructor, and m_open is set
 * once the device is ready.
 */
#include "app/frontend/AudioOutput.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace app::frontend {
namespace {

// Effects playing at once before the output makes more room, and the most it makes (then new effects are
// dropped, never a playing one cut).
constexpr int k_AudioFirstChannels = 32;
constexpr int k_AudioMostChannels = 256;

}  // namespace

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(engine::Str("No sound: ", SDL_GetError()));
        return;
    }
    // A missing decoder is no reason to give up: files in other formats can still play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        engine::Log::Warning(engine::Str("No Ogg Vorbis decoder in SDL_mixer: ", Mix_GetError()));
    // A buffer of 1024 frames at 48000 Hz adds about 21 ms of delay.
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::Info(engine::Str("No sound: ", Mix_GetError()));
        return;
    }
    // The device may run at another rate or channel count than requested, so Prepare reckons with
    // what the mixer reports. 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&m_frequency, &format, &channels);
    m_bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    // Sized by the count the mixer really allocated, because the channel number is the index into
    // both vectors.
    m_channelVoice.assign(static_cast<std::size_t>(Mix_AllocateChannels(k_AudioFirstChannels)), 0);
    m_channelPan.assign(m_channelVoice.size(), {255, 255});
    m_open = true;
}

// Playback halts before the files it reads are freed, and the mixer closes after that. Files that
// failed to load are cached as null, hence the checks.
AudioOutput::~AudioOutput() {
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : m_chunks)
            if (chunk) Mix_FreeChunk(chunk);
        for (auto& [file, music] : m_music)
            if (music) Mix_FreeMusic(music);
        Mix_CloseAudio();
    }
    // Also runs when the constructor gave up early, since the audio subsystem may have been
    // started by then.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The clamp matters below zero too: SDL_mixer takes a volume of -1 as a question and would change
// nothing.
int AudioOutput::MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(k_FullVolume)));
}

Mix_Chunk* AudioOutput::Chunk(const std::filesystem::path& file) {
    if (auto it = m_chunks.find(file); it != m_chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) engine::Log::Warning(engine::Str("Cannot play ", file.string(), ": ", Mix_GetError()));
    // A failure is stored as null as well, so a bad file is warned about once and not read again
    // at each Play.
    m_chunks[file] = chunk;
    return chunk;
}

Mix_Music* AudioOutput::Music(const std::filesystem::path& file) {
    if (auto it = m_music.find(file); it != m_music.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(file.string().c_str());
    if (!music) engine::Log::Warning(engine::Str("Cannot play ", file.string(), ": ", Mix_GetError()));
    m_music[file] = music;
    return music;
}

// Loads the file into the cache ahead of Play and returns its length in seconds, or 0 when that is
// unknown.
double AudioOutput::Prepare(const std::filesystem::path& file, bool streaming) {
    if (!m_open) return 0;
    if (streaming) {
        Mix_Music* music = Music(file);
        // Mix_MusicDuration answers -1 when it cannot tell, which becomes 0 here.
        return music ? std::max(0.0, Mix_MusicDuration(music)) : 0.0;
    }
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk || m_frequency <= 0 || m_bytesPerFrame <= 0) return 0;
    // Loading converted the samples to the device's format, so bytes give time: 384000 bytes at 4
    // per frame are 96000 frames, 2 s at 48000 Hz.
    return static_cast<double>(chunk->alen / static_cast<Uint32>(m_bytesPerFrame)) / m_frequency;
}

int AudioOutput::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    const int count = static_cast<int>(m_channelVoice.size());
    if (count >= k_AudioMostChannels) {
        // Logged for the first dropped effect alone, to keep a busy scene from flooding the log.
        if (!m_warnedFull)
            engine::Log::Warning(engine::Str("Sound: ", count, " effects already play; further ones are dropped"));
        m_warnedFull = true;
        return -1;
    }
    // Doubles the channels, 32 to 64, 128 and then 256; effects already playing carry on. New
    // entries get voice 0, meaning unused.
    m_channelVoice.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(count * 2, k_AudioMostChannels))), 0);
    m_channelPan.resize(m_channelVoice.size(), {255, 255});
    return Mix_GroupAvailable(-1);
}

// Voice 0 is refused because it marks unused channels and would match the first of them. An effect
// that ended by itself keeps its entry until the channel is reused, so a result here does not mean
// it is still audible.
int AudioOutput::ChannelOf(std::uint64_t voice) const {
    if (voice == 0) return -1;
    auto it = std::find(m_channelVoice.begin(), m_channelVoice.end(), voice);
    return it == m_channelVoice.end() ? -1 : static_cast<int>(it - m_channelVoice.begin());
}

// Turns each gain into a byte, 0.5 becoming 128. A pan the mixer refuses is not recorded, so the
// next call with it tries again.
void AudioOutput::Pan(int channel, float left, float right) {
    auto ear = [](float g) { return static_cast<std::uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255.0f)); };
    const std::pair<std::uint8_t, std::uint8_t> pan{ear(left), ear(right)};
    auto& current = m_channelPan[static_cast<std::size_t>(channel)];
    if (pan == current) return;
    // Both ears full removes the channel's panning effect altogether.
    if (Mix_SetPanning(channel, pan.first, pan.second) == 0)
        engine::Log::Warning(engine::Str("Sound: cannot pan channel ", channel, ": ", Mix_GetError()));
    else
        current = pan;
}

std::uint64_t AudioOutput::Play(const std::filesystem::path& file, float volume, bool loop, bool streaming, float left,
                                float right) {
    if (!m_open) return 0;
    if (streaming) {
        Mix_Music* music = Music(file);
        if (!music) return 0;
        Mix_VolumeMusic(MixVolume(volume));
        // The next scene looping the same music: it plays on instead of starting over.
        const bool goesOn = loop && m_musicLoops && file == m_musicFile && Mix_PlayingMusic();
        // Overwritten after the comparison above, which needs the previous file and loop flag.
        m_musicFile = file;
        m_musicLoops = loop;
        // The running music gets a new number, so the earlier owner loses its hold: if voice 7
        // started it and this returns 8, a later Stop(7) leaves it playing.
        if (goesOn) return m_musicVoice = m_nextVoice++;
        // Here 1 means play once; Mix_PlayChannel counts extra repeats instead, so its single play
        // is 0. Both loop endlessly on -1.
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            engine::Log::Warning(engine::Str("Cannot play ", file.string(), ": ", Mix_GetError()));
            return 0;
        }
        return m_musicVoice = m_nextVoice++;
    }
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) return 0;
    // The volume and ears first: the channel may still hold the last effect's.
    Mix_Volume(channel, MixVolume(volume));
    Pan(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        engine::Log::Warning(engine::Str("Cannot play ", file.string(), ": ", Mix_GetError()));
        return 0;
    }
    return m_channelVoice[static_cast<std::size_t>(channel)] = m_nextVoice++;
}

void AudioOutput::SetVolume(std::uint64_t voice, float volume) {
    if (!m_open || voice == 0) return;
    if (voice == m_musicVoice) {
        Mix_VolumeMusic(MixVolume(volume));
    } else if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixVolume(volume));
    }
}

void AudioOutput::SetPanning(std::uint64_t voice, float left, float right) {
    if (!m_open || voice == 0 || voice == m_musicVoice) return;
    if (int channel = ChannelOf(voice); channel >= 0) Pan(channel, left, right);
}

// Returns the stored bytes as gains, so 0.5 comes back as 128 / 255, about 0.502. The IsPlaying
// check also ensures ChannelOf finds a valid index.
std::optional<std::pair<float, float>> AudioOutput::PanningOf(std::uint64_t voice) const {
    if (voice == m_musicVoice || !IsPlaying(voice)) return std::nullopt;
    const auto& pan = m_channelPan[static_cast<std::size_t>(ChannelOf(voice))];
    return std::make_pair(pan.first / 255.0f, pan.second / 255.0f);
}

std::optional<float> AudioOutput::VolumeOf(std::uint64_t voice) const {
    if (!IsPlaying(voice)) return std::nullopt;
    // Passing -1 reads the volume without changing it.
    const int volume = voice == m_musicVoice ? Mix_VolumeMusic(-1) : Mix_Volume(ChannelOf(voice), -1);
    return static_cast<float>(volume) / static_cast<float>(k_FullVolume);
}

void AudioOutput::Stop(std::uint64_t voice) {
    if (!m_open || voice == 0) return;
    if (voice == m_musicVoice) {
        Mix_HaltMusic();
        m_musicVoice = 0;
    } else if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        m_channelVoice[static_cast<std::size_t>(channel)] = 0;
    }
}

// Finding the number is not enough, since music and effects that ran out keep theirs; the mixer
// has the last word.
bool AudioOutput::IsPlaying(std::uint64_t voice) const {
    if (!m_open || voice == 0) return false;
    if (voice == m_musicVoice) return Mix_PlayingMusic() != 0;
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

// Forgets all voices, while the loaded files stay cached for the next Play.
void AudioOutput::StopAll() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    std::fill(m_channelVoice.begin(), m_channelVoice.end(), 0);
    m_musicVoice = 0;
}

}  // namespace app::frontend
