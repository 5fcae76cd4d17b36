/*
 * Switches two particle objects on creation so that the mobile one is the one left active.
 */
#include "towerdefense/towers/MobileParticleSelector.h"

namespace TowerDefense::Towers {

void MobileParticleSelector::OnCreate() {
    engine::ParticleSystem* selected = mobileParticles.get();
    // When both settings name the same system it must stay on, hence the comparison instead of a
    // plain switch-off.
    if (defaultParticles) defaultParticles->gameObject().SetActive(defaultParticles.get() == selected);
    if (mobileParticles) mobileParticles->gameObject().SetActive(true);
}

BW_COMPONENT(MobileParticleSelector, "MobileParticleSelector") {
    t.Setting("defaultParticles", &MobileParticleSelector::defaultParticles);
    t.Setting("mobileParticles", &MobileParticleSelector::mobileParticles);
}

}  // namespace TowerDefense::Towers
