#pragma once
// The sound of a dragon's wings: while its Dragon flies, `clip` plays on `source` (else the object's own
// AudioSource) at take-off and then once every `interval` seconds, the beat of the dragon models' wings. On an
// object without a Dragon (the flight game's dragon, which never lands) the wings beat from its start on.
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace creature {

class Dragon;

class WingBeatSound : public engine::Component {
public:
    engine::AudioClip* clip = nullptr;
    engine::Ref<engine::AudioSource> source;
    float interval = 0.8f;  // seconds of game time between beats; 0 or less: only the take-off
    float volume = 1.0f;

    void OnStart() override;
    void OnUpdate() override;
    int beats() const { return m_beats; }

private:
    void Beat();

    Dragon* m_dragon = nullptr;
    bool m_hasDragon = false;
    bool m_wasFlying = false;
    float m_sinceBeat = 0.0f;
    int m_beats = 0;
};

}  // namespace creature
