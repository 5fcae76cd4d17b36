/*
 * Moves and colours the preview of a tower being placed. Initialize ties the ghost to a tower,
 * Move sets where it should be and whether that spot is valid, and OnUpdate glides it there. The
 * first Move after a set-up or a reappearance jumps straight to its place, so the ghost does not
 * slide in from an old position.
 */
#include "towerdefense/ui/TowerPlacementGhost.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/ui/GameUI.h"
#include "towerdefense/ui/RadiusVisualizerController.h"

namespace TowerDefense::UI {

void TowerPlacementGhost::Initialize(Towers::Tower* tower) {
    // Its parts are its own for good: found at its first set-up, not again each time it is reused.
    if (!m_PartsFound) {
        m_MeshRenderers.clear();
        for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            m_MeshRenderers.emplace_back(renderer);
        m_GhostCollider = gameObject().GetComponentInChildren<engine::Collider>(true);
        m_PartsFound = true;
    }
    controller = tower;
    if (GameUI::instanceExists() && GameUI::instance()->radiusVisualizerController)
        GameUI::instance()->radiusVisualizerController->SetupRadiusVisualizers(tower, &transform());
    m_MoveVel = engine::Vector3{};
    // Makes the next Move jump instead of glide.
    m_ValidPos = false;
}

void TowerPlacementGhost::Hide() { gameObject().SetActive(false); }

void TowerPlacementGhost::Show() {
    // Leaves an already visible ghost alone, so a repeated call does not break off its glide.
    if (gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    m_MoveVel = engine::Vector3{};
    m_ValidPos = false;
}

void TowerPlacementGhost::Move(engine::Vector3 worldPosition, engine::Quaternion rotation, bool validLocation) {
    m_TargetPosition = worldPosition;
    // The flag records that a position has been given, not that it is valid: the jump happens for
    // an invalid location too. Later calls change only the target, while rotation and material
    // apply at once.
    if (!m_ValidPos) {
        m_ValidPos = true;
        transform().SetPosition(worldPosition);
    }
    transform().SetRotation(rotation);
    m_ShowsValid = validLocation;
    for (const auto& renderer : m_MeshRenderers)
        if (renderer) renderer->SetMaterial(validLocation ? material : invalidPositionMaterial);
}

void TowerPlacementGhost::OnUpdate() {
    const engine::Vector3 position = transform().position();
    // Compares squared lengths, so the limit is 0.1 units: at 0.05 away the square is 0.0025 and
    // the ghost rests.
    if ((position - m_TargetPosition).sqrMagnitude() > 0.01f) {
        transform().SetPosition(engine::Vector3::SmoothDamp(position, m_TargetPosition, m_MoveVel, dampSpeed,
                                                            engine::Time::deltaTime()));
    } else {
        // Clears the leftover speed so that the next glide starts from rest.
        m_MoveVel = engine::Vector3{};
    }
}

BW_COMPONENT(TowerPlacementGhost, "TowerPlacementGhost") {
    t.Setting("controller", &TowerPlacementGhost::controller);
    t.Setting("dampSpeed", &TowerPlacementGhost::dampSpeed);
    t.Setting("material", &TowerPlacementGhost::material);
    t.Setting("invalidPositionMaterial", &TowerPlacementGhost::invalidPositionMaterial);
    t.Property("targetPosition", &TowerPlacementGhost::targetPosition);
    t.Property("showsValid", &TowerPlacementGhost::showsValid);
}

}  // namespace TowerDefense::UI
