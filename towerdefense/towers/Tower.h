#pragma once
// A tower the player buys and places: a targetable with a stack of levels (object templates), a footprint of
// cells on a placement area, and affectors that are on only in SpawningEnemies and AllEnemiesSpawned.
// A Tower in a TowerLibrary is a template (the "configuration" of a buildable tower); placed towers are copies.
// Building, upgrading and selling it play `buildSound`, `upgradeSound` and `sellSound` on `audioSource` (else
// the object's own AudioSource), each when set; a sold tower's sound plays on after the tower is gone.
#include <string>
#include <vector>

#include "towerdefense/health/Targetable.h"
#include "towerdefense/level/LevelState.h"
#include "towerdefense/towers/IPlacementArea.h"
#include "towerdefense/towers/TowerLevel.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace TowerDefense::Towers {

class PlacementAreaBehaviour;

class Tower : public Core::Health::Targetable {
public:
    Tower();

    std::vector<engine::Ref<TowerLevel>> levels;
    std::string towerName;
    IntVector2 dimensions = IntVector2::one();
    int enemyLayerMask = -1;
    engine::AudioClip* buildSound = nullptr;
    engine::AudioClip* upgradeSound = nullptr;
    engine::AudioClip* sellSound = nullptr;
    engine::Ref<engine::AudioSource> audioSource;

    int currentLevel() const { return m_CurrentLevel; }
    TowerLevel* currentTowerLevel() const { return m_CurrentTowerLevel.get(); }
    IntVector2 gridPosition() const { return m_GridPosition; }
    IPlacementArea* placementArea() const;
    bool isAtMaxLevel() const { return static_cast<int>(levels.size()) == m_CurrentLevel + 1; }
    int purchaseCost() const;
    engine::GameObject* towerGhostPrefab() const;

    // Places the tower on the area at `destination` (occupying its footprint) and builds level 0.
    virtual void Initialize(PlacementAreaBehaviour* targetArea, IntVector2 destination);
    void SetLevel(int level);
    virtual bool UpgradeTower();
    virtual bool DowngradeTower();
    virtual bool UpgradeTowerToLevel(int level);
    // -1 at the top level.
    int GetCostForNextLevel() const;
    int GetSellLevel() const { return GetSellLevel(m_CurrentLevel); }
    // While building: everything paid up to `level`; afterwards the current level's sell value.
    int GetSellLevel(int level) const;
    void Sell();
    void KillTower() { Kill(); }
    void Remove() override;

    void OnDestroy() override;

protected:
    virtual void ScaleHealth();
    virtual void OnLevelStateChanged(Level::LevelState previous, Level::LevelState current);
    void PlaySound(engine::AudioClip* clip);

    int m_CurrentLevel = 0;
    engine::Ref<TowerLevel> m_CurrentTowerLevel;
    IntVector2 m_GridPosition;
    engine::Ref<PlacementAreaBehaviour> m_PlacementArea;
    bool m_Removed = false;
};

}  // namespace TowerDefense::Towers
