/*
 * Lets a stored preference replace the file's value at load, then sends later changes through
 * SetValue, which tells the subscribers.
 */
#include "platform/packages/creature/FloatVariable.h"

#include "platform/services/Preferences.h"

namespace creature {

void FloatVariable::OnAssetLoaded() {
    if (!preferenceKey.empty()) value = engine::Preferences::GetFloat(preferenceKey, value);
}

void FloatVariable::SetValue(float newValue) {
    // Setting the value already held raises nothing, so a listener that writes the same value back
    // does not loop.
    if (newValue == value) return;
    value = newValue;
    valueChanged.Raise(value);
}

void FloatVariable::Increase(float amount) { SetValue(value + amount); }

BW_ASSET(FloatVariable, "FloatVariable") {
    t.Setting("value", &FloatVariable::value);
    t.Setting("preferenceKey", &FloatVariable::preferenceKey);
    t.Property("Value", &FloatVariable::Value);
    t.Method("Increase", &FloatVariable::Increase);
    t.Method("SetValue", &FloatVariable::SetValue);
}

}  // namespace creature
