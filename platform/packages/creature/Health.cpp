/*
 * Keeps a creature's hit points and enters it in the static live list while it is enabled. Damage,
 * Kill included, runs through TakeDamage, which lowers the health and then announces the loss, and
 * at zero the death, first to code and then to the scene. Heal and Revive change the health
 * without an event.
 */
#include "platform/packages/creature/Health.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/packages/creature/FloatVariable.h"

namespace creature {

std::vector<Health*> Health::s_live;

void Health::OnCreate() {
    // A shared value of 0 or less is passed over and the maximum from the settings stands.
    if (maxHealthVariable && maxHealthVariable->Value() > 0) maxHealth = maxHealthVariable->Value();
    m_current = maxHealth;
}

void Health::OnEnable() {
    if (std::find(s_live.begin(), s_live.end(), this) == s_live.end()) s_live.push_back(this);
}

void Health::OnDisable() { Unlist(); }
void Health::OnDestroy() { Unlist(); }
Health::~Health() { Unlist(); }

// Erasing an absent pointer does nothing, so disabling, destroying and the destructor can each
// call this in turn.
void Health::Unlist() { std::erase(s_live, this); }

void Health::TakeDamage(float amount) {
    if (m_dead || amount <= 0) return;
    // With 30 left, a hit of 50 takes 30, and 30 is what listeners hear.
    float taken = std::min(amount, m_current);
    m_current -= taken;
    damaged.Raise(taken);
    OnDamaged.Invoke();
    if (m_current > 0) {
        Sound(hurtSound);
        return;
    }
    m_current = 0;
    // Set before the death is announced, so damage dealt by a death listener is ignored.
    m_dead = true;
    Sound(deathSound);
    died.Raise(*this);
    OnDeath.Invoke();
    if (deactivateOnDeath) gameObject().SetActive(false);
}

void Health::Sound(engine::AudioClip* clip) {
    if (!clip) return;
    engine::AudioSource* source = audioSource ? audioSource.get() : gameObject().GetComponent<engine::AudioSource>();
    if (source) source->PlayOneShot(*clip);
}

void Health::Heal(float amount) {
    if (m_dead || amount <= 0) return;
    m_current = std::min(maxHealth, m_current + amount);
}

// Leaves the object's active state alone: one deactivated by its death must be reactivated
// separately.
void Health::Revive() {
    m_dead = false;
    m_current = maxHealth;
}

BW_COMPONENT(Health, "Health") {
    t.Setting("maxHealth", &Health::maxHealth);
    t.Setting("maxHealthVariable", &Health::maxHealthVariable);
    t.Setting("hitRadius", &Health::hitRadius);
    t.Setting("deactivateOnDeath", &Health::deactivateOnDeath);
    t.Setting("OnDeath", &Health::OnDeath);
    t.Setting("OnDamaged", &Health::OnDamaged);
    t.Setting("hurtSound", &Health::hurtSound);
    t.Setting("deathSound", &Health::deathSound);
    t.Setting("audioSource", &Health::audioSource);
    t.Property("currentHealth", &Health::currentHealth);
    t.Property("isDead", &Health::isDead);
    t.Method("TakeDamage", &Health::TakeDamage);
    t.Method("Heal", &Health::Heal);
    t.Method("Kill", &Health::Kill);
    t.Method("Revive", &Health::Revive);
}

}  // namespace creature
