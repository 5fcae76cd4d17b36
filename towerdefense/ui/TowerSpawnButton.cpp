/*
 * Ties one tower template to a buy button. InitializeButton fills the labels, takes the level's
 * currency and subscribes UpdateButton to it, so each later currency change decides again whether
 * the button can be pressed. Clicks and drags only raise events carrying the tower; what follows
 * is up to the subscribers.
 */
#include "towerdefense/ui/TowerSpawnButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/towers/Tower.h"

namespace TowerDefense::UI {

Towers::Tower* TowerSpawnButton::tower() const { return m_Tower.get(); }

void TowerSpawnButton::OnCreate() { m_RectTransform = GetComponent<engine::RectTransform>(); }

void TowerSpawnButton::OnDestroy() {
    // m_Currency is a plain pointer obtained from the level manager, so it is followed only while
    // a manager still exists.
    if (m_Currency && Level::LevelManager::instanceExists())
        m_Currency->currencyChanged.Unsubscribe(this, &TowerSpawnButton::UpdateButton);
}

void TowerSpawnButton::InitializeButton(Towers::Tower* towerData) {
    m_Tower = towerData;
    if (nameText && towerData) nameText->text = towerData->towerName;
    // Missing level data costs only the price and the icon: the currency and the click are still
    // hooked up below.
    if (!towerData || towerData->levels.empty() || !towerData->levels.front()) {
        engine::Log::Warning("[Tower Spawn Button] No level data for tower");
    } else {
        const Towers::TowerLevel& first = *towerData->levels.front();
        if (buttonText) buttonText->text = std::to_string(first.cost());
        if (towerIcon && first.levelData) towerIcon->sprite = first.levelData->icon;
    }
    if (Level::LevelManager::instanceExists()) {
        m_Currency = Level::LevelManager::instance()->currency();
        if (m_Currency) m_Currency->currencyChanged.Subscribe(this, &TowerSpawnButton::UpdateButton);
    } else {
        engine::Log::Warning("[Tower Spawn Button] No level manager to get currency object");
    }
    // A second InitializeButton must not add a second listener, or one click would raise
    // buttonTapped twice. Click reads m_Tower when pressed, so the single listener serves
    // whichever tower was set last.
    if (buyButton && !m_ClickHooked) {
        // The listener lives on the button of this same object, so it never outlives this component.
        buyButton->onClick.AddListener([this] { Click(); });
        m_ClickHooked = true;
    }
    UpdateButton();
}

void TowerSpawnButton::UpdateButton() {
    if (!m_Currency || !m_Tower || !buyButton) return;
    const bool affordable = m_Currency->CanAfford(m_Tower->purchaseCost());
    // Writes only when affordability flips: at a price of 10, going from 14 to 12 changes nothing,
    // while going from 12 to 9 disables the button and recolours the icon.
    if (affordable && !buyButton->interactable) {
        buyButton->interactable = true;
        if (energyIcon) energyIcon->color = energyDefaultColor;
    } else if (!affordable && buyButton->interactable) {
        buyButton->interactable = false;
        if (energyIcon) energyIcon->color = energyInvalidColor;
    }
}

void TowerSpawnButton::Click() {
    if (m_Tower) buttonTapped.Raise(m_Tower.get());
}

void TowerSpawnButton::OnDrag(engine::PointerEventData& event) {
    if (!m_RectTransform || !m_Tower) return;
    if (!m_RectTransform->ContainsScreenPoint(event.position)) draggedOff.Raise(m_Tower.get());
}

BW_COMPONENT(TowerSpawnButton, "TowerSpawnButton") {
    t.Setting("buttonText", &TowerSpawnButton::buttonText);
    t.Setting("nameText", &TowerSpawnButton::nameText);
    t.Setting("towerIcon", &TowerSpawnButton::towerIcon);
    t.Setting("buyButton", &TowerSpawnButton::buyButton);
    t.Setting("energyIcon", &TowerSpawnButton::energyIcon);
    t.Setting("energyDefaultColor", &TowerSpawnButton::energyDefaultColor);
    t.Setting("energyInvalidColor", &TowerSpawnButton::energyInvalidColor);
}

}  // namespace TowerDefense::UI
