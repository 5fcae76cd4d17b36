#pragma once
// Runs a level's waves in order and raises spawningCompleted once after the last wave completes.
// It listens to every wave's waveCompleted from its creation and acts on the running wave's only (a wave called
// early completes later and is ignored), so starting a wave subscribes nothing mid-battle.
#include <cstddef>
#include <utility>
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
    void OnDestroy() override;

protected:
    virtual void NextWave();
    virtual void InitCurrentWave();
    virtual void SafelyCallSpawningCompleted() {
        if (spawningCompleted.HasSubscribers()) spawningCompleted.Raise();
    }

    int m_CurrentIndex = 0;
    bool m_Started = false;

private:
    void OnWaveCompleted(std::size_t index);

    bool m_SpawningCompleted = false;  // after the last wave completed, nothing moves the waves on

    std::vector<std::pair<engine::Ref<Wave>, engine::Event<>::Subscription>> m_Listening;
};

}  // namespace TowerDefense::Level
