#pragma once
// An agent that pushes straight through whatever blocks its path, off the navigation mesh, and rejoins the
// mesh once it stands on it again.
#include "towerdefense/agents/Agent.h"

namespace TowerDefense::Agents {

class FlyingAgent : public Agent {
public:
    float waitTime() const { return m_WaitTime; }

protected:
    void PathUpdate() override;
    void OnPartialPathUpdate() override;
    void PushThrough();
    bool IsAtPartialPathEnd() const;

    float m_WaitTime = 0.5f;
    float m_CurrentWaitTime = 0;
};

}  // namespace TowerDefense::Agents
