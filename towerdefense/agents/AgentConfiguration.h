#pragma once
// An enemy kind of a wave: its name, description and the agent template that is spawned.
// Loading checks the template: it must carry an Agent and a NavMeshAgent.
#include <string>

#include "platform/engine/Engine.h"

namespace TowerDefense::Agents {

class AgentConfiguration : public engine::DataAsset {
public:
    std::string agentName;
    std::string agentDescription;
    engine::Ref<engine::GameObject> agentPrefab;

    void OnAssetLoaded() override;
};

}  // namespace TowerDefense::Agents
