/*
 * Three components push level state into text labels. Each looks up the level manager when it
 * starts, reserves its line buffer before first use, and subscribes to an event whose handler
 * rereads the current value and writes it out. The wave bar is the exception: it is polled every
 * frame. On destruction each one checks that the level manager is still there before it
 * unsubscribes.
 */
#include "towerdefense/ui/StatusDisplays.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "towerdefense/level/LevelManager.h"

namespace TowerDefense::UI {

using Level::LevelManager;

namespace {
// Room kept in each readout's text (numbers and a slash).
constexpr std::size_t k_ReadoutRoom = 32;
}  // namespace

// ---- CurrencyUI ---------------------------------------------------------------------------------------------

void CurrencyUI::OnStart() {
    if (!LevelManager::instanceExists() || !LevelManager::instance()->currency()) {
        engine::Log::Error("[UI] No level manager to get currency from");
        return;
    }
    m_Currency = LevelManager::instance()->currency();
    m_Line.Reserve(k_ReadoutRoom, display.get());
    // Draws the starting balance now; otherwise the label would keep its old text until the first
    // currencyChanged.
    UpdateDisplay();
    m_Currency->currencyChanged.Subscribe(this, &CurrencyUI::UpdateDisplay);
}

void CurrencyUI::OnDestroy() {
    // m_Currency is a raw pointer obtained from the level manager, so it is not touched once that
    // manager is gone.
    if (m_Currency && LevelManager::instanceExists()) m_Currency->currencyChanged.Unsubscribe(this, &CurrencyUI::UpdateDisplay);
}

void CurrencyUI::UpdateDisplay() {
    if (display && m_Currency) m_Line.Show(display.get(), m_Currency->currentCurrency());
}

// ---- WaveUI -------------------------------------------------------------------------------------------------

void WaveUI::OnStart() {
    m_Line.Reserve(k_ReadoutRoom, display.get());
    m_Canvas = GetComponent<engine::Canvas>();
    if (m_Canvas) m_Canvas->SetEnabled(false);
    auto* level = LevelManager::instance();
    if (!level || !level->waveManager()) return;
    // The total is read once and kept, while the wave number is fetched again on every update.
    m_TotalWaves = level->waveManager()->totalWaves();
    level->waveManager()->waveChanged.Subscribe(this, &WaveUI::UpdateDisplay);
}

void WaveUI::OnDestroy() {
    if (auto* level = LevelManager::instance(); level && level->waveManager())
        level->waveManager()->waveChanged.Unsubscribe(this, &WaveUI::UpdateDisplay);
}

// Runs on waveChanged, so the first such event reveals the canvas that OnStart switched off. With
// wave number 2 and a total of 10 the line reads 2/10.
void WaveUI::UpdateDisplay() {
    if (m_Canvas) m_Canvas->SetEnabled(true);
    auto* level = LevelManager::instance();
    if (!display || !level || !level->waveManager()) return;
    m_Line.Show(display.get(), level->waveManager()->waveNumber(), '/', m_TotalWaves);
}

void WaveUI::OnUpdate() {
    auto* level = LevelManager::instance();
    if (waveFillImage && level && level->waveManager()) waveFillImage->fillAmount = level->waveManager()->waveProgress();
}

// ---- PlayerBaseHealth ---------------------------------------------------------------------------------------

void PlayerBaseHealth::OnStart() {
    m_Line.Reserve(k_ReadoutRoom, display.get());
    auto* level = LevelManager::instance();
    if (!level) return;
    // Every base, not only the first: the total must follow damage to any of them.
    for (const auto& base : level->homeBases)
        if (base) base->configuration.damaged.Subscribe(this, &PlayerBaseHealth::OnBaseDamaged);
    // Set only when a level was found, so OnDestroy does not try to remove handlers that were
    // never added.
    m_Subscribed = true;
    UpdateDisplay();
}

void PlayerBaseHealth::OnDestroy() {
    auto* level = LevelManager::instance();
    if (!m_Subscribed || !level) return;
    for (const auto& base : level->homeBases)
        if (base) base->configuration.damaged.Unsubscribe(this, &PlayerBaseHealth::OnBaseDamaged);
}

// The details of the change are ignored: the total is asked for afresh, so it cannot drift from
// the bases.
void PlayerBaseHealth::OnBaseDamaged(Core::Health::HealthChangeInfo) { UpdateDisplay(); }

void PlayerBaseHealth::UpdateDisplay() {
    auto* level = LevelManager::instance();
    if (display && level) m_Line.Show(display.get(), Core::Utilities::LabelLine::Number{level->GetAllHomeBasesHealth()});
}

BW_COMPONENT(CurrencyUI, "CurrencyUI") { t.Setting("display", &CurrencyUI::display); }

BW_COMPONENT(WaveUI, "WaveUI") {
    t.Setting("display", &WaveUI::display);
    t.Setting("waveFillImage", &WaveUI::waveFillImage);
}

BW_COMPONENT(PlayerBaseHealth, "PlayerBaseHealth") { t.Setting("display", &PlayerBaseHealth::display); }

}  // namespace TowerDefense::UI
