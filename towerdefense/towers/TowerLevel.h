#pragma once
// One level of a tower: an object template instantiated under its tower, with its data, build effect and
// affectors (attack, slow, currency), which the tower switches on only while enemies are on the field.
#include <vector>

#include "platform/engine/Engine.h"
#include "towerdefense/towers/TowerLevelData.h"

namespace Core::Health {
class IAlignmentProvider;
}

namespace TowerDefense::Towers {

class Affector;
class ITowerRadiusProvider;
class Tower;

class TowerLevel : public engine::Component {
public:
    engine::Ref<engine::GameObject> towerGhostPrefab;  // the ghost shown while placing (a TowerPlacementGhost)
    engine::Ref<engine::GameObject> buildEffectPrefab;
    TowerLevelData* levelData = nullptr;

    int cost() const { return levelData ? levelData->cost : 0; }
    int sell() const { return levelData ? levelData->sell : 0; }
    int maxHealth() const { return levelData ? levelData->maxHealth : 0; }
    int startingHealth() const { return levelData ? levelData->startingHealth : 0; }
    const std::string& description() const { return levelData ? levelData->description : NoText(); }
    const std::string& upgradeDescription() const { return levelData ? levelData->upgradeDescription : NoText(); }
    int mask() const { return m_Mask; }
    Tower* parentTower() const { return m_ParentTower.get(); }
    const std::vector<Affector*>& Affectors();

    void Initialize(Tower* tower, int enemyMask, const Core::Health::IAlignmentProvider* alignment);
    void SetAffectorState(bool on);
    std::vector<ITowerRadiusProvider*> GetRadiusVisualizers();
    float GetTowerDps();
    void Kill();

    void OnStart() override;
    void OnEnable() override { m_AffectorsLoaded = false; }

private:
    static const std::string& NoText() {
        static const std::string none;
        return none;
    }

    engine::Ref<Tower> m_ParentTower;
    std::vector<Affector*> m_Affectors;
    bool m_AffectorsLoaded = false;
    int m_Mask = -1;
};

}  // namespace TowerDefense::Towers
