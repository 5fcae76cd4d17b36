#pragma once
// A particle effect's state: playing, emitting, its live particle count and colour (a front-end draws the
// particles; headless runs only count them). Time advances with scaled time.
//
// Play starts (or resumes) emission from time 0; a system that does not loop stops emitting after `duration`
// and stops playing once its last particle has died, on its own. Stop ends emission (live particles live out
// their lifetime); Clear removes live particles. Play, Stop and Clear act on the child systems too unless asked
// not to. `emission.enabled` false keeps a playing system from emitting.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Geometry.h"

namespace engine {

struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    int burstCount = 0;          // emitted at once when the system starts playing
};

class ParticleSystem : public Component {
public:
    // Settings.
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    int maxParticles = 1000;
    EmissionModule emission;

    void Play() { Play(true); }
    void Play(bool withChildren);
    void Stop() { Stop(true); }
    void Stop(bool withChildren);
    void Clear() { Clear(true); }
    void Clear(bool withChildren);
    void Simulate(float seconds);  // advances the effect by `seconds`, as frames would

    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && m_emitting && emission.enabled; }
    bool isStopped() const { return !m_playing; }
    int particleCount() const { return static_cast<int>(m_ages.size()); }
    // Seconds since Play (wrapped by `duration` when looping).
    float time() const { return m_time; }

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Advance(float dt);
    void Emit(int count);
    template <typename F>
    void ForEach(bool withChildren, F fn);

    bool m_playing = false;
    bool m_emitting = false;
    bool m_awoken = false;
    float m_time = 0;
    float m_emitCarry = 0;
    std::vector<float> m_ages;
};

}  // namespace engine
