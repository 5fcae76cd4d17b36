#include "towerdefense/ui/RadiusVisualizerController.h"

#include "platform/render/MeshRenderer.h"
#include "towerdefense/towers/Affector.h"
#include "towerdefense/towers/Tower.h"

namespace TowerDefense::UI {

void RadiusVisualizerController::SetupRadiusVisualizers(Towers::Tower* tower, engine::Transform* ghost) {
    if (!tower || !radiusVisualizerPrefab) return;
    Towers::TowerLevel* level = tower->currentTowerLevel();
    // A template has no level object yet: its first level's template tells what it will have.
    if (!level && !tower->levels.empty()) level = tower->levels.front().get();
    if (!level) return;
    const std::vector<Towers::ITowerRadiusProvider*> providers = level->GetRadiusVisualizers();
    for (std::size_t i = 0; i < providers.size(); ++i) {
        if (m_RadiusVisualizers.size() < i + 1) m_RadiusVisualizers.emplace_back();
        // A circle destroyed with the object it was shown on is made again.
        if (!m_RadiusVisualizers[i])
            m_RadiusVisualizers[i] = engine::World::Current().Instantiate(*radiusVisualizerPrefab, &transform());
        engine::GameObject* circle = m_RadiusVisualizers[i].get();
        circle->SetActive(true);
        circle->transform().SetParent(ghost ? ghost : &tower->transform(), false);
        circle->transform().SetLocalPosition({0, radiusVisualizerHeight, 0});
        const float diameter = 2 * providers[i]->effectRadius();
        circle->transform().SetLocalScale({diameter, diameter, diameter});
        circle->transform().SetLocalEulerAngles(localEuler);
        if (auto* renderer = circle->GetComponentInChildren<engine::MeshRenderer>(true))
            renderer->material().color = providers[i]->effectColor();
    }
}

void RadiusVisualizerController::HideRadiusVisualizers() {
    for (const auto& circle : m_RadiusVisualizers) {
        if (!circle) continue;
        circle->transform().SetParent(&transform(), false);
        circle->SetActive(false);
    }
}

int RadiusVisualizerController::shownCount() const {
    int shown = 0;
    for (const auto& circle : m_RadiusVisualizers)
        if (circle && circle->activeInHierarchy()) ++shown;
    return shown;
}

BW_COMPONENT(RadiusVisualizerController, "RadiusVisualizerController") {
    t.Setting("radiusVisualizerPrefab", &RadiusVisualizerController::radiusVisualizerPrefab);
    t.Setting("radiusVisualizerHeight", &RadiusVisualizerController::radiusVisualizerHeight);
    t.Setting("localEuler", &RadiusVisualizerController::localEuler);
    t.Property("shownCount", &RadiusVisualizerController::shownCount);
}

}  // namespace TowerDefense::UI
