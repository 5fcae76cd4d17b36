/*
 * Moves an enemy from node to node and keeps its walking state in step with its navigation agent.
 * Initialize starts a life and counts the enemy in; MoveToNode picks a point in the current node
 * and remembers it; GetNextNode moves on, or ends the walk at the last node. OnUpdate runs
 * PathUpdate first, then restarts an agent that has lost its path, using the remembered point.
 * Remove counts the enemy off and pools it.
 */
#include "towerdefense/agents/Agent.h"

#include "core/pools/Poolable.h"
#include "towerdefense/agents/Node.h"
#include "towerdefense/level/LevelManager.h"

namespace TowerDefense::Agents {

Node* Agent::currentNode() const { return m_CurrentNode.get(); }

engine::Vector3 Agent::velocity() const { return m_NavMeshAgent ? m_NavMeshAgent->velocity() : engine::Vector3{}; }

int Agent::navMeshMask() const { return m_NavMeshAgent ? m_NavMeshAgent->areaMask : engine::NavMesh::AllAreas; }

// Only a partial path counts as blocked, one that ends short of the destination; without a
// navigation agent the answer is false.
bool Agent::isPathBlocked() const {
    return m_NavMeshAgent && m_NavMeshAgent->pathStatus() == engine::NavMeshPathStatus::PathPartial;
}

bool Agent::isAtDestination() const {
    return m_NavMeshAgent && m_NavMeshAgent->remainingDistance() <= m_NavMeshAgent->stoppingDistance;
}

void Agent::OnCreate() {
    Targetable::OnCreate();
    LazyLoad();
    if (m_NavMeshAgent) m_NavMeshAgent->SetEnabled(false);
}

// Can be called at any time: it fills in only what is still missing, so a level manager that
// wasn't there at creation is found by a later call.
void Agent::LazyLoad() {
    if (!m_NavMeshAgent) m_NavMeshAgent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
    if (m_NavMeshAgent && !m_SpeedLoaded) {
        // Read once per object. AgentSlower changes the agent's speed, so reading it again could
        // take a slowed speed for the original.
        m_OriginalMovementSpeed = m_NavMeshAgent->speed;
        m_SpeedLoaded = true;
    }
    if (!m_LevelManager) m_LevelManager = engine::Ref<Level::LevelManager>(Level::LevelManager::instance());
}

void Agent::SetNode(Node* node) { m_CurrentNode = engine::Ref<Node>(node); }

void Agent::Initialize() {
    ResetPositionData();
    LazyLoad();
    configuration.SetHealth(configuration.maxHealth);
    // WalkingAgent's PathUpdate goes on correcting this between the two path states while the
    // enemy walks.
    m_State = isPathBlocked() ? State::OnPartialPath : State::OnCompletePath;
    if (m_NavMeshAgent) {
        m_NavMeshAgent->SetEnabled(true);
        m_NavMeshAgent->isStopped = false;
    }
    // Paired with the decrement in Remove; each spawn must make one of each or the level's count
    // drifts.
    if (m_LevelManager) m_LevelManager->IncrementNumberOfEnemies();
}

void Agent::GetNextNode(Node* currentlyEnteredNode) {
    // Triggers of nodes other than the current one are ignored. A null argument passes only when
    // there is no current node either, and then ends in the error below.
    if (currentlyEnteredNode != m_CurrentNode.get()) return;
    if (!m_CurrentNode) {
        engine::Log::Error("Cannot find current node");
        return;
    }
    if (Node* next = m_CurrentNode->GetNextNode()) {
        SetNode(next);
        MoveToNode();
        return;
    }
    // Navigation stops before the event is raised, so listeners find the agent standing still.
    StopNavigation();
    HandleDestinationReached();
}

void Agent::MoveToNode() {
    if (!m_CurrentNode) return;
    engine::Vector3 point = m_CurrentNode->GetRandomPointInNodeArea();
    // The random point takes the node's own height.
    point.y = m_CurrentNode->transform().position().y;
    m_Destination = point;
    NavigateTo(point);
}

void Agent::NavigateTo(engine::Vector3 nextPoint) {
    LazyLoad();
    // Off the mesh the request is dropped, but m_Destination keeps the point and OnUpdate asks for
    // it again.
    if (m_NavMeshAgent && m_NavMeshAgent->isOnNavMesh()) m_NavMeshAgent->SetDestination(nextPoint);
}

void Agent::HandleDestinationReached() {
    m_State = State::PathComplete;
    destinationReached.Raise(m_CurrentNode.get());
}

void Agent::StopNavigation() {
    if (m_NavMeshAgent && m_NavMeshAgent->enabled()) m_NavMeshAgent->isStopped = true;
}

void Agent::Remove() {
    // Removed once per spawn: a second removal (a death and a landed attack in one frame) must not count the
    // enemy off twice or return it to its pool twice.
    if (!gameObject().activeInHierarchy()) return;
    Targetable::Remove();
    LazyLoad();
    if (m_LevelManager) m_LevelManager->DecrementNumberOfEnemies();
    // Has to come before the agent is disabled, since StopNavigation does nothing to a disabled
    // one.
    StopNavigation();
    if (m_NavMeshAgent) m_NavMeshAgent->SetEnabled(false);
    Core::Utilities::Poolable::TryPool(gameObject());
}

void Agent::OnCompletePathUpdate() {
    if (isPathBlocked()) m_State = State::OnPartialPath;
}

void Agent::OnUpdate() {
    PathUpdate();
    engine::NavMeshAgent* nav = m_NavMeshAgent.get();
    // Goes on only for an agent that is enabled, on the mesh and idle, with no path held or being
    // computed.
    if (!nav || !nav->enabled() || !nav->isOnNavMesh() || nav->hasPath() || nav->pathPending()) return;
    if (m_State == State::PathComplete) return;
    const engine::Vector3 offset = transform().position() - m_Destination;
    const float stop = nav->stoppingDistance;
    // Squared lengths avoid a root: with a stopping distance of 2, an agent 1.5 away (2.25 < 4)
    // goes on to the next node, while one 3 away (9) is sent to the same point again.
    if (offset.sqrMagnitude() < stop * stop && m_CurrentNode && m_CurrentNode->HasNextNode()) GetNextNode(m_CurrentNode.get());
    else nav->SetDestination(m_Destination);
}

// Switches only between the two path states; Attacking, PushingThrough and PathComplete are left
// alone.
void WalkingAgent::PathUpdate() {
    if (m_State == State::OnCompletePath) OnCompletePathUpdate();
    else if (m_State == State::OnPartialPath && !isPathBlocked()) m_State = State::OnCompletePath;
}

BW_ENUM(Agent::State, "Agent.State",
        {{"OnCompletePath", Agent::State::OnCompletePath},
         {"OnPartialPath", Agent::State::OnPartialPath},
         {"Attacking", Agent::State::Attacking},
         {"PushingThrough", Agent::State::PushingThrough},
         {"PathComplete", Agent::State::PathComplete}});

BW_COMPONENT(Agent, "Agent") {
    t.Base<Core::Health::Targetable>();
    t.Setting("appliedEffectOffset", &Agent::appliedEffectOffset);
    t.Setting("appliedEffectScale", &Agent::appliedEffectScale);
    t.Property("state", &Agent::state);
    t.Property("isPathBlocked", &Agent::isPathBlocked);
}
BW_COMPONENT(WalkingAgent, "WalkingAgent") { t.Base<Agent>(); }

}  // namespace TowerDefense::Agents
