#pragma once
// A pooled effect whose particle systems and trails are switched off while it waits in its pool and on again
// when it is used.
#include <vector>

#include "core/pools/Poolable.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace TowerDefense::Towers {

class PoolableEffect : public Core::Utilities::Poolable {
public:
    void OnCreate() override;
    void TurnOffAllSystems();
    void TurnOnAllSystems();
    // Stops emission; live particles fade out, trails are left alone.
    void StopAll();
    void Repool() override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> m_Systems;
    std::vector<engine::Ref<engine::TrailRenderer>> m_Trails;
    bool m_EffectsEnabled = true;
};

}  // namespace TowerDefense::Towers
