#pragma once
// One enemy of a wave: which agent, how long after the previous spawn, and at which node.
#include "platform/engine/Engine.h"
#include "towerdefense/health/ValidatedRecordCodec.h"

namespace TowerDefense::Agents {
class AgentConfiguration;
class Node;
}  // namespace TowerDefense::Agents

namespace TowerDefense::Level {

struct SpawnInstruction {
    Agents::AgentConfiguration* agentConfiguration = nullptr;
    float delayToSpawn = 0;
    engine::Ref<Agents::Node> startingNode;

    // An instruction without an agent or a node is refused at load.
    static void AfterSettingsRead(SpawnInstruction& instruction);
};

}  // namespace TowerDefense::Level

template <>
struct engine::Codec<TowerDefense::Level::SpawnInstruction> : engine::ValidatedRecordCodec<TowerDefense::Level::SpawnInstruction> {};
