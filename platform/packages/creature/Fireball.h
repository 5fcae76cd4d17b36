#pragma once
// A dragon's fireball: flies straight, damages the first creature it passes through (never its owner) and
// disappears on a hit or when its lifetime ends.
#include "platform/engine/Engine.h"

namespace creature {

class Fireball : public engine::Component {
public:
    float radius = 0.5f;

    void Launch(engine::GameObject& owner, engine::Vector3 velocity, float damage, float lifetime);
    void OnUpdate() override;

    engine::Vector3 velocity() const { return m_velocity; }
    float damage() const { return m_damage; }

private:
    engine::Ref<engine::GameObject> m_owner;
    engine::Vector3 m_velocity;
    float m_damage = 0;
    double m_dieAt = 0;
    bool m_spent = false;
};

}  // namespace creature
