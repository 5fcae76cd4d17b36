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
    void OnCreate() override;

protected:
    virtual void NextWave();
    virtual void InitCurrentWave();
    virtual void SafelyCallSpawningCompleted() {
        if (spawningCompleted.HasSubscribers()) spawningCompleted.Raise();
    }

    int m_CurrentIndex = 0;
};

}  // namespace TowerDefense::Level
