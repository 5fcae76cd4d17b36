#include "towerdefense/level/SpawnInstruction.h"

#include "towerdefense/agents/AgentConfiguration.h"
#include "towerdefense/agents/Node.h"

namespace TowerDefense::Level {

BW_RECORD(SpawnInstruction, "SpawnInstruction") {
    t.Setting("agentConfiguration", &SpawnInstruction::agentConfiguration);
    t.Setting("delayToSpawn", &SpawnInstruction::delayToSpawn);
    t.Setting("startingNode", &SpawnInstruction::startingNode);
}

}  // namespace TowerDefense::Level

namespace engine {

void Codec<TowerDefense::Level::SpawnInstruction>::Read(TowerDefense::Level::SpawnInstruction& v, const Json& j,
                                                        ReadContext& ctx) {
    detail::ReadRecord(*Registry::Find(typeid(TowerDefense::Level::SpawnInstruction)), &v, j, ctx);
    if (!v.startingNode) throw SettingError("startingNode: a spawn instruction needs a node to spawn at");
    if (!v.agentConfiguration) throw SettingError("agentConfiguration: a spawn instruction needs an agent to spawn");
}

Json Codec<TowerDefense::Level::SpawnInstruction>::Write(const TowerDefense::Level::SpawnInstruction& v,
                                                         WriteContext& ctx) {
    return detail::WriteRecord(*Registry::Find(typeid(TowerDefense::Level::SpawnInstruction)), &v, ctx);
}

}  // namespace engine
