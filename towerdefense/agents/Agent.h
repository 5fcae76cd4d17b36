#pragma once
// An enemy that walks the node network towards a home base by driving the engine's NavMeshAgent.
//
// Life: created with navigation off; at each spawn placed, Initialize()d (counted as a living enemy),
// given its starting node; every node trigger it enters that is its current node sends it on; the last node
// raises destinationReached. Remove() (death, or the home-base attack) counts it off the level and returns it
// to its pool. Subclasses decide what a blocked (partial) path means: PathUpdate runs first every frame.
#include "platform/navigation/NavMeshAgent.h"
#include "towerdefense/health/Targetable.h"

namespace TowerDefense::Level {
class LevelManager;
}

namespace TowerDefense::Agents {

class Node;

class Agent : public Core::Health::Targetable {
public:
    enum class State : std::int32_t { OnCompletePath = 0, OnPartialPath = 1, Attacking = 2, PushingThrough = 3, PathComplete = 4 };

    Agent() { m_TracksVelocity = false; }  // velocity() is the navigation agent's

    engine::Vector3 appliedEffectOffset;
    float appliedEffectScale = 1;

    engine::Event<Node*> destinationReached;

    engine::NavMeshAgent* navMeshNavMeshAgent() const { return m_NavMeshAgent.get(); }
    State state() const { return m_State; }
    Node* currentNode() const;
    engine::Vector3 destination() const { return m_Destination; }
    float originalMovementSpeed() const { return m_OriginalMovementSpeed; }
    engine::Vector3 velocity() const override;
    int navMeshMask() const;

    virtual bool isPathBlocked() const;
    virtual bool isAtDestination() const;
    virtual void SetNode(Node* node);
    virtual void Initialize();
    virtual void GetNextNode(Node* currentlyEnteredNode);
    virtual void MoveToNode();
    virtual void HandleDestinationReached();
    void Remove() override;

    void OnCreate() override;
    void OnUpdate() override;

protected:
    virtual void NavigateTo(engine::Vector3 nextPoint);
    virtual void LazyLoad();
    virtual void OnCompletePathUpdate();
    virtual void PathUpdate() = 0;
    virtual void OnPartialPathUpdate() = 0;
    void StopNavigation();

    engine::Ref<engine::NavMeshAgent> m_NavMeshAgent;
    engine::Ref<Node> m_CurrentNode;
    engine::Ref<Level::LevelManager> m_LevelManager;
    engine::Vector3 m_Destination;
    State m_State = State::OnCompletePath;
    float m_OriginalMovementSpeed = 0;
    bool m_SpeedLoaded = false;
};

// An agent that walks on and waits at the end of a blocked path until the way opens (the navigation mesh
// re-plans when towers are removed).
class WalkingAgent : public Agent {
protected:
    void PathUpdate() override;
    void OnPartialPathUpdate() override {}
};

}  // namespace TowerDefense::Agents
