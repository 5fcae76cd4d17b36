#pragma once
// A particle effect's state: playing, emitting, and every live particle simulated (position, velocity, age) so a
// front-end draws them where they are; headless runs simulate them the same way. Time advances with scaled time.
//
// Particles start at the system's position, moving at `startSpeed` in a random direction within `shapeAngle`
// degrees of its forward axis, fall with `gravityModifier` times 9.81 m/s², and stay in the world where they
// were emitted (`worldSpace`, a moving emitter leaves a trail) or move with the system. Each system draws its
// directions from a generator of its own, so effects never change the game's random sequence.
//
// Play starts (or resumes) emission from time 0; a system that does not loop stops emitting after `duration`
// and stops playing once its last particle has died, on its own. Stop ends emission (live particles live out
// their lifetime); Clear removes live particles. Play, Stop and Clear act on the child systems too unless asked
// not to. `emission.enabled` false keeps a playing system from emitting. A system that is not playing is off the
// frame's update walk.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ReservesStorage.h"
#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace engine {

// One live particle.
struct Particle {
    Vector3 position;  // world space, or relative to the system when it does not simulate in world space
    Vector3 velocity;  // metres per second, same space
    float age = 0;
};

struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    int burstCount = 0;          // emitted at once when the system starts playing
};

class ParticleSystem : public Component, public ReservesStorage {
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
    float shapeAngle = 25;        // degrees round the forward axis particles leave within (0: a jet, 90: a half dome)
    float gravityModifier = 0;
    bool worldSpace = true;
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
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // A particle's position in the world (particles that move with the system are carried by its transform).
    Vector3 WorldPosition(const Particle& p) const;
    // Seconds since Play (wrapped by `duration` when looping).
    float time() const { return m_time; }

    void OnCreate() override;
    // Room for the particles its bursts and a lifetime of emission can keep alive at once.
    void ReserveStorage() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Advance(float dt);
    void Emit(int count);
    // Puts the system on the update walk while it plays, and takes it off when it stops.
    void PlayingChanged();
    template <typename F>
    void ForEach(bool withChildren, F fn);

    bool m_playing = false;
    bool m_emitting = false;
    bool m_awoken = false;
    float m_time = 0;
    float m_emitCarry = 0;
    std::uint32_t m_random = 0;  // this system's own generator state (0: not seeded yet)
    std::vector<Particle> m_particles;
};

}  // namespace engine
