#pragma once
// An animator's state machine, shared as a data asset ("@animations/NAME"): states whose clips key the scale,
// colour, picture or activity of the animator's object and its children, and transitions between states taken
// on triggers and parameter conditions.
//
// Clip tracks name their target by a child path below the animator's object ("" is the object itself, "a/b" a
// grandchild). Keys are (time, value) pairs sorted by time; numbers are interpolated linearly, pictures and
// activity change at their key's time. Before the first key a track holds the first value, after the last key
// the last (a looping state wraps instead).
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"

namespace engine {

enum class AnimatedProperty { Scale, ScaleX, ScaleY, Color, Sprite, Active };

// Numbers a key of the property holds (0 for pictures, which use the key's `sprite`).
std::size_t AnimatedValueSize(AnimatedProperty property);

struct AnimationKey {
    float time = 0;
    std::vector<float> value;  // Scale 3 numbers, ScaleX/ScaleY 1, Color 4 (r g b a), Active 1 (0 or 1)
    std::string sprite;        // Sprite tracks
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<AnimationKey> keys;
};

struct AnimatorState {
    std::string name;
    float length = 0;  // seconds; the end of the last key when 0
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    float Duration() const;
};

enum class AnimatorConditionMode { None, True, False, Equals, NotEqual, Greater, Less };

// Taken when the animator is in `from` (any state other than `to` when empty), `trigger` (if named) is set and
// `parameter` (if named) meets `mode` against `threshold`. A trigger is used up by the transition it starts. Of
// several transitions that could be taken, the first listed wins.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::None;
    float threshold = 0;
};

class AnimatorController : public DataAsset {
public:
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorState* DefaultState() const;

    // Throws LoadError for transitions naming unknown states, keys out of order or of the wrong size.
    void OnAssetLoaded() override;
};

}  // namespace engine
