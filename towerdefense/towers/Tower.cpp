/*
 * Carries a placed tower from building to removal, with one live copy of a level template at a
 * time. Initialize takes the cells, builds level 0 and subscribes to level state changes. Upgrades
 * and downgrades go through SetLevel, which swaps the copy and then sets health and affectors
 * anew. Sell ends in Remove, which frees the cells and destroys the object, and m_Removed keeps
 * that to one pass. OnDestroy drops the subscription.
 */
#include "towerdefense/towers/Tower.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/PlacementAreaBehaviour.h"
#include "towerdefense/towers/TowerStock.h"

namespace TowerDefense::Towers {

namespace {
constexpr std::size_t k_RemovalListeners = 8;

// SetLevel and OnLevelStateChanged both ask here, so a level built in mid-wave follows the same
// rule as one built before it.
bool TowerFightingState(Level::LevelState state) {
    return state == Level::LevelState::SpawningEnemies || state == Level::LevelState::AllEnemiesSpawned;
}
}  // namespace

// The build interface's selection and the attackers that pick a placed tower listen for its removal: room for
// them is made with the copy (a stocked one before play).
Tower::Tower() { removed.Reserve(k_RemovalListeners); }

IPlacementArea* Tower::placementArea() const { return m_PlacementArea.get(); }

// Placing costs what level 0 costs; a tower with no levels or an empty first entry costs 0.
int Tower::purchaseCost() const { return levels.empty() || !levels[0] ? 0 : levels[0]->cost(); }

engine::GameObject* Tower::towerGhostPrefab() const {
    // m_CurrentLevel starts at 0, so a template that was never placed gives the ghost of its first
    // level.
    if (m_CurrentLevel < 0 || m_CurrentLevel >= static_cast<int>(levels.size()) || !levels[static_cast<std::size_t>(m_CurrentLevel)])
        return nullptr;
    return levels[static_cast<std::size_t>(m_CurrentLevel)]->towerGhostPrefab.get();
}

void Tower::Initialize(PlacementAreaBehaviour* targetArea, IntVector2 destination) {
    m_PlacementArea = engine::Ref<PlacementAreaBehaviour>(targetArea);
    m_GridPosition = destination;
    // Without an area the tower keeps its transform and takes no cells, but still builds level 0.
    if (targetArea) {
        transform().SetPosition(targetArea->GridToWorld(destination, dimensions));
        transform().SetRotation(targetArea->transform().rotation());
        targetArea->Occupy(destination, dimensions);
    }
    // Comes after the move, because the level copy is made from this tower's transform.
    SetLevel(0);
    PlaySound(buildSound);
    // Covers later changes only: SetLevel has already read the present state.
    if (auto* level = Level::LevelManager::instance()) level->levelStateChanged.Subscribe(this, &Tower::OnLevelStateChanged);
}

void Tower::SetLevel(int level) {
    // A bad index or an empty entry leaves the running level untouched.
    if (level < 0 || level >= static_cast<int>(levels.size()) || !levels[static_cast<std::size_t>(level)]) return;
    m_CurrentLevel = level;
    engine::World& world = engine::World::Current();
    if (m_CurrentTowerLevel) {
        // Off at once, so the old level neither fires nor is found for the rest of this frame.
        m_CurrentTowerLevel->gameObject().SetActive(false);
        world.Destroy(&m_CurrentTowerLevel->gameObject());
    }
    engine::GameObject* copy = TowerStock::CopyOf(levels[static_cast<std::size_t>(level)]->gameObject(), transform());
    m_CurrentTowerLevel = engine::Ref<TowerLevel>(copy->GetComponent<TowerLevel>());
    if (!m_CurrentTowerLevel) return;
    // Mask and alignment reach the affectors before the last line of this method switches them on
    // or off.
    m_CurrentTowerLevel->Initialize(this, enemyLayerMask, configuration.alignmentProvider());
    ScaleHealth();
    auto* manager = Level::LevelManager::instance();
    m_CurrentTowerLevel->SetAffectorState(manager && TowerFightingState(manager->levelState()));
}

bool Tower::UpgradeTower() {
    if (isAtMaxLevel()) return false;
    SetLevel(m_CurrentLevel + 1);
    PlaySound(upgradeSound);
    return true;
}

bool Tower::DowngradeTower() {
    if (m_CurrentLevel == 0) return false;
    SetLevel(m_CurrentLevel - 1);
    return true;
}

bool Tower::UpgradeTowerToLevel(int level) {
    // The top-level test applies whatever level is asked for.
    if (level < 0 || level >= static_cast<int>(levels.size()) || isAtMaxLevel()) return false;
    // Compared before SetLevel overwrites m_CurrentLevel; only a rise plays the upgrade sound.
    const bool up = level > m_CurrentLevel;
    SetLevel(level);
    if (up) PlaySound(upgradeSound);
    return true;
}

int Tower::GetCostForNextLevel() const {
    // The second test also covers an empty list: 0 levels is not "max" (0 is not 0 + 1), but 0 + 1
    // >= 0 gives -1. A result of 0 means a free upgrade, so callers test for below 0.
    if (isAtMaxLevel() || m_CurrentLevel + 1 >= static_cast<int>(levels.size())) return -1;
    const engine::Ref<TowerLevel>& next = levels[static_cast<std::size_t>(m_CurrentLevel + 1)];
    return next ? next->cost() : -1;
}

int Tower::GetSellLevel(int level) const {
    auto* manager = Level::LevelManager::instance();
    if (manager && manager->levelState() == Level::LevelState::Building) {
        int cost = 0;
        // Costs 60 and 40 at level 1 give 60 + 40 = 100; empty entries add nothing.
        for (int i = 0; i <= level && i < static_cast<int>(levels.size()); ++i)
            if (levels[static_cast<std::size_t>(i)]) cost += levels[static_cast<std::size_t>(i)]->cost();
        return cost;
    }
    return m_CurrentTowerLevel ? m_CurrentTowerLevel->sell() : 0;
}

void Tower::ScaleHealth() {
    if (!m_CurrentTowerLevel) return;
    configuration.SetMaxHealth(static_cast<float>(m_CurrentTowerLevel->maxHealth()));
    // Level 0 starts at full health. Higher or re-entered levels above 0 keep the current health,
    // read after the new maximum is set and cut to a whole number: 73.8 becomes 73.
    if (m_CurrentLevel == 0) configuration.SetHealth(configuration.maxHealth);
    else configuration.SetHealth(std::trunc(configuration.currentHealth()));
}

void Tower::OnLevelStateChanged(Level::LevelState, Level::LevelState current) {
    if (m_CurrentTowerLevel) m_CurrentTowerLevel->SetAffectorState(TowerFightingState(current));
}

void Tower::PlaySound(engine::AudioClip* clip) {
    if (!clip) return;
    engine::AudioSource* source = audioSource ? audioSource.get() : gameObject().GetComponent<engine::AudioSource>();
    if (source) source->PlayOneShot(*clip);
}

void Tower::Sell() {
    // Tested before the sound, so a second sale in the same frame is silent.
    if (m_Removed) return;
    PlaySound(sellSound);
    Remove();
}

void Tower::Remove() {
    // A sold tower that is also killed in the same frame frees its cells once.
    if (m_Removed) return;
    // Set before the base call, so a nested Remove during it returns at the guard.
    m_Removed = true;
    Targetable::Remove();
    // Must name the same position and dimensions that Initialize occupied, or other cells would be
    // freed.
    if (m_PlacementArea) m_PlacementArea->Clear(m_GridPosition, dimensions);
    if (m_CurrentTowerLevel) m_CurrentTowerLevel->SetAffectorState(false);
    engine::World::Current().Destroy(&gameObject());
}

void Tower::OnDestroy() {
    if (auto* level = Level::LevelManager::instance()) level->levelStateChanged.Unsubscribe(this, &Tower::OnLevelStateChanged);
}

BW_COMPONENT(Tower, "Tower") {
    t.Base<Core::Health::Targetable>();
    t.Setting("levels", &Tower::levels);
    t.Setting("towerName", &Tower::towerName);
    t.Setting("dimensions", &Tower::dimensions);
    t.Setting("enemyLayerMask", &Tower::enemyLayerMask);
    t.Setting("buildSound", &Tower::buildSound);
    t.Setting("upgradeSound", &Tower::upgradeSound);
    t.Setting("sellSound", &Tower::sellSound);
    t.Setting("audioSource", &Tower::audioSource);
    t.Property("currentLevel", &Tower::currentLevel);
    t.Property("gridPosition", &Tower::gridPosition);
    t.Property("purchaseCost", &Tower::purchaseCost);
    t.Property("isAtMaxLevel", &Tower::isAtMaxLevel);
    t.Method("Sell", &Tower::Sell);
    t.Method("KillTower", &Tower::KillTower);
}

}  // namespace TowerDefense::Towers
