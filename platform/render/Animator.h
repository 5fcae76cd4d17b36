#pragma once
// An animation controller's parameters (int, float, bool, trigger) and the state last played, as game code sets
// them; the front-end reads them to pick animations. There is no state machine here: a trigger stays set until
// ResetTrigger, and every SetTrigger is kept in `triggerLog()` (in order) so tests can see what was asked for.
// Reading a parameter that was never set gives 0 / false.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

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
    std::string controller;  // name of the controller asset the front-end animates with
    float speed = 1.0f;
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
    // Plays a state by name at once.
    void Play(const std::string& stateName);

    const std::vector<std::string>& triggerLog() const { return m_triggerLog; }
    void ClearTriggerLog() { m_triggerLog.clear(); }
    const std::string& currentState() const { return m_state; }

private:
    AnimatorParameter& Slot(const std::string& name, AnimatorParameterType type);
    const AnimatorParameter* Find(const std::string& name) const;

    std::vector<std::string> m_triggerLog;
    std::string m_state;
};

}  // namespace engine
