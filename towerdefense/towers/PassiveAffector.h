#pragma once
// Affectors with a range but no attack. SlowAffector slows every enemy agent inside its targetter's volume
// (the slowest factor applies while an agent is in several ranges); CurrencyAffector produces income while it
// is enabled (while enemies are on the field), keeping room for its own listener from when it is made.
#include <string>

#include "platform/engine/ReservesStorage.h"
#include "platform/render/ParticleSystem.h"
#include "towerdefense/level/CurrencyGainer.h"
#include "towerdefense/level/RandomAudioSource.h"
#include "towerdefense/towers/Affector.h"
#include "towerdefense/towers/Targetter.h"

namespace TowerDefense::Agents {
class Agent;
}

namespace TowerDefense::Towers {

class PassiveAffector : public Affector, public ITowerRadiusProvider {
public:
    engine::Color radiusEffectColor{0.4f, 0.7f, 1, 0.3f};
    engine::Ref<Targetter> towerTargetter;

    float effectRadius() const override { return towerTargetter ? towerTargetter->effectRadius() : 0; }
    engine::Color effectColor() const override { return radiusEffectColor; }
    Targetter* targetter() const override { return towerTargetter.get(); }
};

class SlowAffector : public PassiveAffector {
public:
    float slowFactor = 0.5f;
    std::string slowFactorFormat = "<b>Slow Factor:</b> {0}";
    engine::Ref<engine::ParticleSystem> enterParticleSystem;
    engine::Ref<engine::GameObject> slowFxPrefab;
    engine::Ref<Level::RandomAudioSource> audioSource;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    void OnTargetEntersRange(Core::Health::Targetable* target);
    void OnTargetExitsRange(Core::Health::Targetable* target);
    void AttachSlowComponent(Agents::Agent* agent);
    void RemoveSlowComponent(Agents::Agent* agent);
};

class CurrencyAffector : public Affector, public engine::ReservesStorage {
public:
    Core::Economy::CurrencyGainer currencyGainer;
    std::string descriptionFormat = "<b>Produces</b> {1} at {2} units per second";
    engine::Ref<Level::RandomAudioSource> audioSource;
    engine::Ref<engine::ParticleSystem> currencyParticleSystem;

    void OnCreate() override;
    void ReserveStorage() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnCurrencyChanged(Core::Economy::CurrencyChangeInfo info);
};

}  // namespace TowerDefense::Towers
