#pragma once
// The numbers and texts of one tower level: prices, health, descriptions and icon.
#include <string>

#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {

class TowerLevelData : public engine::DataAsset {
public:
    std::string description;
    std::string upgradeDescription;
    int cost = 0;
    int sell = 0;
    int maxHealth = 0;
    int startingHealth = 0;
    std::string icon;  // sprite name
};

}  // namespace TowerDefense::Towers
