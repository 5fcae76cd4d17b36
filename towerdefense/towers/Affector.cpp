/*
 * Registers the Affector component and exposes its description as a setting.
 */
#include "towerdefense/towers/Affector.h"

namespace TowerDefense::Towers {

BW_COMPONENT(Affector, "Affector") { t.Setting("description", &Affector::description); }

}  // namespace TowerDefense::Towers
