#pragma once
// One wave of enemies: spawns its instructions one after another on its own repeating timer and raises
// waveCompleted after the last. TimedWave completes when its wave timer fires instead; instructions still
// waiting then keep spawning on this wave's timer while the next wave runs.
#include <memory>
#include <vector>

#include "core/utilities/TimedBehaviour.h"
#include "towerdefense/level/SpawnInstruction.h"

namespace TowerDefense::Level {

class Wave : public Core::Utilities::TimedBehaviour {
public:
    std::vector<SpawnInstruction> spawnInstructions;

    engine::Event<> waveCompleted;

    virtual float progress() const;
    virtual void Init();
    void OnCreate() override;

protected:
    virtual void SpawnCurrent();
    virtual void SpawnAgent(Agents::AgentConfiguration* configuration, Agents::Node* node);
    void Spawn();
    // Moves to the next instruction; false when there is none.
    bool TrySetupNextSpawn();
    void SafelyBroadcastWaveCompletedEvent() {
        if (waveCompleted.HasSubscribers()) waveCompleted.Raise();
    }

    int m_CurrentIndex = 0;
    std::shared_ptr<Core::Utilities::RepeatingTimer> m_SpawnTimer;
};

class TimedWave : public Wave {
public:
    float timeToNextWave = 10;

    float progress() const override;
    void Init() override;
    void OnCreate() override;

protected:
    void SpawnCurrent() override;

    std::shared_ptr<Core::Utilities::Timer> m_WaveTimer;
};

}  // namespace TowerDefense::Level
