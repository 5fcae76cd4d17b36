#pragma once
// One dragon of the shop's roster: its display model, name, description and shared ability values.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/packages/creature/FloatVariable.h"

struct PlayerCharacters {
    engine::Ref<engine::GameObject> PlayerCharacter;  // active only while this dragon is shown
    std::string PlayerNames;
    std::string PlayerDes;
    creature::FloatVariable* PlayerHealth = nullptr;
    creature::FloatVariable* PlayerStamina = nullptr;
    creature::FloatVariable* PlayerMana = nullptr;
    creature::FloatVariable* PlayerLungCapacity = nullptr;
};
