#include "platform/render/Animator.h"

#include <cmath>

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
    t.Setting("parameters", &Animator::parameters);
    t.Property("triggerLog", &Animator::triggerLog);
    t.Property("currentState", &Animator::currentState);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.Method("Play", &Animator::Play);
}

const AnimatorParameter* Animator::Find(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

AnimatorParameter& Animator::Slot(const std::string& name, AnimatorParameterType type) {
    for (auto& p : parameters)
        if (p.name == name) {
            p.type = type;
            return p;
        }
    parameters.push_back({name, type, 0.0f});
    return parameters.back();
}

void Animator::SetInteger(const std::string& name, int value) {
    Slot(name, AnimatorParameterType::Int).value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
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
    m_triggerLog.push_back(name);
}
void Animator::ResetTrigger(const std::string& name) {
    for (auto& p : parameters)
        if (p.name == name && p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0.0f;
}
void Animator::Play(const std::string& stateName) { m_state = stateName; }

}  // namespace engine
