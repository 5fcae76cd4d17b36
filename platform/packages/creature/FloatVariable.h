#pragma once
// A float shared by every component that refers to the same asset (a dragon's health, stamina, mana...).
// With a preferenceKey, the value stored in the preference store under that key (a float) replaces the file's
// value when the asset is loaded: that is how a bought upgrade survives a restart. The variable never writes the
// key itself; whoever changes the value for good does (the shop, inside its purchase).
#include <string>

#include "platform/engine/Engine.h"

namespace creature {

class FloatVariable : public engine::DataAsset {
public:
    float value = 0;
    std::string preferenceKey;  // empty: not persisted

    void OnAssetLoaded() override;

    float Value() const { return value; }
    void SetValue(float newValue);
    // Adds `amount` (negative amounts lower the value).
    void Increase(float amount);

    // Raised with the new value after every change.
    engine::Event<float> valueChanged;
};

}  // namespace creature
