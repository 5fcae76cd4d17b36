#pragma once
// Area damage on impact: every Targetable with a collider within attackRange on the mask layers takes
// damageAmount (once per collider in range). The search fills one 64-entry buffer shared by all splash
// damagers; overlaps beyond 64 are dropped.
#include <array>

#include "platform/physics/Collider.h"
#include "towerdefense/health/SerializableIAlignmentProvider.h"

namespace TowerDefense::Towers {

class SplashDamager : public engine::Component {
public:
    static constexpr int k_BufferSize = 64;

    float attackRange = 0.6f;
    float damageAmount = 0;
    int mask = -1;
    Core::Health::SerializableIAlignmentProvider alignment;

    float damage() const { return damageAmount; }
    Core::Health::IAlignmentProvider* alignmentProvider() const { return alignment.GetInterface(); }

    void OnCollisionEnter(engine::Collision& collision) override;
    // The splash itself, at the object's position; returns the number of colliders found (at most 64).
    int Splash();

private:
    static std::array<engine::Collider*, k_BufferSize> s_Enemies;
};

}  // namespace TowerDefense::Towers
