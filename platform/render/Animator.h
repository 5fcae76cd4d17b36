#pragma once
// An animator: parameters (int, float, bool, trigger) set by game code, and the state machine of its controller
// asset (AnimatorController.h) that they drive.
//
// Every frame (OnUpdate) it enters the controller's default state if it is in none, takes the first transition
// whose conditions hold (using up its trigger), advances the state's clip by the frame's delta (scaled, or
// unscaled with `unscaledTime`, for interfaces that move while the game is paused) times `speed`, and writes the
// clip's tracks to their targets. Without a controller nothing moves and a trigger stays set until
// ResetTrigger. Every SetTrigger is kept in `triggerLog()` (in order) so tests can see what was asked for.
// Reading a parameter that was never set gives 0 / false.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/AnimatorController.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;  // ints and bools (0 / 1) too
};

class Animator : public Component {
public:
    // Settings.
    AnimatorController* controller = nullptr;  // "@animations/NAME"
    float speed = 1.0f;
    bool unscaledTime = false;
    std::vector<AnimatorParameter> parameters;  // initial values; updated as the game sets them

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // Enters a state by name at once, from its start.
    void Play(const std::string& stateName);

    void OnUpdate() override;
    // Seconds spent in the current state.
    float stateTime() const { return m_stateTime; }

    const std::vector<std::string>& triggerLog() const { return m_triggerLog; }
    void ClearTriggerLog() { m_triggerLog.clear(); }
    const std::string& currentState() const { return m_state; }

private:
    AnimatorParameter& Slot(const std::string& name, AnimatorParameterType type);
    const AnimatorParameter* Find(const std::string& name) const;
    bool Holds(const AnimatorTransition& transition) const;
    void Apply(const AnimatorState& state, float time);

    std::vector<std::string> m_triggerLog;
    std::string m_state;
    float m_stateTime = 0;
};

}  // namespace engine
