#pragma once
// The flat range circles around a selected tower or the ghost being placed: one circle per range provider of
// the tower's current level, coloured by the provider. Circles are made when the build interface starts (as many
// as the level's towers can need at once; more on demand) and reused, never destroyed. A ghost carries its
// circles as children (it moves); a placed tower, which never moves, gets them set round it in the world, so
// showing them adds nothing to the tower's own object.
#include <vector>

#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {
class Tower;
class TowerLibrary;
class TowerLevel;
}  // namespace TowerDefense::Towers

namespace TowerDefense::UI {

class RadiusVisualizerController : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::GameObject> radiusVisualizerPrefab;  // a flat circle with a renderer
    float radiusVisualizerHeight = 0.02f;
    engine::Vector3 localEuler;

    // Makes the circles the library's towers need at most (the most range providers of any of their levels).
    void Prepare(const Towers::TowerLibrary& library);
    // Circles around `ghost` when given, else around the tower itself.
    void SetupRadiusVisualizers(Towers::Tower* tower, engine::Transform* ghost = nullptr);
    void HideRadiusVisualizers();
    int shownCount() const;

    // The range providers of a level (its affectors that have a range).
    static int RangeProviderCount(Towers::TowerLevel& level);

private:
    // Circle `index`, made when missing (or destroyed with what it was shown on).
    engine::GameObject* Circle(std::size_t index);

    std::vector<engine::Ref<engine::GameObject>> m_RadiusVisualizers;
};

}  // namespace TowerDefense::UI
