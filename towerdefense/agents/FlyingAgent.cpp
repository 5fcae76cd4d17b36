/*
 * Moves the agent by navigation until a blocked path runs out, then by writing its position
 * directly towards m_Destination. While it pushes, the navigation agent is off, and m_WaitTime
 * sets how long it goes between checks for mesh underneath. When mesh is found, navigation is
 * switched on and restarted.
 */
#include "towerdefense/agents/FlyingAgent.h"

namespace TowerDefense::Agents {

void FlyingAgent::PathUpdate() {
    switch (m_State) {
        case State::PushingThrough: PushThrough(); break;
        case State::OnPartialPath: OnPartialPathUpdate(); break;
        case State::OnCompletePath: OnCompletePathUpdate(); break;
        default: break;
    }
}

bool FlyingAgent::IsAtPartialPathEnd() const {
    const engine::NavMeshAgent* nav = m_NavMeshAgent.get();
    if (!nav || nav->pathPending()) return false;
    // Having no path counts as having arrived. The floor of 0.1 matters when stoppingDistance is
    // 0, where the remaining distance might not come down to exactly zero.
    return !nav->hasPath() || nav->remainingDistance() <= std::max(nav->stoppingDistance, 0.1f);
}

void FlyingAgent::OnPartialPathUpdate() {
    if (!isPathBlocked()) {
        m_State = State::OnCompletePath;
        return;
    }
    if (!IsAtPartialPathEnd()) return;
    m_NavMeshAgent->SetEnabled(false);
    m_CurrentWaitTime = m_WaitTime;
    m_State = State::PushingThrough;
}

void FlyingAgent::PushThrough() {
    const float dt = engine::Time::deltaTime();
    m_CurrentWaitTime -= dt;
    engine::Vector3 target = m_Destination;
    // The target takes the agent's own height, so the push stays level.
    target.y = transform().position().y;
    // Within 0.001 of the target (1e-6 squared) the heading is kept, as there is hardly a
    // direction left to face.
    if ((target - transform().position()).sqrMagnitude() > 1e-6f) transform().LookAt(target);
    const float speed = m_NavMeshAgent ? m_NavMeshAgent->speed : 0;
    transform().SetPosition(transform().position() + transform().forward() * (speed * dt));
    if (m_CurrentWaitTime > 0) return;
    // Back on the mesh (out of the blocked stretch): navigate again; otherwise push for another while.
    engine::NavMeshHit hit;
    // The horizontal offset must also be below 0.3: offsets of 0.2 in x and 0.2 in z give 0.08,
    // under 0.09, and pass.
    const bool onMesh = engine::NavMesh::SamplePosition(transform().position(), 0.3f, hit, navMeshMask()) &&
                        engine::Vector2{hit.position.x - transform().position().x, hit.position.z - transform().position().z}
                                .sqrMagnitude() < 0.3f * 0.3f;
    if (!onMesh) {
        m_CurrentWaitTime = m_WaitTime;
        return;
    }
    m_NavMeshAgent->SetEnabled(true);
    NavigateTo(m_Destination);
    m_State = isPathBlocked() ? State::OnPartialPath : State::OnCompletePath;
}

BW_COMPONENT(FlyingAgent, "FlyingAgent") { t.Base<Agent>(); }

}  // namespace TowerDefense::Agents
