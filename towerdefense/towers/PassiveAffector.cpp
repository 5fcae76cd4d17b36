/*
 * Affectors that work without firing. SlowAffector follows its targetter's range events, putting a
 * slow on agents that enter and taking it off when they leave. CurrencyAffector ticks its gainer
 * over time and answers the gainer's change event with sound and particles. Both tie their
 * subscriptions to their own life: the slow from creation to destruction, the currency one from
 * enabling to disabling.
 */
#include "towerdefense/towers/PassiveAffector.h"

#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/AgentSlower.h"
#include "towerdefense/level/LevelManager.h"

namespace TowerDefense::Towers {

void SlowAffector::OnCreate() {
    if (!towerTargetter) return;
    towerTargetter->targetEntersRange.Subscribe(this, &SlowAffector::OnTargetEntersRange);
    towerTargetter->targetExitsRange.Subscribe(this, &SlowAffector::OnTargetExitsRange);
}

// The targetter's events hold a pointer to this component, so the subscriptions must end before it
// goes. This expects towerTargetter to be the same one as in OnCreate.
void SlowAffector::OnDestroy() {
    if (!towerTargetter) return;
    towerTargetter->targetEntersRange.Unsubscribe(this, &SlowAffector::OnTargetEntersRange);
    towerTargetter->targetExitsRange.Unsubscribe(this, &SlowAffector::OnTargetExitsRange);
}

void SlowAffector::OnTargetEntersRange(Core::Health::Targetable* target) {
    // The targetter reports general targets, but slowing needs an agent. Anything else gives null
    // from the cast and is ignored.
    if (auto* agent = dynamic_cast<Agents::Agent*>(target)) AttachSlowComponent(agent);
}

void SlowAffector::OnTargetExitsRange(Core::Health::Targetable* target) {
    if (auto* agent = dynamic_cast<Agents::Agent*>(target)) RemoveSlowComponent(agent);
}

void SlowAffector::AttachSlowComponent(Agents::Agent* agent) {
    auto* slower = agent->GetComponent<Agents::AgentSlower>();
    // A slower already on the agent, from an earlier visit or another tower, is used again, so
    // that an agent does not gather several of these components.
    if (!slower) slower = agent->gameObject().AddComponent<Agents::AgentSlower>();
    slower->Initialize(slowFactor, slowFxPrefab, agent->appliedEffectOffset, agent->appliedEffectScale);
    if (enterParticleSystem) enterParticleSystem->Play();
    Level::RandomAudioSource::PlayIfSet(audioSource);
}

void SlowAffector::RemoveSlowComponent(Agents::Agent* agent) {
    if (!agent) return;
    // The slow is withdrawn by its factor, the value handed over on entry, so slowFactor must not
    // change while agents are in range. The component itself stays on the agent here.
    if (auto* slower = agent->GetComponent<Agents::AgentSlower>()) slower->RemoveSlow(slowFactor);
}

void CurrencyAffector::OnCreate() {
    Affector::OnCreate();
    ReserveStorage();
}

// It listens to its gainer while it is enabled.
void CurrencyAffector::ReserveStorage() { currencyGainer.currencyChanged.Reserve(1); }

void CurrencyAffector::OnStart() {
    // With a level, the gainer is tied to that level's currency. Without one there is no currency
    // to pay into, and just its gain rate is set from the configured constant.
    if (auto* level = Level::LevelManager::instance()) currencyGainer.Initialize(level->currency());
    else currencyGainer.UpdateGainRate(currencyGainer.constantCurrencyGainRate);
}

void CurrencyAffector::OnUpdate() { currencyGainer.Tick(engine::Time::deltaTime()); }

// Must stay paired with OnDisable: a second subscription without a removal between them would play
// the effects twice per change and exceed the single reserved slot.
void CurrencyAffector::OnEnable() { currencyGainer.currencyChanged.Subscribe(this, &CurrencyAffector::OnCurrencyChanged); }

void CurrencyAffector::OnDisable() { currencyGainer.currencyChanged.Unsubscribe(this, &CurrencyAffector::OnCurrencyChanged); }

// The details of the change are not looked at, so any change the gainer reports sets off the
// effects.
void CurrencyAffector::OnCurrencyChanged(Core::Economy::CurrencyChangeInfo) {
    Level::RandomAudioSource::PlayIfSet(audioSource);
    if (currencyParticleSystem) currencyParticleSystem->Play();
}

BW_COMPONENT(PassiveAffector, "PassiveAffector") {
    t.Base<Affector>();
    t.Setting("radiusEffectColor", &PassiveAffector::radiusEffectColor);
    t.Setting("towerTargetter", &PassiveAffector::towerTargetter);
}
BW_COMPONENT(SlowAffector, "SlowAffector") {
    t.Base<PassiveAffector>();
    t.Setting("slowFactor", &SlowAffector::slowFactor);
    t.Setting("slowFactorFormat", &SlowAffector::slowFactorFormat);
    t.Setting("enterParticleSystem", &SlowAffector::enterParticleSystem);
    t.Setting("slowFxPrefab", &SlowAffector::slowFxPrefab);
    t.Setting("audioSource", &SlowAffector::audioSource);
}
BW_COMPONENT(CurrencyAffector, "CurrencyAffector") {
    t.Base<Affector>();
    t.Setting("currencyGainer", &CurrencyAffector::currencyGainer);
    t.Setting("descriptionFormat", &CurrencyAffector::descriptionFormat);
    t.Setting("audioSource", &CurrencyAffector::audioSource);
    t.Setting("currencyParticleSystem", &CurrencyAffector::currencyParticleSystem);
}

}  // namespace TowerDefense::Towers
