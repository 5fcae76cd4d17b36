#pragma once
// The tower panel: shown next to the selected tower while one is selected (hidden on deselection and at game
// over), with its stats, the upgrade button (interactable while the upgrade is affordable, gone at the top
// level) and the sell button (shown while the tower is worth something). Each of the two asks first: the
// button reveals its confirmation (ShowConfirmation), whose press upgrades or sells.
//
// The build panel uses one too, showing the tower being placed: with `followSelection` off it ignores the
// selection and, without a panelRectTransform, stays where the layout put it.
#include <vector>

#include "core/utilities/LabelLine.h"
#include "platform/engine/Engine.h"
#include "towerdefense/ui/GameUIState.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine
namespace TowerDefense::Towers {
class Tower;
}

namespace TowerDefense::UI {

class TowerInfoDisplay;


class TowerUI : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::Text> towerName;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> upgradeDescription;
    engine::Ref<engine::Button> sellButton;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<TowerInfoDisplay> towerInfoDisplay;
    engine::Ref<engine::RectTransform> panelRectTransform;
    std::vector<engine::Ref<engine::GameObject>> confirmationButtons;
    bool followSelection = true;

    Towers::Tower* shownTower() const;
    bool isShown() const;

    virtual void Show(Towers::Tower* towerToShow);
    virtual void Hide();
    void AdjustPosition();
    void OnUISelectionChanged(Towers::Tower* newTower);
    void OnGameUIStateChanged(GameUIState oldState, GameUIState newState);
    void OnCurrencyChanged();
    void UpgradeButtonClick();
    void SellButtonClick();
    // Shows confirmation object `index` and hides the others (the first step of upgrade and sale).
    void ShowConfirmation(int index);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshUpgradeButton();
    void SubscribeCurrency(bool subscribe);

    engine::Ref<engine::Camera> m_GameCamera;
    engine::Ref<Towers::Tower> m_Tower;
    engine::Ref<engine::Canvas> m_Canvas;
    Core::Utilities::LabelLine m_UpgradeDescription;  // kept from show to show: showing allocates nothing
    bool m_CurrencySubscribed = false;
};

}  // namespace TowerDefense::UI
