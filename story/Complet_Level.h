#pragma once
// Records a level result and pays a fixed 10 coins per star when a scene event calls it (no screen of its own).
#include "platform/engine/Engine.h"

class Complet_Level : public engine::Component {
public:
    static constexpr int k_CoinsPerStar = 10;
    // The current scene must be in the level catalogue.
    void LevelComplete(int stars);
};
