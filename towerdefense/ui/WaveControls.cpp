/*
 * Three separate components for game speed and waves: one steps through a list of speeds and
 * passes the choice to GameUI, one turns the coming wave's spawn list into text, one moves the
 * level on to its next wave. They share no state. The two wave components poll LevelManager every
 * frame instead of subscribing to it, and touch their widgets only when the result differs.
 */
#include "towerdefense/ui/WaveControls.h"

#include <map>

#include "core/utilities/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "towerdefense/agents/AgentConfiguration.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/ui/GameUI.h"

namespace TowerDefense::UI {

using Level::LevelManager;
using Level::LevelState;

// ---- GameSpeedControl ---------------------------------------------------------------------------------------

float GameSpeedControl::currentSpeed() const {
    if (speeds.empty()) return 1;
    // The modulo keeps the index in range even if the list was shortened after the index was set:
    // index 2 with two speeds left reads speeds[0].
    return speeds[static_cast<std::size_t>(m_Index) % speeds.size()];
}

void GameSpeedControl::OnStart() {
    // Applying the first speed at the start makes GameUI and the label agree before any press.
    m_Index = 0;
    Apply();
}

void GameSpeedControl::NextSpeed() {
    if (speeds.empty()) return;
    m_Index = (m_Index + 1) % static_cast<int>(speeds.size());
    Apply();
}

void GameSpeedControl::Apply() {
    const float speed = currentSpeed();
    if (GameUI::instanceExists()) GameUI::instance()->SetGameSpeed(speed);
    if (label) m_Label.Show(label.get(), Core::Utilities::LabelLine::Number{speed}, 'x');
}

// ---- NextWavePreview ----------------------------------------------------------------------------------------

int NextWavePreview::NextWaveIndex() const {
    // Once waves run, waveNumber() serves directly as the zero-based index of the following wave:
    // at 1, the next is waves[1], the second in the list.
    auto* level = LevelManager::instance();
    if (!level || !level->waveManager()) return -1;
    // Before the first wave starts, the next one is the first.
    return level->levelState() == LevelState::Intro || level->levelState() == LevelState::Building
               ? 0
               : level->waveManager()->waveNumber();
}

std::string NextWavePreview::NextWaveText() const { return WaveText(NextWaveIndex()); }

std::string NextWavePreview::WaveText(int next) const {
    auto* level = LevelManager::instance();
    // Empty text means there is no such wave; OnUpdate relies on this to put lastWaveText in its
    // place.
    if (next < 0 || !level || !level->waveManager()) return {};
    const Level::WaveManager& waves = *level->waveManager();
    if (next >= waves.totalWaves() || !waves.waves[static_cast<std::size_t>(next)]) return {};
    // A vector searched in order, not a map, keeps the kinds in order of first appearance.
    // Counting goes by name: two configurations with the same agentName share one entry, and
    // spawns without a configuration are counted together under "?".
    std::vector<std::pair<std::string, int>> counts;
    for (const Level::SpawnInstruction& spawn : waves.waves[static_cast<std::size_t>(next)]->spawnInstructions) {
        const std::string name = spawn.agentConfiguration ? spawn.agentConfiguration->agentName : "?";
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
        if (found == counts.end()) counts.emplace_back(name, 1);
        else ++found->second;
    }
    std::string text;
    for (const auto& [name, count] : counts) {
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + " " + name;
    }
    return text;
}

void NextWavePreview::OnUpdate() {
    if (!display) return;
    auto* level = LevelManager::instance();
    // The text changes only with the wave or the level's state: rebuilt then, not every frame.
    const int key = level && level->waveManager() ? level->waveManager()->waveNumber() * 8 + static_cast<int>(level->levelState()) : -1;
    if (key == m_ShownFor) return;
    m_ShownFor = key;
    if (!level || level->isGameOver()) {
        display->text.clear();
        return;
    }
    // Filled once, on the first update that finds a wave manager; waves or formats changed
    // afterwards do not reach the stored texts.
    if (m_Shown.empty() && level->waveManager()) {
        const int count = level->waveManager()->totalWaves();
        std::size_t longest = lastWaveText.size();
        // Runs one past the last wave on purpose: with three waves, WaveText(3) is empty, so entry
        // 3 holds lastWaveText for the time when the third wave is running.
        for (int i = 0; i <= count; ++i) {
            const std::string next = WaveText(i);
            m_Shown.push_back(next.empty() ? lastWaveText : Core::Utilities::FormatText(nextFormat, {next}));
            longest = std::max(longest, m_Shown.back().size());
        }
        // Room for the longest text up front, so that copying in a later one need not grow the
        // string.
        display->text.reserve(longest);
    }
    const int next = NextWaveIndex();
    if (next >= 0 && next < static_cast<int>(m_Shown.size())) display->text = m_Shown[static_cast<std::size_t>(next)];
    else display->text = lastWaveText;
}

// ---- WaveStartButton ----------------------------------------------------------------------------------------

void WaveStartButton::Press() {
    auto* level = LevelManager::instance();
    if (!level) return;
    // Checks the level's state itself instead of relying on the button being visible; in any state
    // but these two a press does nothing.
    if (level->levelState() == LevelState::Building) {
        level->BuildingCompleted();
    } else if (level->levelState() == LevelState::SpawningEnemies && level->waveManager() &&
               level->waveManager()->hasNextWave()) {
        level->waveManager()->StartNextWaveEarly();
    }
}

void WaveStartButton::OnUpdate() {
    if (!button) return;
    auto* level = LevelManager::instance();
    const bool building = level && level->levelState() == LevelState::Building;
    const bool early = level && level->levelState() == LevelState::SpawningEnemies && level->waveManager() &&
                       level->waveManager()->hasNextWave();
    if (button->gameObject().activeSelf() != (building || early)) button->gameObject().SetActive(building || early);
    if (label) {
        // The text is nextText whenever the level is not building, even while the button is
        // hidden.
        const std::string& wanted = building ? startText : nextText;
        if (label->text != wanted) label->text = wanted;
    }
}

BW_COMPONENT(GameSpeedControl, "GameSpeedControl") {
    t.Setting("speeds", &GameSpeedControl::speeds);
    t.Setting("label", &GameSpeedControl::label);
    t.Property("currentSpeed", &GameSpeedControl::currentSpeed);
    t.Method("NextSpeed", &GameSpeedControl::NextSpeed);
}

BW_COMPONENT(NextWavePreview, "NextWavePreview") {
    t.Setting("display", &NextWavePreview::display);
    t.Setting("nextFormat", &NextWavePreview::nextFormat);
    t.Setting("lastWaveText", &NextWavePreview::lastWaveText);
}

BW_COMPONENT(WaveStartButton, "WaveStartButton") {
    t.Setting("button", &WaveStartButton::button);
    t.Setting("label", &WaveStartButton::label);
    t.Setting("startText", &WaveStartButton::startText);
    t.Setting("nextText", &WaveStartButton::nextText);
    t.Method("Press", &WaveStartButton::Press);
}

}  // namespace TowerDefense::UI
