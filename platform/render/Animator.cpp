/*
 * Runs a state machine over the controller's states and writes the current state's animation
 * tracks into the transforms, graphics and objects below this one. Parameters of all types share
 * one list and hold a float; the setters fill it and Holds reads it to decide on transitions. Each
 * OnUpdate makes sure there is a valid state, takes at most one transition, advances the state
 * time and calls Apply. A trigger stays set until a transition uses it or ResetTrigger clears it.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/Image.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_ENUM(AnimatorParameterType, "AnimatorParameterType",
        {{"Float", AnimatorParameterType::Float},
         {"Int", AnimatorParameterType::Int},
         {"Bool", AnimatorParameterType::Bool},
         {"Trigger", AnimatorParameterType::Trigger}});

BW_RECORD(AnimatorParameter, "AnimatorParameter") {
    t.Setting("name", &AnimatorParameter::name);
    t.Setting("type", &AnimatorParameter::type);
    t.Setting("value", &AnimatorParameter::value);
}

BW_COMPONENT(Animator, "Animator") {
    t.Setting("controller", &Animator::controller);
    t.Setting("speed", &Animator::speed);
    t.Setting("unscaledTime", &Animator::unscaledTime);
    t.Setting("parameters", &Animator::parameters);
    t.Property("triggerLog", &Animator::triggerLog);
    t.Property("currentState", &Animator::currentState);
    t.Property("stateTime", &Animator::stateTime);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.Method("Play", &Animator::Play);
}

const AnimatorParameter* Animator::Find(const std::string& name) const {
    // The first entry wins if a name occurs twice. The pointer is good only until the list grows,
    // which a setter with a new name can cause.
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

AnimatorParameter& Animator::Slot(const std::string& name, AnimatorParameterType type) {
    for (auto& p : parameters)
        if (p.name == name) {
            // The last setter decides the type: SetFloat on a trigger's name turns it into a
            // Float, and IsTriggerSet then returns false for it.
            p.type = type;
            return p;
        }
    parameters.push_back({name, type, 0.0f});
    return parameters.back();
}

void Animator::SetInteger(const std::string& name, int value) {
    // A float holds whole numbers exactly up to 16,777,216; larger ones may come back rounded.
    Slot(name, AnimatorParameterType::Int).value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    // Rounds to the nearest whole number, since the value may have been set as a float: 2.6 reads
    // as 3. An unknown name reads as 0.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetFloat(const std::string& name, float value) { Slot(name, AnimatorParameterType::Float).value = value; }
float Animator::GetFloat(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p ? p->value : 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
    Slot(name, AnimatorParameterType::Bool).value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && p->value != 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
    Slot(name, AnimatorParameterType::Trigger).value = 1.0f;
    // Logged on each call, even if the trigger was already set, and ResetTrigger leaves the log
    // alone.
    m_triggerLog.push_back(name);
}
void Animator::ResetTrigger(const std::string& name) {
    // The type test keeps a Float, Int or Bool of the same name intact, and an unknown name adds
    // no entry.
    for (auto& p : parameters)
        if (p.name == name && p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0.0f;
}
void Animator::Play(const std::string& stateName) {
    // Stored even when the controller is absent or lacks the state; OnUpdate then replaces it with
    // the default state once a controller is there.
    m_state = stateName;
    m_stateTime = 0;
    // Shows the first pose within this call rather than at the next update. Playing the current
    // state again restarts it from 0.
    if (const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr) Apply(*state, 0);
}

bool Animator::Holds(const AnimatorTransition& tr) const {
    // An empty `from` matches whichever state is current. Without a trigger such a transition must
    // not lead to the current state, or it would hold again on each update and keep the state at
    // its start. With a trigger it may restart the state, because the trigger is used up.
    if (tr.from.empty() ? tr.to == m_state && tr.trigger.empty() : tr.from != m_state) return false;
    if (!tr.trigger.empty() && !IsTriggerSet(tr.trigger)) return false;
    if (tr.parameter.empty()) return true;
    const AnimatorParameter* p = Find(tr.parameter);
    // A missing parameter counts as 0, so False, Equals 0 and Less 1 all hold for it.
    float v = p ? p->value : 0.0f;
    switch (tr.mode) {
        case AnimatorConditionMode::None: return true;
        case AnimatorConditionMode::True: return v != 0.0f;
        case AnimatorConditionMode::False: return v == 0.0f;
        // Compared exactly, which suits whole numbers; a computed float may miss the threshold by
        // a tiny amount.
        case AnimatorConditionMode::Equals: return v == tr.threshold;
        case AnimatorConditionMode::NotEqual: return v != tr.threshold;
        case AnimatorConditionMode::Greater: return v > tr.threshold;
        case AnimatorConditionMode::Less: return v < tr.threshold;
    }
    return false;
}

void Animator::OnUpdate() {
    if (!controller) return;
    // Also catches a state name that a newly assigned controller does not have.
    if (m_state.empty() || !controller->FindState(m_state)) {
        const AnimatorState* first = controller->DefaultState();
        if (!first) return;
        Play(first->name);
    }
    // List order is priority: the first transition that holds is taken and the rest wait for the
    // next update, so a chain of states advances one link per update.
    for (const AnimatorTransition& tr : controller->transitions) {
        if (!Holds(tr)) continue;
        // Uses up the trigger so that it fires one transition only. Triggers of transitions not
        // taken stay set.
        if (!tr.trigger.empty()) ResetTrigger(tr.trigger);
        Play(tr.to);
        break;
    }
    // Added after the transition, so a state just entered is already one delta in: 0.02 s at speed
    // 2 gives 0.04. The time is not wrapped here; Apply wraps its own copy.
    m_stateTime += (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    // A transition may name a state the controller lacks; nothing is applied then, and the next
    // update falls back to the default.
    if (const AnimatorState* state = controller->FindState(m_state)) Apply(*state, m_stateTime);
}

namespace {

// The track's value at `time`: numbers interpolated between the keys around it, held before the first and
// after the last. At most four numbers (a colour), in place: sampling every frame allocates nothing.
using AnimatorValue = std::array<float, 4>;
AnimatorValue AnimatorSample(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    // Finds the first key later than `time`, which requires keys sorted by time and at least one
    // of them. Of two keys at the same time, the one listed last is used from that moment on,
    // which makes a jump.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& a = after == keys.begin() ? keys.front() : *std::prev(after);
    const AnimationKey& b = after == keys.end() ? keys.back() : *after;
    const float span = b.time - a.time;
    // Outside the keys a and b are the same key and f is 0. Between keys at 0 and 2 with values 10
    // and 20, time 0.5 gives f = 0.25 and the value 12.5.
    const float f = &a == &b ? 0.0f : span > 0 ? (time - a.time) / span : 1.0f;
    AnimatorValue v{};
    // Limits the loop to what both keys and the array hold; numbers beyond that stay 0.
    const std::size_t n = std::min({a.value.size(), b.value.size(), v.size()});
    for (std::size_t i = 0; i < n; ++i) v[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return v;
}

// The last key at or before `time` (the first before it starts), for values that switch rather than blend.
const AnimationKey& AnimatorStepKey(const AnimationTrack& track, float time) {
    // The list must not be empty. With keys at 0, 1 and 3, time 2.9 still gives the key at 1.
    const AnimationKey* key = &track.keys.front();
    for (const AnimationKey& k : track.keys)
        if (k.time <= time) key = &k;
    return *key;
}

}  // namespace

void Animator::Apply(const AnimatorState& state, float time) {
    float duration = state.Duration();
    // The duration test keeps fmod from dividing by 0, which would give NaN. A loop of 2 s at time
    // 5 samples 1, and at exactly 2 it is back at 0; without a loop the last keys are held.
    if (state.loop && duration > 0) time = std::fmod(time, duration);
    for (const AnimationTrack& track : state.tracks) {
        if (track.keys.empty()) continue;
        // A loaded controller has keys of the right size; one built in code may not: such a track is skipped.
        const std::size_t needed = AnimatedValueSize(track.property);
        // One short key rules out the whole track, since sampling would otherwise fill the missing
        // numbers with 0.
        if (std::any_of(track.keys.begin(), track.keys.end(),
                        [needed](const AnimationKey& k) { return k.value.size() < needed; }))
            continue;
        // An empty path means this object itself; a path that finds nothing skips only its own
        // track.
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) continue;
        GameObject& object = target->gameObject();
        switch (track.property) {
            case AnimatedProperty::Scale: {
                const AnimatorValue v = AnimatorSample(track, time);
                target->SetLocalScale({v[0], v[1], v[2]});
                break;
            }
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY: {
                // Reads the present scale so that the other axes survive, which lets separate X
                // and Y tracks work on one object. If tracks overlap, the later one in the list
                // wins.
                Vector3 s = target->localScale();
                (track.property == AnimatedProperty::ScaleX ? s.x : s.y) = AnimatorSample(track, time)[0];
                target->SetLocalScale(s);
                break;
            }
            case AnimatedProperty::Color:
                if (auto* graphic = object.GetComponent<Graphic>()) {
                    const AnimatorValue v = AnimatorSample(track, time);
                    graphic->color = Color{v[0], v[1], v[2], v[3]};
                }
                break;
            case AnimatedProperty::Sprite:
                if (auto* image = object.GetComponent<Image>()) image->sprite = AnimatorStepKey(track, time).sprite;
                break;
            case AnimatedProperty::Active: {
                bool active = AnimatorStepKey(track, time).value[0] != 0.0f;
                // Calls SetActive only on a change, because this runs on each update.
                if (object.activeSelf() != active) object.SetActive(active);
                break;
            }
        }
    }
}

}  // namespace engine
