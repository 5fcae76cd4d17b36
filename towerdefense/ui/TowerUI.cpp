/*
 * Drives a tower panel from three sources: GameUI's events open and close it, the currency's event
 * refreshes the upgrade button, and every frame moves it to the tower's place on screen. Show sets
 * m_Tower and the currency subscription, Hide drops both. Hiding switches off the canvas, not the
 * object. Upgrade and sale are handed to GameUI without passing m_Tower along.
 */
#include "towerdefense/ui/TowerUI.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/ui/GameUI.h"
#include "towerdefense/ui/RadiusVisualizerController.h"
#include "towerdefense/ui/TowerInfoDisplay.h"

namespace TowerDefense::UI {

namespace {

// Room kept in the upgrade text: the longest a level's upgrade description runs to, with a margin.
constexpr std::size_t k_TowerPanelTextRoom = 128;

// Looked up afresh at each use instead of being kept; null when there is no level manager, which
// callers must check.
Core::Economy::Currency* TowerPanelCurrency() {
    auto* level = Level::LevelManager::instance();
    return level ? level->currency() : nullptr;
}

}  // namespace

Towers::Tower* TowerUI::shownTower() const { return m_Tower.get(); }

void TowerUI::OnCreate() {
    m_Canvas = GetComponent<engine::Canvas>();
    m_UpgradeDescription.Reserve(k_TowerPanelTextRoom, upgradeDescription.get());
}

void TowerUI::OnStart() {
    m_GameCamera = engine::Camera::main();
    if (m_Canvas) m_Canvas->SetEnabled(false);
    if (!GameUI::instanceExists()) return;
    // followSelection is read only here, so changing it after the start has no effect. The state
    // event is subscribed either way: game over closes a panel that ignores the selection too.
    if (followSelection) GameUI::instance()->selectionChanged.Subscribe(this, &TowerUI::OnUISelectionChanged);
    GameUI::instance()->stateChanged.Subscribe(this, &TowerUI::OnGameUIStateChanged);
}

void TowerUI::OnDestroy() {
    SubscribeCurrency(false);
    if (!GameUI::instanceExists()) return;
    GameUI::instance()->selectionChanged.Unsubscribe(this, &TowerUI::OnUISelectionChanged);
    GameUI::instance()->stateChanged.Unsubscribe(this, &TowerUI::OnGameUIStateChanged);
}

void TowerUI::OnDisable() { SubscribeCurrency(false); }

void TowerUI::SubscribeCurrency(bool subscribe) {
    Core::Economy::Currency* currency = TowerPanelCurrency();
    // The flag makes repeated calls harmless: showing a second tower while the panel is open does
    // not subscribe twice, and Hide followed by OnDisable and OnDestroy unsubscribes once.
    if (!currency || subscribe == m_CurrencySubscribed) return;
    if (subscribe) currency->currencyChanged.Subscribe(this, &TowerUI::OnCurrencyChanged);
    else currency->currencyChanged.Unsubscribe(this, &TowerUI::OnCurrencyChanged);
    m_CurrencySubscribed = subscribe;
}

bool TowerUI::isShown() const { return m_Canvas && m_Canvas->enabled() && m_Tower; }

void TowerUI::Show(Towers::Tower* towerToShow) {
    if (!towerToShow) return;
    m_Tower = towerToShow;
    // Needs m_Tower set, and comes before the canvas is enabled so that the panel does not appear
    // at the previous tower's place.
    AdjustPosition();
    if (m_Canvas) m_Canvas->SetEnabled(true);
    if (sellButton) sellButton->gameObject().SetActive(towerToShow->GetSellLevel() > 0);
    if (upgradeButton) {
        RefreshUpgradeButton();
        upgradeButton->gameObject().SetActive(!towerToShow->isAtMaxLevel());
        // Levels count from 0: with three levels, a tower at level 0 shows the text of levels[1].
        // At level 2, next is 3, which fails the size check, and the text is left as it was.
        const int next = towerToShow->currentLevel() + 1;
        if (upgradeDescription && next < static_cast<int>(towerToShow->levels.size()) &&
            towerToShow->levels[static_cast<std::size_t>(next)])
            m_UpgradeDescription.Show(upgradeDescription.get(), Core::Utilities::LabelLine::Upper{
                                                                    towerToShow->levels[static_cast<std::size_t>(next)]->upgradeDescription()});
    }
    SubscribeCurrency(true);
    if (towerInfoDisplay) towerInfoDisplay->Show(towerToShow);
    // A confirmation opened for the previous tower must not stay up for this one, so each Show
    // starts with all of them closed.
    for (const auto& confirmation : confirmationButtons)
        if (confirmation) confirmation->SetActive(false);
}

void TowerUI::Hide() {
    // With no tower set, the AdjustPosition call of each frame returns at once while the panel is
    // hidden.
    m_Tower = {};
    if (GameUI::instanceExists() && GameUI::instance()->radiusVisualizerController)
        GameUI::instance()->radiusVisualizerController->HideRadiusVisualizers();
    if (m_Canvas) m_Canvas->SetEnabled(false);
    SubscribeCurrency(false);
}

void TowerUI::RefreshUpgradeButton() {
    Core::Economy::Currency* currency = TowerPanelCurrency();
    if (!upgradeButton || !m_Tower) return;
    const int cost = m_Tower->GetCostForNextLevel();
    // A negative cost counts as no upgrade to buy and disables the button, as does a missing
    // currency; a cost of 0 still goes through CanAfford.
    upgradeButton->interactable = currency && cost >= 0 && currency->CanAfford(cost);
}

void TowerUI::AdjustPosition() {
    if (!m_Tower || !panelRectTransform) return;
    // Show may run before OnStart has found the camera; the current main camera then stands in.
    engine::Camera* camera = m_GameCamera ? m_GameCamera.get() : engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(m_Tower->position());
    // Kept whole on the screen: above the tower where it fits, else below it, so it never hides the tower.
    const engine::Rect rect = panelRectTransform->screenRect();
    const engine::Vector2 pivot = panelRectTransform->pivot;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float gap = -pivot.y * rect.height;  // the pivot's distance below the panel (a negative pivot: above it)
    // Screen y grows upward. With pivot.y -0.2, height 100 and a tower at y 500 on a screen 600
    // high, gap is 20 and bottom 520; the top would reach 620, so the panel goes below instead,
    // with bottom 500 - 20 - 100 = 380.
    float bottom = screen.y + gap;
    if (bottom + rect.height > h) bottom = screen.y - gap - rect.height;
    bottom = std::clamp(bottom, 0.0f, std::max(0.0f, h - rect.height));
    // Limits the pivot so that both side edges stay on screen: width 200, pivot.x 0.5 and a screen
    // of 800 allow 100 to 700. std::clamp needs its lower bound not above the upper one, hence the
    // std::max; a panel wider than the screen is held at the left edge. The vertical clamp above
    // guards its range the same way.
    const float x = std::clamp(screen.x, rect.width * pivot.x, std::max(rect.width * pivot.x, w - rect.width * (1 - pivot.x)));
    // Turns the bottom edge back into the pivot's height: in the example above, 380 - 0.2 * 100 =
    // 360.
    const float y = bottom + pivot.y * rect.height;
    panelRectTransform->SetScreenPosition({x, y});
}

void TowerUI::OnUpdate() { AdjustPosition(); }

void TowerUI::OnUISelectionChanged(Towers::Tower* newTower) {
    if (newTower) Show(newTower);
    else Hide();
}

void TowerUI::OnGameUIStateChanged(GameUIState, GameUIState newState) {
    if (newState == GameUIState::GameOver) Hide();
}

void TowerUI::OnCurrencyChanged() {
    if (m_Tower && upgradeButton) RefreshUpgradeButton();
}

void TowerUI::UpgradeButtonClick() {
    if (GameUI::instanceExists()) GameUI::instance()->UpgradeSelectedTower();
}

void TowerUI::SellButtonClick() {
    if (GameUI::instanceExists()) GameUI::instance()->SellSelectedTower();
}

void TowerUI::ShowConfirmation(int index) {
    // An index that matches no entry, such as -1, hides them all. Empty entries are skipped but
    // still take up an index.
    for (std::size_t i = 0; i < confirmationButtons.size(); ++i)
        if (confirmationButtons[i]) confirmationButtons[i]->SetActive(static_cast<int>(i) == index);
}

BW_COMPONENT(TowerUI, "TowerUI") {
    t.Setting("towerName", &TowerUI::towerName);
    t.Setting("description", &TowerUI::description);
    t.Setting("upgradeDescription", &TowerUI::upgradeDescription);
    t.Setting("sellButton", &TowerUI::sellButton);
    t.Setting("upgradeButton", &TowerUI::upgradeButton);
    t.Setting("towerInfoDisplay", &TowerUI::towerInfoDisplay);
    t.Setting("panelRectTransform", &TowerUI::panelRectTransform);
    t.Setting("confirmationButtons", &TowerUI::confirmationButtons);
    t.Setting("followSelection", &TowerUI::followSelection);
    t.Property("isShown", &TowerUI::isShown);
    t.Method("UpgradeButtonClick", &TowerUI::UpgradeButtonClick);
    t.Method("SellButtonClick", &TowerUI::SellButtonClick);
    t.Method("ShowConfirmation", &TowerUI::ShowConfirmation);
    t.Method("Hide", &TowerUI::Hide);
}

}  // namespace TowerDefense::UI
