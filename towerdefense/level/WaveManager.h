#pragma once
// Runs a level's waves in order and raises spawningCompleted once after the last wave completes.
#include <vector>

#include "platform/engine/Engine.h"
#include "towerdefense/level/Wave.h"

namespace TowerDefense::Level {

class WaveManager : public engine::Component {
public:
    std::vector<engine::Ref<Wave>> waves;
    bool startWavesOnAwake = false;

    engine::Event<> waveChanged;
    engine::Event<> spawningCompleted;

    int waveNumber() const { return m_CurrentIndex + 1; }
    int totalWaves() const { return static_cast<int>(waves.size()); }
    float waveProgress() const;

    virtual void StartWaves();
    // A wave after the running one exists (the waves have started and the last has not).
    bool hasNextWave() const { return m_Started && m_CurrentIndex + 1 < totalWaves(); }
    // Starts the next wave now (players calling a wave early); the running wave keeps spawning what it has
    // left. Nothing without a next wave.
    void StartNextWaveEarly();
    void OnCreate() override;

protected:
    virtual void NextWave();
    virtual void InitCurrentWave();
    virtual void SafelyCallSpawningCompleted() {
        if (spawningCompleted.HasSubscribers()) spawningCompleted.Raise();
    }

    int m_CurrentIndex = 0;
    bool m_Started = false;
};

}  // namespace TowerDefense::Level
