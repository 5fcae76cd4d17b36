#include "platform/audio/AudioPlayout.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

BW_WORLD_SYSTEM(AudioPlayout, 700);

namespace {
// Room made with the world for the sounds that play out at once, and for their names, so handing one over in
// play allocates only past that.
constexpr std::size_t k_PlayoutEntriesReserved = 16;
constexpr std::size_t k_PlayoutNameReserved = 48;
}  // namespace

AudioPlayout::AudioPlayout(World& world) : m_world(world) {
    m_entries.resize(k_PlayoutEntriesReserved);
    for (Entry& e : m_entries) {
        e.sourceName.reserve(k_PlayoutNameReserved);
        e.outputMixerGroup.reserve(k_PlayoutNameReserved);
    }
}

void AudioPlayout::TakeOver(const AudioSource& source, const AudioSource::Voice& voice) {
    if (!voice.clip) return;
    const GameObject& go = source.gameObject();
    if (m_live == m_entries.size()) m_entries.emplace_back();
    Entry& e = m_entries[m_live++];
    e.voice = voice;
    e.sourceId = source.GetInstanceID();
    e.sourceName = go.name();
    e.position = go.transform().position();
    e.spatial = source.spatial();
    e.volume = source.mute ? 0.0f : source.volume;
    e.outputMixerGroup = source.outputMixerGroup;
    e.handedOverFrame = m_world.time().frameCount;
}

void AudioPlayout::AfterUpdate(float /*dt*/) {
    const TimeState& time = m_world.time();
    for (std::size_t i = 0; i < m_live;) {
        Entry& e = m_entries[i];
        // The frame it was handed over in may already have aged it at its source.
        if (e.handedOverFrame != time.frameCount && e.voice.startFrame != time.frameCount)
            e.voice.time += time.unscaledDeltaTime;
        if (e.voice.time < e.voice.clip->length) {
            ++i;
            continue;
        }
        // Ended: the last live entry takes its place (swapped, so both keep their strings' room).
        std::swap(e, m_entries[--m_live]);
    }
}

}  // namespace engine
