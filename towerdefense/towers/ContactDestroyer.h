#pragma once
// Returns a projectile to its pool when it touches anything or falls below yDestroyPoint. A contact is acted on
// in the same frame's update, after the physics reports: the other side of the contact (the target's damage
// receiver) hears it first, whatever order the engine delivers them in.
#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {

class ContactDestroyer : public engine::Component {
public:
    float yDestroyPoint = -50;

    void OnCreate() override;
    void OnEnable() override { m_ReturnPending = false; }
    void OnUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void ReturnToPool();

    engine::Ref<engine::Collider> m_AttachedCollider;
    bool m_ReturnPending = false;
};

}  // namespace TowerDefense::Towers
