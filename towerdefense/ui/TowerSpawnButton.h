#pragma once
// One button of the build sidebar: shows a tower's price and icon, is interactable (with the default energy
// colour) exactly while the level currency can afford the tower, raises buttonTapped on a click and draggedOff
// on every drag event whose pointer has left the button's rectangle.
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace Core::Economy {
class Currency;
}
namespace TowerDefense::Towers {
class Tower;
}

namespace TowerDefense::UI {

class TowerSpawnButton : public engine::Component, public engine::IDragHandler {
public:
    // Settings.
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Text> nameText;  // optional: the tower's name
    engine::Ref<engine::Image> towerIcon;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Image> energyIcon;
    engine::Color energyDefaultColor{1, 1, 1, 1};
    engine::Color energyInvalidColor{1, 0.3f, 0.3f, 1};

    engine::Event<Towers::Tower*> buttonTapped;
    engine::Event<Towers::Tower*> draggedOff;

    Towers::Tower* tower() const;

    void InitializeButton(Towers::Tower* towerData);
    void UpdateButton();
    void Click();

    void OnCreate() override;
    void OnDestroy() override;
    void OnDrag(engine::PointerEventData& event) override;

private:
    engine::Ref<Towers::Tower> m_Tower;
    Core::Economy::Currency* m_Currency = nullptr;
    engine::Ref<engine::RectTransform> m_RectTransform;
    bool m_ClickHooked = false;
};

}  // namespace TowerDefense::UI
