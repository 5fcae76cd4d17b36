#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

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
    t.Setting("emission", &ParticleSystem::emission);
    t.Property("isPlaying", &ParticleSystem::isPlaying);
    t.Property("isEmitting", &ParticleSystem::isEmitting);
    t.Property("particleCount", &ParticleSystem::particleCount);
    using Action = void (ParticleSystem::*)();
    t.Method("Play", static_cast<Action>(&ParticleSystem::Play));
    t.Method("Stop", static_cast<Action>(&ParticleSystem::Stop));
    t.Method("Clear", static_cast<Action>(&ParticleSystem::Clear));
}

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.m_playing && ps.m_emitting) return;  // already running: keep going
        ps.m_playing = true;
        ps.m_emitting = true;
        ps.m_time = 0;
        ps.m_emitCarry = 0;
        if (ps.emission.enabled) ps.Emit(ps.emission.burstCount);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.m_emitting = false;
        if (ps.m_ages.empty()) ps.m_playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.m_ages.clear();
        if (!ps.m_emitting) ps.m_playing = false;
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

void ParticleSystem::OnEnable() {
    if (!m_awoken) {
        m_awoken = true;
        if (playOnAwake) Play(false);
    }
}

void ParticleSystem::OnUpdate() { Advance(Time::deltaTime()); }

void ParticleSystem::Advance(float dt) {
    if (!m_playing || dt <= 0) return;
    for (float& age : m_ages) age += dt;
    std::erase_if(m_ages, [this](float age) { return age >= startLifetime; });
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
    if (!m_emitting && m_ages.empty()) m_playing = false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_ages.size()) < maxParticles; ++i) m_ages.push_back(0.0f);
}

}  // namespace engine
