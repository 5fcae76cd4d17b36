#include "app/frontend/AudioOutput.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"

namespace app::frontend {

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(engine::Str("No sound: ", SDL_GetError()));
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &m_spec, 0);
    if (m_device == 0) {
        engine::Log::Info(engine::Str("No sound: ", SDL_GetError()));
        return;
    }
    SDL_PauseAudioDevice(m_device, 0);
}

AudioOutput::~AudioOutput() {
    if (m_device) SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioOutput::Sound> AudioOutput::Load(const std::filesystem::path& file) {
    if (auto it = m_sounds.find(file); it != m_sounds.end()) return it->second;
    std::shared_ptr<Sound> sound;
    {
        SDL_AudioSpec spec{};
        Uint8* data = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(file.string().c_str(), &spec, &data, &length)) {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, m_spec.freq) >= 0) {
                std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
                std::memcpy(buffer.data(), data, length);
                cvt.buf = buffer.data();
                cvt.len = static_cast<int>(length);
                if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                    std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
                    sound = std::make_shared<Sound>();
                    sound->samples.resize(bytes / sizeof(float));
                    std::memcpy(sound->samples.data(), buffer.data(), sound->samples.size() * sizeof(float));
                }
            }
            SDL_FreeWAV(data);
        }
        if (!sound) engine::Log::Warning(engine::Str("Cannot play ", file.string(), ": ", SDL_GetError()));
    }
    m_sounds[file] = sound;
    return sound;
}

double AudioOutput::Decode(const std::filesystem::path& file) {
    if (!m_device) return 0;
    auto sound = Load(file);
    if (!sound || m_spec.freq <= 0) return 0;
    return static_cast<double>(sound->samples.size() / 2) / m_spec.freq;
}

std::uint64_t AudioOutput::Play(const std::filesystem::path& file, float volume, bool loop) {
    if (!m_device) return 0;
    auto sound = Load(file);
    if (!sound || sound->samples.empty()) return 0;
    std::lock_guard lock(m_mutex);
    Voice v;
    v.id = m_nextVoice++;
    v.sound = std::move(sound);
    v.volume = volume;
    v.loop = loop;
    m_voices.push_back(std::move(v));
    return m_voices.back().id;
}

void AudioOutput::SetVolume(std::uint64_t voice, float volume) {
    std::lock_guard lock(m_mutex);
    for (auto& v : m_voices)
        if (v.id == voice) v.volume = volume;
}

void AudioOutput::Stop(std::uint64_t voice) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [voice](const Voice& v) { return v.id == voice; });
}

bool AudioOutput::IsPlaying(std::uint64_t voice) {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioOutput::StopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOutput*>(self)->Mix(reinterpret_cast<float*>(stream),
                                         static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

void AudioOutput::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(m_mutex);
    for (auto& v : m_voices) {
        const auto& s = v.sound->samples;
        for (std::size_t i = 0; i < frames * 2 && v.cursor < s.size(); ++i) {
            out[i] += s[v.cursor++] * v.volume;
            if (v.cursor >= s.size() && v.loop) v.cursor = 0;
        }
    }
    std::erase_if(m_voices, [](const Voice& v) { return v.cursor >= v.sound->samples.size(); });
    for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace app::frontend
