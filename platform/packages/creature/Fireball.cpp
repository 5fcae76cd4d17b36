#include "platform/packages/creature/Fireball.h"

#include <utility>

#include "platform/packages/creature/Health.h"

namespace creature {

using engine::Vector3;

namespace {

float DistanceToSegment(Vector3 point, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float lengthSq = ab.sqrMagnitude();
    float t = lengthSq > 0 ? engine::Mathf::Clamp01(Vector3::Dot(point - a, ab) / lengthSq) : 0.0f;
    return Vector3::Distance(point, a + ab * t);
}

}  // namespace

void Fireball::Launch(engine::GameObject& owner, Vector3 velocity, float damage, float lifetime) {
    m_owner = &owner;
    m_velocity = velocity;
    m_damage = damage;
    m_dieAt = engine::Time::time() + lifetime;
    m_spent = false;
    m_launchFrame = engine::Time::frameCount();
    // The first launch follows the copy's own start; a ball taken again from a pool starts its effects afresh.
    if (!m_launched) {
        m_launched = true;
        return;
    }
    if (!std::exchange(m_effectsFound, true)) FindEffects(transform());
    for (std::size_t i = 0; i < m_effectCount; ++i)
        if (engine::ParticleSystem* ps = m_effects[i].get()) {
            ps->Stop(false);
            ps->Clear(false);
            ps->Play(false);
        }
}

void Fireball::FindEffects(const engine::Transform& t) {
    // A walk of the hierarchy that keeps what it finds in place (GetComponentsInChildren would allocate a list).
    if (m_effectCount < m_effects.size())
        if (auto* ps = t.gameObject().GetComponent<engine::ParticleSystem>()) m_effects[m_effectCount++] = ps;
    for (int i = 0; i < t.childCount(); ++i) FindEffects(t.GetChild(i));
}

void Fireball::OnUpdate() {
    if (m_spent || !m_owner.handle()) return;  // a template or a spent ball
    // A new copy is not updated in the frame it was made; a pooled one taken again may be, if its place in the
    // update order is still ahead: either way the ball moves from the next frame on.
    if (engine::Time::frameCount() == m_launchFrame) return;
    engine::World& world = engine::World::Current();
    if (engine::Time::time() >= m_dieAt) {
        m_spent = true;
        world.Despawn(gameObject());
        return;
    }
    Vector3 from = transform().position();
    Vector3 to = from + m_velocity * engine::Time::deltaTime();
    transform().SetPosition(to);
    engine::GameObject* owner = m_owner.get();
    const auto& live = Health::Live();
    for (std::size_t i = 0; i < live.size(); ++i) {
        Health* target = live[i];
        if (target->isDead()) continue;
        if (owner && (&target->gameObject() == owner || target->transform().IsChildOf(owner->transform()))) continue;
        if (DistanceToSegment(target->transform().position(), from, to) > radius + target->hitRadius) continue;
        m_spent = true;
        world.Despawn(gameObject());
        target->TakeDamage(m_damage);  // may deactivate the target and change the live list: stop here
        return;
    }
}

BW_COMPONENT(Fireball, "Fireball") {
    t.Setting("radius", &Fireball::radius);
    t.Property("damage", &Fireball::damage);
}

}  // namespace creature
