#pragma once
// The HUD's bars for the player's dragon (the first active PlayerInput): health, stamina and mana always, breath
// while it is not full (under water and until it has refilled).
#include "platform/engine/Engine.h"

namespace engine {
class Image;
}

class PlayerStatusHud : public engine::Component {
public:
    engine::Ref<engine::Image> healthBar;   // Filled images: fillAmount is the share left
    engine::Ref<engine::Image> staminaBar;
    engine::Ref<engine::Image> manaBar;
    engine::Ref<engine::Image> breathBar;
    engine::Ref<engine::GameObject> breathGroup;  // shown while breath is not full

    void OnLateUpdate() override;
};
