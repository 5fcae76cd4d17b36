#pragma once
// The flat range circles around a selected tower or the ghost being placed: one circle per range provider of
// the tower's current level, coloured by the provider; circles are made on demand and reused, never destroyed.
#include <vector>

#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {
class Tower;
}

namespace TowerDefense::UI {

class RadiusVisualizerController : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::GameObject> radiusVisualizerPrefab;  // a flat circle with a renderer
    float radiusVisualizerHeight = 0.02f;
    engine::Vector3 localEuler;

    // Circles around `ghost` when given, else around the tower itself.
    void SetupRadiusVisualizers(Towers::Tower* tower, engine::Transform* ghost = nullptr);
    void HideRadiusVisualizers();
    int shownCount() const;

private:
    std::vector<engine::Ref<engine::GameObject>> m_RadiusVisualizers;
};

}  // namespace TowerDefense::UI
