/*
 * Copies the player's current values into the HUD's filled images in each late update and keeps no
 * state of its own. The PlayerInput found in the world leads to its Health and Abilities, whose
 * values pass through StatusFill to the bars. Without a PlayerInput the bars keep their last fill.
 */
#include "story/PlayerStatusHud.h"

#include <algorithm>

#include "platform/packages/creature/Abilities.h"
#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/PlayerInput.h"
#include "platform/ui/Image.h"

BW_COMPONENT(PlayerStatusHud, "PlayerStatusHud") {
    t.Setting("healthBar", &PlayerStatusHud::healthBar);
    t.Setting("staminaBar", &PlayerStatusHud::staminaBar);
    t.Setting("manaBar", &PlayerStatusHud::manaBar);
    t.Setting("breathBar", &PlayerStatusHud::breathBar);
    t.Setting("breathGroup", &PlayerStatusHud::breathGroup);
}

namespace {
void StatusFill(const engine::Ref<engine::Image>& bar, float value, float max) {
    // A maximum of 0 or less gives an empty bar instead of a division by zero; 30 of 120 fills
    // 0.25, and 130 of 120 stays at 1.
    if (bar) bar->fillAmount = max > 0 ? std::clamp(value / max, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void PlayerStatusHud::OnLateUpdate() {
    auto* input = engine::World::Current().FindFirstObjectOfType<creature::PlayerInput>();
    if (!input) return;
    if (auto* health = input->GetComponent<creature::Health>())
        StatusFill(healthBar, health->currentHealth(), health->maxHealth);
    auto* abilities = input->GetComponent<creature::Abilities>();
    // Health is drawn before this test, so a player without Abilities still gets that bar.
    if (!abilities) return;
    StatusFill(staminaBar, abilities->stamina(), abilities->maxStamina);
    StatusFill(manaBar, abilities->mana(), abilities->maxMana);
    StatusFill(breathBar, abilities->breath(), abilities->lungCapacity);
    // The first test shows the group on diving, while breath is still full; the second keeps it up
    // after surfacing until breath has refilled.
    bool showBreath = abilities->underWater() || abilities->breath() < abilities->lungCapacity;
    if (breathGroup && breathGroup->activeSelf() != showBreath) breathGroup->SetActive(showBreath);
}
