/*
 * Shows the ranges of one tower as circles drawn from a reused pool, one for each affector of its
 * level that provides a radius. Prepare fills the pool up front, SetupRadiusVisualizers takes
 * circles from its start and places them on a ghost or around a standing tower, and
 * HideRadiusVisualizers brings them back under this controller. Circles a setup does not need keep
 * their state, so hide before showing another tower: going from two ranges to one would otherwise
 * leave the second circle visible.
 */
#include "towerdefense/ui/RadiusVisualizerController.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "towerdefense/towers/Affector.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerLibrary.h"

namespace TowerDefense::UI {

int RadiusVisualizerController::RangeProviderCount(Towers::TowerLevel& level) {
    int count = 0;
    for (Towers::Affector* affector : level.Affectors())
        if (dynamic_cast<Towers::ITowerRadiusProvider*>(affector)) ++count;
    return count;
}

// The pool serves one tower at a time, so it needs the largest count of a single level, not the
// sum: levels with 1, 2 and 1 ranges need 2 circles.
void RadiusVisualizerController::Prepare(const Towers::TowerLibrary& library) {
    if (!radiusVisualizerPrefab) return;
    int most = 0;
    for (const engine::Ref<Towers::Tower>& tower : library)
        if (tower)
            for (const engine::Ref<Towers::TowerLevel>& level : tower->levels)
                if (level) most = std::max(most, RangeProviderCount(*level));
    for (int i = 0; i < most; ++i) Circle(static_cast<std::size_t>(i))->SetActive(false);
}

// Makes the circle on first use and returns the same one afterwards. It dereferences the prefab,
// so callers check that first.
engine::GameObject* RadiusVisualizerController::Circle(std::size_t index) {
    if (m_RadiusVisualizers.size() < index + 1) m_RadiusVisualizers.resize(index + 1);
    if (!m_RadiusVisualizers[index])
        m_RadiusVisualizers[index] = engine::World::Current().Instantiate(*radiusVisualizerPrefab, &transform());
    return m_RadiusVisualizers[index].get();
}

void RadiusVisualizerController::SetupRadiusVisualizers(Towers::Tower* tower, engine::Transform* ghost) {
    if (!tower || !radiusVisualizerPrefab) return;
    Towers::TowerLevel* level = tower->currentTowerLevel();
    // A template has no level object yet: its first level's template tells what it will have.
    if (!level && !tower->levels.empty()) level = tower->levels.front().get();
    if (!level) return;
    std::size_t shown = 0;
    for (Towers::Affector* affector : level->Affectors()) {
        auto* provider = dynamic_cast<Towers::ITowerRadiusProvider*>(affector);
        if (!provider) continue;
        // The index advances only for range providers, so other affectors leave no gaps in the
        // pool.
        engine::GameObject* circle = Circle(shown++);
        circle->SetActive(true);
        const float diameter = 2 * provider->effectRadius();
        engine::Transform& t = circle->transform();
        if (ghost) {
            // As a child the circle follows the ghost as it moves, and the ghost's own scale
            // applies on top of the diameter: radius 3 gives a local scale of 6.
            t.SetParent(ghost, false);
            t.SetLocalPosition({0, radiusVisualizerHeight, 0});
            t.SetLocalScale({diameter, diameter, diameter});
            t.SetLocalEulerAngles(localEuler);
        } else {
            // Where it would sit as the tower's child, kept under this controller.
            const engine::Transform& around = tower->transform();
            const engine::Vector3 scale = around.lossyScale() * diameter;
            const engine::Vector3 mine = transform().lossyScale();
            // Dividing by this controller's scale cancels what the parent adds: a wanted world
            // scale of 6 under a controller scaled 2 becomes a local 3. A zero scale would divide
            // by zero, so the value is then used undivided.
            auto ratio = [](float a, float b) { return b != 0.0f ? a / b : a; };
            // Parent first: with false the local values are kept, so a world position set earlier
            // would shift under the new parent.
            t.SetParent(&transform(), false);
            t.SetPosition(around.TransformPoint({0, radiusVisualizerHeight, 0}));
            t.SetRotation(around.rotation() * engine::Quaternion::Euler(localEuler));
            t.SetLocalScale({ratio(scale.x, mine.x), ratio(scale.y, mine.y), ratio(scale.z, mine.z)});
        }
        // Coloured on every setup because the circle may last have shown another affector's range.
        if (auto* renderer = circle->GetComponentInChildren<engine::MeshRenderer>(true))
            renderer->material().color = provider->effectColor();
    }
}

void RadiusVisualizerController::HideRadiusVisualizers() {
    for (const auto& circle : m_RadiusVisualizers) {
        if (!circle) continue;
        // Taking the circle off the ghost keeps it from staying tied to that object's movement and
        // lifetime.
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
