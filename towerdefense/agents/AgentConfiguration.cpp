/*
 * Checks an enemy kind when it is loaded, so that a missing or unsuitable template is reported
 * there by name and not at the first spawn.
 */
#include "towerdefense/agents/AgentConfiguration.h"

#include "platform/navigation/NavMeshAgent.h"
#include "towerdefense/agents/Agent.h"

namespace TowerDefense::Agents {

void AgentConfiguration::OnAssetLoaded() {
    // Must stay first, as the checks below dereference the template and put its name in their
    // messages.
    if (!agentPrefab) throw engine::SettingError("setting 'agentPrefab': an agent configuration needs an agent template");
    if (!agentPrefab->GetComponent<Agent>())
        throw engine::SettingError("setting 'agentPrefab': template '" + agentPrefab->name() + "' has no Agent component");
    if (!agentPrefab->GetComponent<engine::NavMeshAgent>())
        throw engine::SettingError("setting 'agentPrefab': template '" + agentPrefab->name() +
                                   "' has no NavMeshAgent component");
}

BW_ASSET(AgentConfiguration, "AgentConfiguration") {
    t.Setting("agentName", &AgentConfiguration::agentName);
    t.Setting("agentDescription", &AgentConfiguration::agentDescription);
    t.Setting("agentPrefab", &AgentConfiguration::agentPrefab);
}

}  // namespace TowerDefense::Agents
