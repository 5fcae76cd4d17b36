/*
 * Spawns a list of enemies by timer: Init starts the spawn timer with the first delay, and each
 * firing runs SpawnCurrent, which spawns the current instruction and moves to the next with its
 * own delay. Wave reports completion when no instruction is left. TimedWave reuses the same
 * spawning but leaves completion and progress to a second timer.
 */
#include "towerdefense/level/Wave.h"

#include "core/collections/IListExtensions.h"
#include "core/pools/Poolable.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/AgentConfiguration.h"
#include "towerdefense/agents/Node.h"

namespace TowerDefense::Level {

// With 4 instructions, index 3 gives 0.75; 1 is reached only when SpawnCurrent sets the index to
// 4.
float Wave::progress() const {
    if (spawnInstructions.empty()) return 0;
    return static_cast<float>(m_CurrentIndex) / static_cast<float>(spawnInstructions.size());
}

void Wave::OnCreate() {
    // The timers are made with the wave, so starting it mid-battle allocates nothing.
    // (A wave started before its own creation hook, by a manager created first, has them already.)
    if (!m_SpawnTimer) m_SpawnTimer = std::make_shared<Core::Utilities::RepeatingTimer>(0, [this] { SpawnCurrent(); });
    ReserveTimers(2);  // the spawn timer and a timed wave's own
    // The alignments of the enemies it spawns answer their first question without loading anything mid-battle.
    for (const SpawnInstruction& instruction : spawnInstructions) {
        const Agents::AgentConfiguration* configuration = instruction.agentConfiguration;
        const engine::GameObject* prefab = configuration ? configuration->agentPrefab.get() : nullptr;
        const auto* agent = prefab ? prefab->GetComponent<Agents::Agent>() : nullptr;
        if (const Core::Health::IAlignmentProvider* alignment = agent ? agent->configuration.alignmentProvider() : nullptr)
            alignment->Prepare();
    }
}

void Wave::Init() {
    if (spawnInstructions.empty()) {
        engine::Log::Warning("[LEVEL] Empty Wave");
        SafelyBroadcastWaveCompletedEvent();
        return;
    }
    // The call is virtual, so a TimedWave started before its creation hook gets both of its timers
    // here.
    if (!m_SpawnTimer) OnCreate();
    m_SpawnTimer->SetTime(spawnInstructions[0].delayToSpawn);
    m_SpawnTimer->Reset();
    StartTimer(m_SpawnTimer);
}

void Wave::SpawnCurrent() {
    Spawn();
    if (!TrySetupNextSpawn()) {
        SafelyBroadcastWaveCompletedEvent();
        // One past the end also makes any further Spawn do nothing.
        m_CurrentIndex = static_cast<int>(spawnInstructions.size());
        StopTimer(m_SpawnTimer);
    }
}

void Wave::Spawn() {
    if (m_CurrentIndex < 0 || m_CurrentIndex >= static_cast<int>(spawnInstructions.size())) return;
    const SpawnInstruction& instruction = spawnInstructions[static_cast<std::size_t>(m_CurrentIndex)];
    SpawnAgent(instruction.agentConfiguration, instruction.startingNode.get());
}

bool Wave::TrySetupNextSpawn() {
    const bool hasNext = Core::Utilities::IListExtensions::Next(spawnInstructions, m_CurrentIndex, false);
    if (hasNext) {
        const float delay = spawnInstructions[static_cast<std::size_t>(m_CurrentIndex)].delayToSpawn;
        // A delay of zero or less spawns at once by recursion. With delays 1, 0, 0 one firing
        // spawns all three; only the innermost call finds no next and completes the wave, as the
        // outer ones return the true kept in hasNext.
        if (delay <= 0) SpawnCurrent();
        else if (m_SpawnTimer) m_SpawnTimer->SetTime(delay);
    }
    return hasNext;
}

void Wave::SpawnAgent(Agents::AgentConfiguration* configuration, Agents::Node* node) {
    if (!configuration || !node || !configuration->agentPrefab) return;
    const engine::Vector3 point = node->GetRandomPointInNodeArea();
    engine::GameObject* instance = Core::Utilities::Poolable::TryGetPoolable(*configuration->agentPrefab);
    if (!instance) return;
    auto* agent = instance->GetComponent<Agents::Agent>();
    if (!agent) return;
    // Placed before Initialize and SetNode, so both find the agent at its spawn point.
    agent->transform().SetPosition(point);
    agent->Initialize();
    agent->SetNode(node);
    agent->transform().SetRotation(node->transform().rotation());
}

float TimedWave::progress() const { return m_WaveTimer ? m_WaveTimer->normalizedProgress() : 0; }

void TimedWave::OnCreate() {
    Wave::OnCreate();
    if (!m_WaveTimer) m_WaveTimer = std::make_shared<Core::Utilities::Timer>(0, [this] { SafelyBroadcastWaveCompletedEvent(); });
}

void TimedWave::Init() {
    Wave::Init();
    // Wave::Init has already reported an empty wave complete; starting the wave timer would report
    // it a second time.
    if (spawnInstructions.empty()) return;
    if (!m_WaveTimer) OnCreate();
    m_WaveTimer->SetTime(timeToNextWave);
    m_WaveTimer->Reset();
    StartTimer(m_WaveTimer);
}

void TimedWave::SpawnCurrent() {
    Spawn();
    // The wave timer reports completion, so only spawning ends here. The index is not set past the
    // end as in Wave, so stopping the timer is what prevents another spawn.
    if (!TrySetupNextSpawn()) StopTimer(m_SpawnTimer);
}

BW_COMPONENT(Wave, "Wave") {
    t.Setting("spawnInstructions", &Wave::spawnInstructions);
    t.Property("progress", &Wave::progress);
    t.Method("Init", &Wave::Init);
}
BW_COMPONENT(TimedWave, "TimedWave") {
    t.Base<Wave>();
    t.Setting("timeToNextWave", &TimedWave::timeToNextWave);
}

}  // namespace TowerDefense::Level
