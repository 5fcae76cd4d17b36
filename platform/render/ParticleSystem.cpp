#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"

namespace engine {

BW_RECORD(EmissionModule, "EmissionModule") {
    t.Setting("enabled", &EmissionModule::enabled);
    t.Setting("rateOverTime", &EmissionModule::rateOverTime);
    t.Setting("burstCount", &EmissionModule::burstCount);
}

BW_COMPONENT(ParticleSystem, "ParticleSystem") {
    t.Setting("playOnAwake", &ParticleSystem::playOnAwake);
    t.Setting("loop", &ParticleSystem::loop);
    t.Setting("duration", &ParticleSystem::duration);
    t.Setting("startLifetime", &ParticleSystem::startLifetime);
    t.Setting("startSpeed", &ParticleSystem::startSpeed);
    t.Setting("startSize", &ParticleSystem::startSize);
    t.Setting("startColor", &ParticleSystem::startColor);
    t.Setting("maxParticles", &ParticleSystem::maxParticles);
    t.Setting("shapeAngle", &ParticleSystem::shapeAngle);
    t.Setting("gravityModifier", &ParticleSystem::gravityModifier);
    t.Setting("worldSpace", &ParticleSystem::worldSpace);
    t.Setting("emission", &ParticleSystem::emission);
    t.Property("isPlaying", &ParticleSystem::isPlaying);
    t.Property("isEmitting", &ParticleSystem::isEmitting);
    t.Property("particleCount", &ParticleSystem::particleCount);
    using Action = void (ParticleSystem::*)();
    t.Method("Play", static_cast<Action>(&ParticleSystem::Play));
    t.Method("Stop", static_cast<Action>(&ParticleSystem::Stop));
    t.Method("Clear", static_cast<Action>(&ParticleSystem::Clear));
}

namespace {
// Every particle system on `go` and below it, inactive ones included, depth first in hierarchy order, walked in
// place: playing an effect (every shot and hit) builds no list.
template <typename F>
void ForEachParticleSystemBelow(const GameObject& go, F& fn) {
    for (const auto& c : go.components())
        if (auto* ps = c->Cast<ParticleSystem>()) fn(*ps);
    for (Transform* child : go.transform().children()) ForEachParticleSystemBelow(child->gameObject(), fn);
}
}  // namespace

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    ForEachParticleSystemBelow(gameObject(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.m_playing && ps.m_emitting) return;  // already running: keep going
        ps.m_playing = true;
        ps.m_emitting = true;
        ps.m_time = 0;
        ps.m_emitCarry = 0;
        if (ps.emission.enabled) ps.Emit(ps.emission.burstCount);
        ps.PlayingChanged();
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.m_emitting = false;
        if (ps.m_particles.empty()) ps.m_playing = false;
        ps.PlayingChanged();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.m_particles.clear();
        if (!ps.m_emitting) ps.m_playing = false;
        ps.PlayingChanged();
    });
}

void ParticleSystem::Simulate(float seconds) {
    // Whole frames of at most 1/30 s, so a long jump still ages and emits particles as frames would.
    while (seconds > 0) {
        float dt = std::min(seconds, 1.0f / 30.0f);
        Advance(dt);
        seconds -= dt;
    }
}

void ParticleSystem::OnCreate() { ReserveStorage(); }

void ParticleSystem::ReserveStorage() {
    // Room for the particles a lifetime of emission and the bursts that can be alive at once keep: two (one
    // played again while the last one's particles live), or for a system that does not loop, which can play
    // again once per `duration`, one per duration in a lifetime and one more. A pooled effect played again, or
    // a scene's effect played at every hit, then emits without allocating; a busier system (stopped and played
    // again faster) grows the storage once and keeps it.
    const float lifetime = std::max(0.0f, startLifetime);
    const float replays = loop || duration <= 0 ? 0.0f : std::floor(lifetime / duration) + 2;
    const float bursts = std::max(2.0f, replays);
    const float steady = bursts * static_cast<float>(std::max(0, emission.burstCount)) +
                         std::ceil(std::max(0.0f, emission.rateOverTime) * lifetime) + 1;
    const float cap = static_cast<float>(std::max(0, maxParticles));
    m_particles.reserve(static_cast<std::size_t>(std::min(steady, cap)));
}

void ParticleSystem::OnEnable() {
    if (!m_awoken) {
        m_awoken = true;
        if (playOnAwake) Play(false);
    }
    PlayingChanged();
}

void ParticleSystem::OnUpdate() { Advance(Time::deltaTime()); }

void ParticleSystem::Advance(float dt) {
    if (!m_playing || dt <= 0) return;
    Vector3 fall{0, -9.81f * gravityModifier * dt, 0};
    if (!worldSpace) fall = Quaternion::Inverse(transform().rotation()) * fall;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= startLifetime; });
    if (m_emitting) {
        float emitFor = dt;
        if (!loop && m_time + dt >= duration) {
            emitFor = std::max(0.0f, duration - m_time);
            m_emitting = false;
        }
        m_time += dt;
        if (loop && duration > 0) m_time = std::fmod(m_time, duration);
        if (emission.enabled) {
            m_emitCarry += emission.rateOverTime * emitFor;
            int whole = static_cast<int>(m_emitCarry);
            m_emitCarry -= static_cast<float>(whole);
            Emit(whole);
        }
    }
    if (!m_emitting && m_particles.empty()) {
        m_playing = false;
        PlayingChanged();
    }
}

void ParticleSystem::PlayingChanged() {
    // A stopped system with nothing alive has nothing to simulate: it is off the update walk until it plays.
    SetHookActive(k_HookUpdate, m_playing);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (worldSpace) return p.position;
    return transform().position() + transform().rotation() * p.position;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (m_random == 0) {
        // Seeded from the object's handle: the same effect in the same scene sprays the same way every run.
        m_random = (handle().slot * 2654435761u) ^ (handle().generation * 40503u) ^ 0x9E3779B9u;
        if (m_random == 0) m_random = 1;
    }
    auto next = [this] {  // xorshift32, in [0, 1)
        m_random ^= m_random << 13;
        m_random ^= m_random >> 17;
        m_random ^= m_random << 5;
        return static_cast<float>(m_random >> 8) / 16777216.0f;
    };
    const Quaternion rotation = transform().rotation();
    const Vector3 origin = transform().position();
    const float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        // Uniform over the cone's cap: cos(theta) uniform between cos(angle) and 1.
        const float cosTheta = 1.0f - next() * (1.0f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = next() * 2.0f * Mathf::PI;
        const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        Particle p;
        if (worldSpace) {
            p.position = origin;
            p.velocity = rotation * local * startSpeed;
        } else {
            p.velocity = local * startSpeed;
        }
        m_particles.push_back(p);
    }
}

}  // namespace engine
