/*
 * Deals one round of area damage when the object collides or when Splash is called directly. The
 * physics query fills the shared buffer, and the hits are copied to local references. Damage is
 * then dealt from that copy, with the alignment provider passed along to each target.
 */
#include "towerdefense/towers/SplashDamager.h"

#include "platform/physics/Physics.h"
#include "towerdefense/health/Targetable.h"

namespace TowerDefense::Towers {

std::array<engine::Collider*, SplashDamager::k_BufferSize> SplashDamager::s_Enemies{};

void SplashDamager::OnCollisionEnter(engine::Collision&) { Splash(); }

int SplashDamager::Splash() {
    const int count = engine::Physics::OverlapSphereNonAlloc(transform().position(), attackRange, s_Enemies.data(),
                                                             k_BufferSize, mask);
    // Copied first: damage may kill, pool and so disable colliders, and a nested splash would reuse the buffer.
    std::array<engine::Ref<engine::Collider>, k_BufferSize> hits;
    for (int i = 0; i < count; ++i) hits[static_cast<std::size_t>(i)] = engine::Ref<engine::Collider>(s_Enemies[static_cast<std::size_t>(i)]);
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = hits[static_cast<std::size_t>(i)].get();
        // A hit may have gone since the copy, when damage to an earlier one removed it.
        if (!collider) continue;
        if (auto* target = collider->GetComponent<Core::Health::Targetable>())
            target->TakeDamage(damageAmount, target->position(), alignmentProvider());
    }
    // Counts colliders, not damaged targets: three overlaps of which one has no Targetable return
    // 3 but deal damage twice.
    return count;
}

BW_COMPONENT(SplashDamager, "SplashDamager") {
    t.Setting("attackRange", &SplashDamager::attackRange);
    t.Setting("damageAmount", &SplashDamager::damageAmount);
    t.Setting("mask", &SplashDamager::mask);
    t.Setting("alignment", &SplashDamager::alignment);
}

}  // namespace TowerDefense::Towers
