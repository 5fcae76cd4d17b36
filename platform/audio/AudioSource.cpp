#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioPlayout.h"
#include "platform/engine/Engine.h"

namespace engine {

BW_COMPONENT(AudioSource, "AudioSource") {
    t.Setting("clip", &AudioSource::clip);
    t.Setting("volume", &AudioSource::volume);
    t.Setting("pitch", &AudioSource::pitch);
    t.Setting("loop", &AudioSource::loop);
    t.Setting("mute", &AudioSource::mute);
    t.Setting("playOnAwake", &AudioSource::playOnAwake);
    t.Setting("outputMixerGroup", &AudioSource::outputMixerGroup);
    t.Setting("spatialBlend", &AudioSource::spatialBlend);
    t.Setting("minDistance", &AudioSource::minDistance);
    t.Setting("maxDistance", &AudioSource::maxDistance);
    t.Property("isPlaying", &AudioSource::isPlaying);
    t.Property("playLog", &AudioSource::playLog);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

int AudioSource::NextVariant(const AudioClip& c) {
    if (c.variants <= 1) return 0;
    // A hash of the source and its play count, not the game's random numbers: which take plays never changes
    // what the game does. The take just heard is not picked again at once.
    std::uint64_t h = (GetInstanceID() + 1) * 0x9E3779B97F4A7C15ull ^ (m_plays + 1) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    int v = static_cast<int>(h % static_cast<std::uint64_t>(c.variants));
    if (v == m_lastVariant) v = (v + 1) % c.variants;
    return m_lastVariant = v;
}

void AudioSource::Start(const AudioClip& c, float volumeScale, bool main) {
    m_voices.push_back({&c, volumeScale, 0.0f, main && loop, main, Time::frameCount(), NextVariant(c)});
    SetHookActive(k_HookUpdate, true);
    m_recentPlays[m_plays % k_PlayLogSize] = c.name();
    ++m_plays;
    // What the game plays, with or without a window: `--log-level debug` lists every sound as it starts.
    if (Log::MinimumLevel() <= LogLevel::Debug)
        Log::Debug(Str("Play ", c.name(), main ? "" : " (one-shot)", " on ", gameObject().name()));
}

std::vector<std::string> AudioSource::playLog() const {
    std::vector<std::string> log;
    const std::size_t kept = m_plays < k_PlayLogSize ? m_plays : k_PlayLogSize;
    for (std::size_t i = m_plays - kept; i < m_plays; ++i) log.push_back(m_recentPlays[i % k_PlayLogSize]);
    return log;
}

void AudioSource::Play() {
    std::erase_if(m_voices, [](const Voice& v) { return v.main; });
    if (clip) Start(*clip, 1.0f, true);
}

void AudioSource::Stop() {
    m_voices.clear();
    SetHookActive(k_HookUpdate, false);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) { Start(oneShot, volumeScale, false); }

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (oneShot) PlayOneShot(*oneShot, volumeScale);
}

float AudioSource::time() const {
    for (const Voice& v : m_voices)
        if (v.main) return v.time;
    return 0.0f;
}

void AudioSource::OnCreate() {
    ReserveStorage();
    SetHookActive(k_HookUpdate, !m_voices.empty());
}

void AudioSource::ReserveStorage() {
    constexpr std::size_t k_VoicesReserved = 4;
    m_voices.reserve(k_VoicesReserved);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (auto* playout = World::Current().System<AudioPlayout>())
        for (const Voice& v : m_voices)
            if (!v.loop) playout->TakeOver(*this, v);
    Stop();
}

void AudioSource::OnUpdate() {
    // Real time: sounds keep playing while the game is paused. A sound started this frame, before this update,
    // is as old as one started after it: 0 s, so even a clip shorter than a frame is there for the front-end.
    const float dt = Time::unscaledDeltaTime() * pitch;
    const std::uint64_t frame = Time::frameCount();
    for (Voice& v : m_voices) {
        if (v.startFrame == frame) continue;
        v.time += dt;
        if (v.loop && v.clip->length > 0)
            while (v.time >= v.clip->length) v.time -= v.clip->length;
    }
    std::erase_if(m_voices, [](const Voice& v) { return !v.loop && v.time >= v.clip->length; });
    // Silent: off the update walk until the next sound starts.
    if (m_voices.empty()) SetHookActive(k_HookUpdate, false);
}

}  // namespace engine
