#pragma once
// The argument of the bindable build operation: which library tower, at which cell.
#include <string>

#include "towerdefense/towers/IntVector2.h"

namespace TowerDefense::Towers {

struct TowerOrder {
    std::string towerName;
    IntVector2 cell;
};

}  // namespace TowerDefense::Towers
