#pragma once
// The translucent stand-in of a tower while the player places it: hidden until it has a spot, it glides to
// each new target with critically damped smoothing, jumps there the first time after being shown, and wears
// `material` on a valid spot and `invalidPositionMaterial` elsewhere. One ghost serves placement after placement:
// Initialize may be called again for each.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "towerdefense/towers/Tower.h"

namespace TowerDefense::UI {

class TowerPlacementGhost : public engine::Component {
public:
    // Settings.
    engine::Ref<Towers::Tower> controller;  // the tower template the ghost stands for
    float dampSpeed = 0.075f;
    engine::Material material;
    engine::Material invalidPositionMaterial;

    engine::Collider* ghostCollider() const { return m_GhostCollider.get(); }
    engine::Vector3 targetPosition() const { return m_TargetPosition; }
    bool showsValid() const { return m_ShowsValid; }

    virtual void Initialize(Towers::Tower* tower);
    virtual void Hide();
    virtual void Show();
    virtual void Move(engine::Vector3 worldPosition, engine::Quaternion rotation, bool validLocation);
    void OnUpdate() override;

private:
    std::vector<engine::Ref<engine::MeshRenderer>> m_MeshRenderers;
    engine::Vector3 m_MoveVel;
    engine::Vector3 m_TargetPosition;
    bool m_ValidPos = false;
    bool m_ShowsValid = false;
    engine::Ref<engine::Collider> m_GhostCollider;
    bool m_PartsFound = false;
};

}  // namespace TowerDefense::UI
