#pragma once
// The build sidebar: one TowerSpawnButton per tower of the level's library, in library order; a tap on one
// starts placing its tower (swapping the ghost when one is being placed), dragging off one starts placing by
// drag; the start-waves button ends the building phase.
#include <vector>

#include "platform/engine/Engine.h"

namespace TowerDefense::Towers {
class Tower;
}

namespace TowerDefense::UI {

class TowerSpawnButton;

class BuildSidebar : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::GameObject> towerSpawnButton;  // template of one button

    const std::vector<engine::Ref<TowerSpawnButton>>& buttons() const { return m_Buttons; }
    int buttonCount() const { return static_cast<int>(m_Buttons.size()); }

    void OnButtonTapped(Towers::Tower* tower);
    void OnButtonDraggedOff(Towers::Tower* tower);
    void StartWaveButtonPressed();
    void AddCurrency(int amount);

    void OnStart() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<TowerSpawnButton>> m_Buttons;
};

}  // namespace TowerDefense::UI
