#include "platform/packages/creature/WingBeatSound.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/packages/creature/Dragon.h"

namespace creature {

BW_COMPONENT(WingBeatSound, "WingBeatSound") {
    t.Setting("clip", &WingBeatSound::clip);
    t.Setting("source", &WingBeatSound::source);
    t.Setting("interval", &WingBeatSound::interval);
    t.Setting("volume", &WingBeatSound::volume);
    t.Property("beats", &WingBeatSound::beats);
}

void WingBeatSound::OnStart() {
    m_dragon = gameObject().GetComponent<Dragon>();
    m_hasDragon = m_dragon != nullptr;
    if (!source) source = engine::Ref<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
}

void WingBeatSound::Beat() {
    if (!clip || !source) return;
    source->PlayOneShot(*clip, volume);
    ++m_beats;
}

void WingBeatSound::OnUpdate() {
    const bool flying = m_hasDragon ? m_dragon && m_dragon->isFlying() : true;
    if (flying && !m_wasFlying) {
        m_sinceBeat = 0.0f;
        Beat();
    } else if (flying && interval > 0.0f) {
        // Game time: a paused game's dragon hangs still and silent. The remainder carries over, so the beat
        // keeps its pace whatever the frame rate.
        m_sinceBeat += engine::Time::deltaTime();
        if (m_sinceBeat >= interval) {
            m_sinceBeat = std::fmod(m_sinceBeat, interval);
            Beat();
        }
    }
    m_wasFlying = flying;
}

}  // namespace creature
