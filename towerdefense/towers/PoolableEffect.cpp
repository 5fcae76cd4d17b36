/*
 * Collects an effect's particle systems and trails once, then switches them as a group between
 * pooled and playing. One flag guards both switches, so a repeated call does nothing. Repool ends
 * in the off state, so the effect must be turned on again at its next use.
 */
#include "towerdefense/towers/PoolableEffect.h"

namespace TowerDefense::Towers {

void PoolableEffect::OnCreate() {
    // Must be true here, or the TurnOffAllSystems call below would return at once.
    m_EffectsEnabled = true;
    // Systems that are inactive or not emitting at this point are left out, so TurnOnAllSystems
    // never starts them.
    for (engine::ParticleSystem* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
        if (system->emission.enabled && system->gameObject().activeSelf()) m_Systems.emplace_back(system);
    for (engine::TrailRenderer* trail : gameObject().GetComponentsInChildren<engine::TrailRenderer>(true))
        if (trail->enabled() && trail->gameObject().activeSelf()) m_Trails.emplace_back(trail);
    TurnOffAllSystems();
}

void PoolableEffect::TurnOffAllSystems() {
    if (!m_EffectsEnabled) return;
    for (const auto& system : m_Systems)
        if (system) {
            system->Clear();
            system->emission.enabled = false;
        }
    for (const auto& trail : m_Trails)
        if (trail) {
            trail->Clear();
            trail->SetEnabled(false);
        }
    m_EffectsEnabled = false;
}

void PoolableEffect::TurnOnAllSystems() {
    if (m_EffectsEnabled) return;
    for (const auto& system : m_Systems)
        if (system) {
            system->Clear();
            system->emission.enabled = true;
        }
    for (const auto& trail : m_Trails)
        if (trail) {
            // Cleared before it is enabled, or old points could join the last use to the new
            // position.
            trail->Clear();
            trail->SetEnabled(true);
        }
    m_EffectsEnabled = true;
}

void PoolableEffect::StopAll() {
    for (const auto& system : m_Systems)
        if (system) system->Stop();
}

void PoolableEffect::Repool() {
    Poolable::Repool();
    TurnOffAllSystems();
}

BW_COMPONENT(PoolableEffect, "PoolableEffect") { t.Base<Core::Utilities::Poolable>(); }

}  // namespace TowerDefense::Towers
