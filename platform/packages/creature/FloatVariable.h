#pragma once
// A float shared by every component that refers to the same asset (a dragon's health, stamina, mana...).
#include "platform/engine/Engine.h"

namespace creature {

class FloatVariable : public engine::DataAsset {
public:
    float value = 0;

    float Value() const { return value; }
    void SetValue(float newValue);
    // Adds `amount` (negative amounts lower the value).
    void Increase(float amount);

    // Raised with the new value after every change.
    engine::Event<float> valueChanged;
};

}  // namespace creature
