#pragma once
// One enemy of a wave: which agent, how long after the previous spawn, and at which node.
#include "platform/engine/Engine.h"

namespace TowerDefense::Agents {
class AgentConfiguration;
class Node;
}  // namespace TowerDefense::Agents

namespace TowerDefense::Level {

struct SpawnInstruction {
    Agents::AgentConfiguration* agentConfiguration = nullptr;
    float delayToSpawn = 0;
    engine::Ref<Agents::Node> startingNode;
};

}  // namespace TowerDefense::Level

namespace engine {
// A spawn instruction without an agent or a node is a load error.
template <>
struct Codec<TowerDefense::Level::SpawnInstruction> {
    static void Read(TowerDefense::Level::SpawnInstruction& v, const Json& j, ReadContext& ctx);
    static Json Write(const TowerDefense::Level::SpawnInstruction& v, WriteContext& ctx);
};
}  // namespace engine
