#pragma once
// Chooses the particle system variant for this build: always the mobile one.
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace TowerDefense::Towers {

class MobileParticleSelector : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> defaultParticles;
    engine::Ref<engine::ParticleSystem> mobileParticles;

    void OnCreate() override;
};

}  // namespace TowerDefense::Towers
