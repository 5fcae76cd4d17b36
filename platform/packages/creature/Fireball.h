#pragma once
// A dragon's fireball: flies straight, damages the first creature it passes through (never its owner) and
// disappears on a hit or when its lifetime ends (World::Despawn: back to its pool when it came from one). A ball
// launched again restarts its effects, as a new copy would start them.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"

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
    bool m_launched = false;
    std::uint64_t m_launchFrame = 0;  // a ball moves from the frame after its launch, wherever its update comes
    // The ball's effects (the first few in its hierarchy), found at its second launch.
    std::array<engine::Ref<engine::ParticleSystem>, 4> m_effects;
    std::size_t m_effectCount = 0;
    bool m_effectsFound = false;
    void FindEffects(const engine::Transform& t);
};

}  // namespace creature
