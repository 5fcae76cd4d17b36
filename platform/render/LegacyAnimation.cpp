/*
 * Keeps time for named clips, one at a time, and reports when one ends; it moves nothing itself.
 * Play and Stop set the clip's name and its normalized time (0 start, 1 end), OnUpdate advances
 * that time, and ReachEnd tells the listeners. The state after an end is settled before any
 * listener runs, so one that calls Play has the last word.
 */
#include "platform/render/LegacyAnimation.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"

namespace engine {

BW_ENUM(WrapMode, "WrapMode",
        {{"Once", WrapMode::Once}, {"Loop", WrapMode::Loop}, {"ClampForever", WrapMode::ClampForever}});

BW_RECORD(AnimationClip, "AnimationClip") {
    t.Setting("name", &AnimationClip::name);
    t.Setting("length", &AnimationClip::length);
    t.Setting("wrapMode", &AnimationClip::wrapMode);
    t.Setting("speed", &AnimationClip::speed);
    t.Setting("endMethod", &AnimationClip::endMethod);
    t.Setting("onEnd", &AnimationClip::onEnd);
}

BW_COMPONENT(LegacyAnimation, "LegacyAnimation") {
    t.Setting("clips", &LegacyAnimation::clips);
    t.Setting("clip", &LegacyAnimation::clip);
    t.Setting("playAutomatically", &LegacyAnimation::playAutomatically);
    t.Property("isPlaying", &LegacyAnimation::isPlaying);
    t.Property("playingClip", &LegacyAnimation::playingClip);
    // The cast picks the overload that takes a name.
    t.Method("Play", static_cast<bool (LegacyAnimation::*)(const std::string&)>(&LegacyAnimation::Play));
    t.Method("Stop", &LegacyAnimation::Stop);
}

const AnimationClip* LegacyAnimation::GetClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

AnimationClip* LegacyAnimation::GetClip(const std::string& name) {
    // Shares the const search; casting const away is valid because this object is not const here.
    return const_cast<AnimationClip*>(static_cast<const LegacyAnimation*>(this)->GetClip(name));
}

// For callers that cannot go on without the clip: it throws where Play only warns.
const AnimationClip& LegacyAnimation::Require(const std::string& name) const {
    const AnimationClip* c = GetClip(name);
    if (!c) throw EngineError(Str("The animation state ", name, " could not be found on ", gameObject().name()));
    return *c;
}

// An unknown name leaves the current clip running. Playing the current clip again restarts it.
bool LegacyAnimation::Play(const std::string& name) {
    if (!GetClip(name)) {
        Log::Warning(Str("The animation state ", name, " could not be played because it couldn't be found"));
        return false;
    }
    m_playing = name;
    m_normalized = 0;
    m_heldAtEnd = false;
    return true;
}

void LegacyAnimation::Stop() {
    m_playing.clear();
    m_normalized = 0;
    m_heldAtEnd = false;
}

float LegacyAnimation::GetNormalizedTime(const std::string& name) const {
    Require(name);
    // A known clip that is not playing reads 0, the same as one just started.
    return m_playing == name ? m_normalized : 0.0f;
}

void LegacyAnimation::SetNormalizedTime(const std::string& name, float normalizedTime) {
    Require(name);
    // Only the playing clip has a time to set; for others the call does nothing beyond checking
    // the name.
    if (m_playing != name) return;
    m_normalized = normalizedTime;
    // Lets a clip held at its end run again from the new time, and report its end again.
    m_heldAtEnd = false;
}

float LegacyAnimation::GetLength(const std::string& name) const { return Require(name).length; }

void LegacyAnimation::OnEnable() {
    // Once per component: enabling it again neither restarts the clip nor replays a finished one.
    if (!m_autoPlayed) {
        m_autoPlayed = true;
        if (playAutomatically && !clip.empty()) Play(clip);
    }
}

void LegacyAnimation::OnUpdate() {
    if (m_playing.empty()) return;
    const AnimationClip* c = GetClip(m_playing);
    if (!c) {  // the clip list changed under us
        Stop();
        return;
    }
    // Leaving here keeps a held clip from reporting its end every frame.
    if (c->wrapMode == WrapMode::ClampForever && m_heldAtEnd) {
        m_normalized = 1.0f;
        return;
    }
    // Avoids dividing by zero; a clip without length ends on the first update that moves time
    // forward.
    const float length = c->length > 0 ? c->length : 1e-6f;
    // A 2 second clip at speed 1 gains 0.25 from a 0.5 second frame.
    m_normalized += Time::deltaTime() * c->speed / length;
    if (m_normalized < 1.0f) return;
    const std::string playing = m_playing;
    switch (c->wrapMode) {
        case WrapMode::Once: Stop(); break;
        // Keeps the overshoot so that loops do not drift: 1.25 goes on from 0.25. A frame spanning
        // several rounds still reports one end.
        case WrapMode::Loop: m_normalized = std::fmod(m_normalized, 1.0f); break;
        case WrapMode::ClampForever:
            m_normalized = 1.0f;
            m_heldAtEnd = true;
            break;
    }
    // Copy: a handler may change the clip list or play another clip.
    AnimationClip ended = *c;
    ReachEnd(ended);
}

void LegacyAnimation::ReachEnd(const AnimationClip& ended) {
    // Handlers may destroy this object or its components at once: only handles are kept across their calls.
    Ref<GameObject> self(&gameObject());
    ended.onEnd.Invoke();
    // `ended` is the caller's copy, so it can be read even when onEnd has destroyed this object.
    if (ended.endMethod.empty() || !self) return;
    // Gathered before any call, so components added by a handler are not called for this end.
    std::vector<Ref<Component>> receivers;
    for (Component* component : self->GetComponents<Component>()) receivers.emplace_back(component);
    World& world = World::Current();
    for (const Ref<Component>& r : receivers) {
        Component* component = r.get();
        if (!component) continue;
        // typeid on the object gives its actual class, not Component.
        const TypeInfo* info = Registry::Find(typeid(*component));
        const MethodInfo* method = info ? info->FindMethod(ended.endMethod) : nullptr;
        // Components without the method are passed over, as are methods wanting an argument, since
        // there is none to give.
        if (!method || method->takesArgument) continue;
        world.Guard(component, ended.endMethod.c_str(), [&] {
            WorldReadContext ctx(world);
            Reflect::Call(*component, ended.endMethod, Json(), ctx);
        });
    }
}

}  // namespace engine
