/*
 * Advances the clock of the current clip and, during a cross-fade, that of the clip before it.
 * Play moves the current clip and its time into the previous slot, OnUpdate runs both on, and
 * blend() turns the elapsed fade into a weight.
 */
#include "platform/render/ModelAnimator.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

void ModelAnimator::Play(const std::string& name) {
    if (name == clip) return;
    // Saved before `clip` and `m_time` are overwritten. A change in mid-fade drops the older
    // outgoing clip, as only one is kept.
    m_previous = clip;
    m_previousTime = m_time;
    m_fading = crossFade > 0;
    m_fadeElapsed = 0;
    clip = name;
    m_time = 0;
}

void ModelAnimator::Restart() {
    m_time = 0;
    m_fading = false;
}

void ModelAnimator::OnEnable() {
    if (restartOnEnable) Restart();
}

void ModelAnimator::OnUpdate() {
    const float dt = Time::deltaTime();
    m_time += dt * speed;
    if (!m_fading) return;
    m_previousTime += dt * speed;
    // Not multiplied by `speed`, so a fade still finishes at speed 0.
    m_fadeElapsed += dt;
    if (m_fadeElapsed >= crossFade) m_fading = false;
}

float ModelAnimator::blend() const { return m_fading ? std::clamp(m_fadeElapsed / crossFade, 0.0f, 1.0f) : 1.0f; }

BW_COMPONENT(ModelAnimator, "ModelAnimator") {
    t.Setting("clip", &ModelAnimator::clip);
    t.Setting("speed", &ModelAnimator::speed);
    t.Setting("loop", &ModelAnimator::loop);
    t.Setting("crossFade", &ModelAnimator::crossFade);
    t.Setting("restartOnEnable", &ModelAnimator::restartOnEnable);
    t.Property("time", &ModelAnimator::time);
    t.Property("blend", &ModelAnimator::blend);
    t.Method("Play", &ModelAnimator::Play);
    t.Method("Restart", &ModelAnimator::Restart);
}

}  // namespace engine
