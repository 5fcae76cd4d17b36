/*
 * Maps the controller's data types to their setting names, so that an asset's states, clips and
 * transitions can be filled in by name, and then answers questions about them. OnAssetLoaded is
 * the gate: it rejects unknown state names, keys out of order and keys of the wrong size, and the
 * look-ups and Duration lean on what it has checked. Nothing here advances time or moves an
 * object.
 */
#include "platform/render/AnimatorController.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

BW_ENUM(AnimatedProperty, "AnimatedProperty",
        {{"Scale", AnimatedProperty::Scale},
         {"ScaleX", AnimatedProperty::ScaleX},
         {"ScaleY", AnimatedProperty::ScaleY},
         {"Color", AnimatedProperty::Color},
         {"Sprite", AnimatedProperty::Sprite},
         {"Active", AnimatedProperty::Active}});

BW_ENUM(AnimatorConditionMode, "AnimatorConditionMode",
        {{"None", AnimatorConditionMode::None},
         {"True", AnimatorConditionMode::True},
         {"False", AnimatorConditionMode::False},
         {"Equals", AnimatorConditionMode::Equals},
         {"NotEqual", AnimatorConditionMode::NotEqual},
         {"Greater", AnimatorConditionMode::Greater},
         {"Less", AnimatorConditionMode::Less}});

BW_RECORD(AnimationKey, "AnimationKey") {
    t.Setting("time", &AnimationKey::time);
    t.Setting("value", &AnimationKey::value);
    t.Setting("sprite", &AnimationKey::sprite);
}

BW_RECORD(AnimationTrack, "AnimationTrack") {
    t.Setting("path", &AnimationTrack::path);
    t.Setting("property", &AnimationTrack::property);
    t.Setting("keys", &AnimationTrack::keys);
}

BW_RECORD(AnimatorState, "AnimatorState") {
    t.Setting("name", &AnimatorState::name);
    t.Setting("length", &AnimatorState::length);
    t.Setting("loop", &AnimatorState::loop);
    t.Setting("tracks", &AnimatorState::tracks);
}

BW_RECORD(AnimatorTransition, "AnimatorTransition") {
    t.Setting("from", &AnimatorTransition::from);
    t.Setting("to", &AnimatorTransition::to);
    t.Setting("trigger", &AnimatorTransition::trigger);
    t.Setting("parameter", &AnimatorTransition::parameter);
    t.Setting("mode", &AnimatorTransition::mode);
    t.Setting("threshold", &AnimatorTransition::threshold);
}

BW_ASSET(AnimatorController, "AnimatorController") {
    t.Setting("defaultState", &AnimatorController::defaultState);
    t.Setting("states", &AnimatorController::states);
    t.Setting("transitions", &AnimatorController::transitions);
}

// A positive `length` wins even when keys lie beyond it. Otherwise the latest last key of the
// tracks counts, which needs each track's keys sorted by time: tracks ending at 0.5 and 1.2 give
// 1.2. Without keys the result is 0, so a caller must not divide by it unchecked.
float AnimatorState::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const AnimationTrack& track : tracks)
        if (!track.keys.empty()) end = std::max(end, track.keys.back().time);
    return end;
}

// With duplicate names the first listed state is found. The pointer leads into `states`, so it is
// void once that list grows or is replaced.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// A named default that does not exist gives nullptr, not the first state. After OnAssetLoaded has
// passed, nullptr therefore means that there are no states at all.
const AnimatorState* AnimatorController::DefaultState() const {
    if (!defaultState.empty()) return FindState(defaultState);
    return states.empty() ? nullptr : &states.front();
}

std::size_t AnimatedValueSize(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Scale: return 3;
        case AnimatedProperty::Color: return 4;
        case AnimatedProperty::Sprite: return 0;
        // ScaleX, ScaleY and Active. A new property holding more than one number needs its own
        // case, or its keys fail the size check on loading.
        default: return 1;
    }
}

void AnimatorController::OnAssetLoaded() {
    if (!defaultState.empty() && !FindState(defaultState))
        throw LoadError("default state '" + defaultState + "' is not a state");
    for (const AnimatorState& s : states) {
        for (const AnimationTrack& track : s.tracks) {
            // Below zero, so that a first key at time 0 passes. Equal times pass too: two keys may
            // share a moment.
            float previous = -1;
            for (const AnimationKey& key : track.keys) {
                if (key.time < previous)
                    throw LoadError("state '" + s.name + "': keys of track '" + track.path + "' are out of order");
                previous = key.time;
                // Picture keys are exempt: they use `sprite`, and numbers in `value` are not
                // counted.
                if (track.property != AnimatedProperty::Sprite && key.value.size() != AnimatedValueSize(track.property))
                    throw LoadError(Str("state '", s.name, "': a key of track '", track.path, "' needs ",
                                        AnimatedValueSize(track.property), " numbers"));
            }
        }
    }
    for (const AnimatorTransition& tr : transitions) {
        if (!FindState(tr.to)) throw LoadError("a transition leads to the unknown state '" + tr.to + "'");
        // Only a named `from` is looked up, because an empty one stands for any state; `to` has no
        // such meaning and must be found.
        if (!tr.from.empty() && !FindState(tr.from))
            throw LoadError("a transition starts at the unknown state '" + tr.from + "'");
    }
}

}  // namespace engine
