#include "platform/audio/AudioPlayout.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

BW_WORLD_SYSTEM(AudioPlayout, 700);

void AudioPlayout::TakeOver(const AudioSource& source, const AudioSource::Voice& voice) {
    if (!voice.clip) return;
    const GameObject& go = source.gameObject();
    Entry& e = m_entries.emplace_back();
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
    if (m_entries.empty()) return;
    const TimeState& time = m_world.time();
    for (Entry& e : m_entries) {
        // The frame it was handed over in may already have aged it at its source.
        if (e.handedOverFrame == time.frameCount || e.voice.startFrame == time.frameCount) continue;
        e.voice.time += time.unscaledDeltaTime;
    }
    std::erase_if(m_entries, [](const Entry& e) { return e.voice.time >= e.voice.clip->length; });
}

}  // namespace engine
