/*
 * Registers the settings of a spawn instruction and checks them after reading.
 */
#include "towerdefense/level/SpawnInstruction.h"

#include "towerdefense/agents/AgentConfiguration.h"
#include "towerdefense/agents/Node.h"

namespace TowerDefense::Level {

// Wave::SpawnAgent quietly spawns nothing without an agent or node, so the gap is reported here
// instead. The delay is not checked: zero or less makes a later instruction spawn together with
// the one before it.
void SpawnInstruction::AfterSettingsRead(SpawnInstruction& v) {
    if (!v.startingNode) throw engine::SettingError("startingNode: a spawn instruction needs a node to spawn at");
    if (!v.agentConfiguration) throw engine::SettingError("agentConfiguration: a spawn instruction needs an agent to spawn");
}

BW_RECORD(SpawnInstruction, "SpawnInstruction") {
    t.Setting("agentConfiguration", &SpawnInstruction::agentConfiguration);
    t.Setting("delayToSpawn", &SpawnInstruction::delayToSpawn);
    t.Setting("startingNode", &SpawnInstruction::startingNode);
}

}  // namespace TowerDefense::Level
