/*
 * Keeps three pools that other components draw on and that OnUpdate refills over time. Dragon
 * calls SpendSprint on each sprinting frame and SpendMana before a shot, and obeys the result.
 * Breath is handled here alone, from the position relative to the water surface, and ends in
 * damage to the Health on the same object.
 */
#include "platform/packages/creature/Abilities.h"

#include <algorithm>

#include "platform/packages/creature/FloatVariable.h"
#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/Water.h"

namespace creature {

BW_COMPONENT(Abilities, "Abilities") {
    t.Setting("maxStamina", &Abilities::maxStamina);
    t.Setting("maxMana", &Abilities::maxMana);
    t.Setting("lungCapacity", &Abilities::lungCapacity);
    t.Setting("staminaVariable", &Abilities::staminaVariable);
    t.Setting("manaVariable", &Abilities::manaVariable);
    t.Setting("lungCapacityVariable", &Abilities::lungCapacityVariable);
    t.Setting("sprintCost", &Abilities::sprintCost);
    t.Setting("staminaRegen", &Abilities::staminaRegen);
    t.Setting("fireballCost", &Abilities::fireballCost);
    t.Setting("fireBreathCost", &Abilities::fireBreathCost);
    t.Setting("manaRegen", &Abilities::manaRegen);
    t.Setting("breathUse", &Abilities::breathUse);
    t.Setting("breathRegen", &Abilities::breathRegen);
    t.Setting("drowningDamage", &Abilities::drowningDamage);
    t.Property("stamina", &Abilities::stamina);
    t.Property("mana", &Abilities::mana);
    t.Property("breath", &Abilities::breath);
    t.Property("underWater", &Abilities::underWater);
}

namespace {
// A missing variable, or one at zero or below, leaves the configured maximum in place.
void AbilityFromVariable(float& value, const FloatVariable* variable) {
    if (variable && variable->Value() > 0) value = variable->Value();
}
}  // namespace

// The maxima must be settled before Refill copies them into the pools.
void Abilities::OnCreate() {
    AbilityFromVariable(maxStamina, staminaVariable);
    AbilityFromVariable(maxMana, manaVariable);
    AbilityFromVariable(lungCapacity, lungCapacityVariable);
    Refill();
}

void Abilities::Refill() {
    m_stamina = maxStamina;
    m_mana = maxMana;
    m_breath = lungCapacity;
}

bool Abilities::SpendMana(float amount) {
    if (m_mana < amount) return false;
    m_mana -= amount;
    return true;
}

// Any remainder buys the whole step: with 0.2 stamina left and a cost of 25 * 0.02 = 0.5, the pool
// drops to 0 and the call still succeeds. The next call fails.
bool Abilities::SpendSprint(float seconds) {
    if (m_stamina <= 0) return false;
    m_stamina = std::max(0.0f, m_stamina - sprintCost * seconds);
    m_sprintedThisFrame = true;
    return true;
}

void Abilities::OnUpdate() {
    float dt = engine::Time::deltaTime();
    // Reads and clears the flag SpendSprint set. It holds until this point, so a sprint blocks one
    // regeneration step whichever component updates first.
    if (!std::exchange(m_sprintedThisFrame, false)) m_stamina = std::min(maxStamina, m_stamina + staminaRegen * dt);
    m_mana = std::min(maxMana, m_mana + manaRegen * dt);

    engine::Vector3 p = transform().position();
    Water* water = Water::At(p);
    m_underWater = water && p.y < water->surface();
    if (!m_underWater) {
        m_breath = std::min(lungCapacity, m_breath + breathRegen * dt);
        return;
    }
    // With the defaults, 100 breath at 10 per second lasts 10 seconds; after that health falls by
    // 15 per second, scaled by the frame time.
    m_breath = std::max(0.0f, m_breath - breathUse * dt);
    if (m_breath <= 0)
        if (auto* health = GetComponent<Health>()) health->TakeDamage(drowningDamage * dt);
}

}  // namespace creature
