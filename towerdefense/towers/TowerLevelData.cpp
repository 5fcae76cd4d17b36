/*
 * Binds the fields of a tower level's data asset to settings of the same names, so content can
 * fill the numbers and texts that TowerLevel hands out.
 */
#include "towerdefense/towers/TowerLevelData.h"

namespace TowerDefense::Towers {

BW_ASSET(TowerLevelData, "TowerLevelData") {
    t.Setting("description", &TowerLevelData::description);
    t.Setting("upgradeDescription", &TowerLevelData::upgradeDescription);
    t.Setting("cost", &TowerLevelData::cost);
    t.Setting("sell", &TowerLevelData::sell);
    t.Setting("maxHealth", &TowerLevelData::maxHealth);
    t.Setting("startingHealth", &TowerLevelData::startingHealth);
    t.Setting("icon", &TowerLevelData::icon);
}


}  // namespace TowerDefense::Towers
