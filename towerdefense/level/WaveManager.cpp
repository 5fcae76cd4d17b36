/*
 * Walks through the waves by index: OnCreate listens to each wave, StartWaves initialises the
 * current one, and its completion leads through NextWave to the next Init or, after the last, to
 * spawningCompleted.
 */
#include "towerdefense/level/WaveManager.h"

#include "core/collections/IListExtensions.h"

namespace TowerDefense::Level {

float WaveManager::waveProgress() const {
    if (m_CurrentIndex < 0 || m_CurrentIndex >= static_cast<int>(waves.size())) return 0;
    const engine::Ref<Wave>& wave = waves[static_cast<std::size_t>(m_CurrentIndex)];
    return wave ? wave->progress() : 0;
}

void WaveManager::OnCreate() {
    // The captured i tells which wave completed, since the event carries no argument; empty slots
    // are skipped without shifting the numbers.
    for (std::size_t i = 0; i < waves.size(); ++i)
        if (Wave* wave = waves[i].get())
            m_Listening.emplace_back(waves[i], wave->waveCompleted.Subscribe([this, i] { OnWaveCompleted(i); }));
    // Comes after the subscriptions, because an empty wave completes inside its Init.
    if (startWavesOnAwake) StartWaves();
}

void WaveManager::OnDestroy() {
    for (auto& [wave, subscription] : m_Listening)
        if (wave) wave->waveCompleted.Unsubscribe(subscription);
    m_Listening.clear();
}

void WaveManager::OnWaveCompleted(std::size_t index) {
    if (m_Started && !m_SpawningCompleted && static_cast<int>(index) == m_CurrentIndex) NextWave();
}

void WaveManager::StartWaves() {
    if (waves.empty()) {
        engine::Log::Warning("[LEVEL] No Waves on wave manager. Calling spawningCompleted");
        SafelyCallSpawningCompleted();
        return;
    }
    InitCurrentWave();
}

void WaveManager::StartNextWaveEarly() {
    // Checked first, so a call during the last wave cannot report spawning as completed.
    if (hasNextWave()) NextWave();
}

void WaveManager::InitCurrentWave() {
    // Set before Init, because OnWaveCompleted ignores completions until then and an empty wave
    // completes inside Init.
    m_Started = true;
    const engine::Ref<Wave>& wave = waves[static_cast<std::size_t>(m_CurrentIndex)];
    if (!wave) throw engine::MissingReferenceError(engine::Str("WaveManager: wave ", m_CurrentIndex, " is empty"));
    wave->Init();
    waveChanged.Raise();
}

void WaveManager::NextWave() {
    if (Core::Utilities::IListExtensions::Next(waves, m_CurrentIndex, false)) {
        InitCurrentWave();
    } else {
        // Set before the call, so a wave completion raised by a listener cannot report the end
        // twice.
        m_SpawningCompleted = true;
        SafelyCallSpawningCompleted();
    }
}

BW_COMPONENT(WaveManager, "WaveManager") {
    t.Setting("waves", &WaveManager::waves);
    t.Setting("startWavesOnAwake", &WaveManager::startWavesOnAwake);
    t.Property("waveNumber", &WaveManager::waveNumber);
    t.Property("totalWaves", &WaveManager::totalWaves);
    t.Property("waveProgress", &WaveManager::waveProgress);
    t.Method("StartWaves", &WaveManager::StartWaves);
    t.Method("StartNextWaveEarly", &WaveManager::StartNextWaveEarly);
}

}  // namespace TowerDefense::Level
