#pragma once
// Keeps exactly one dragon of the scene's roster active: the one the player chose in the shop.
#include <vector>

#include "platform/engine/Engine.h"

class SpawnPlayer : public engine::Component {
public:
    // The scene's dragons in roster order: entry k is the dragon with roster index k.
    std::vector<engine::Ref<engine::GameObject>> player;

    void OnStart() override;
};
