#pragma once
// A creature's stamina, mana and breath: sprinting spends stamina, fire spends mana, and time under water spends
// the breath its lung capacity holds; each refills on its own while it is not being spent. Out of breath, the
// creature drowns slowly (its Health takes `drowningDamage` per second).
//
// The maxima come from shared values when set (the shop's ability upgrades), read when the creature is created.
#include "platform/engine/Engine.h"

namespace creature {

class FloatVariable;

class Abilities : public engine::Component {
public:
    float maxStamina = 100;
    float maxMana = 100;
    float lungCapacity = 100;
    FloatVariable* staminaVariable = nullptr;
    FloatVariable* manaVariable = nullptr;
    FloatVariable* lungCapacityVariable = nullptr;

    float sprintCost = 25;        // stamina per second of sprint
    float staminaRegen = 12;      // per second while not sprinting
    float fireballCost = 10;      // mana per fireball of the single mode
    float fireBreathCost = 25;    // mana per burst of the spread (breath) mode
    float manaRegen = 4;          // per second
    float breathUse = 10;         // breath per second under water
    float breathRegen = 40;       // per second above water
    float drowningDamage = 15;    // health per second with no breath left

    void OnCreate() override;
    void OnUpdate() override;

    float stamina() const { return m_stamina; }
    float mana() const { return m_mana; }
    float breath() const { return m_breath; }
    bool underWater() const { return m_underWater; }

    // Spends `amount` when there is that much; false (and nothing spent) otherwise.
    bool SpendMana(float amount);
    // Spends stamina for `seconds` of sprint; false once there is none left.
    bool SpendSprint(float seconds);
    // Full stamina, mana and breath.
    void Refill();

private:
    float m_stamina = 0;
    float m_mana = 0;
    float m_breath = 0;
    bool m_underWater = false;
    bool m_sprintedThisFrame = false;
};

}  // namespace creature
