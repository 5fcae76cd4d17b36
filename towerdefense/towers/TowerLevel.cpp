/*
 * Gives one level object control of the affectors beneath it. Work on them goes through
 * Affectors(), which gathers them once and reuses the list until OnEnable marks it stale. The
 * tower calls Initialize before SetAffectorState, so affectors know their alignment and mask
 * before they are switched.
 */
#include "towerdefense/towers/TowerLevel.h"

#include "towerdefense/towers/Affector.h"
#include "towerdefense/towers/AttackAffector.h"
#include "towerdefense/towers/Tower.h"

namespace TowerDefense::Towers {

// An affector added beneath this object after the first call is missed until the level is enabled
// again.
const std::vector<Affector*>& TowerLevel::Affectors() {
    if (!m_AffectorsLoaded) {
        gameObject().GetComponentsInChildren<Affector>(m_Affectors, true);  // into the storage kept from before
        m_AffectorsLoaded = true;
    }
    return m_Affectors;
}

void TowerLevel::Initialize(Tower* tower, int enemyMask, const Core::Health::IAlignmentProvider* alignment) {
    m_Mask = enemyMask;
    for (Affector* affector : Affectors()) affector->Initialize(alignment, m_Mask);
    m_ParentTower = engine::Ref<Tower>(tower);
}

void TowerLevel::SetAffectorState(bool on) {
    for (Affector* affector : Affectors()) affector->SetEnabled(on);
}

std::vector<ITowerRadiusProvider*> TowerLevel::GetRadiusVisualizers() {
    std::vector<ITowerRadiusProvider*> out;
    // The cast keeps only affectors that also provide a radius.
    for (Affector* affector : Affectors())
        if (auto* provider = dynamic_cast<ITowerRadiusProvider*>(affector)) out.push_back(provider);
    return out;
}

float TowerLevel::GetTowerDps() {
    float dps = 0;
    // Sums damage times fire rate, so 10 damage at rate 2.5 adds 25. Affectors that do not attack
    // or have no projectile add nothing.
    for (Affector* affector : Affectors())
        if (auto* attack = dynamic_cast<AttackAffector*>(affector); attack && attack->damagerProjectile())
            dps += attack->GetProjectileDamage() * attack->fireRate;
    return dps;
}

void TowerLevel::Kill() {
    // Does nothing until Initialize has set the parent.
    if (m_ParentTower) m_ParentTower->KillTower();
}

void TowerLevel::OnStart() {
    if (buildEffectPrefab) engine::World::Current().Instantiate(*buildEffectPrefab, &transform());
}

BW_COMPONENT(TowerLevel, "TowerLevel") {
    t.Setting("towerGhostPrefab", &TowerLevel::towerGhostPrefab);
    t.Setting("buildEffectPrefab", &TowerLevel::buildEffectPrefab);
    t.Setting("levelData", &TowerLevel::levelData);
    t.Property("cost", &TowerLevel::cost);
    t.Property("sell", &TowerLevel::sell);
    t.Property("maxHealth", &TowerLevel::maxHealth);
    t.Property("description", &TowerLevel::description);
    t.Method("Kill", &TowerLevel::Kill);
}

}  // namespace TowerDefense::Towers
