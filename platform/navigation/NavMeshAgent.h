#pragma once
// Moves its object along paths on the navigation mesh, steering around other agents (one Detour crowd agent).
//
// Contract:
// - Enabling places the agent on the mesh at once (at the mesh point nearest its transform); disabling takes it
//   off and forgets its path and destination.
// - SetDestination asks for a path; it is planned during the next frames' navigation update (pathPending), after
//   which hasPath is true and pathStatus tells whether it reaches the destination. A destination set before the
//   agent is on the mesh (in a scene file, say) is kept and planned once it is placed.
// - Every frame, after the components' OnUpdate, the agent's transform is moved and turned along its path. Moving
//   the transform from outside places the agent anew where it was put, keeping its destination.
// - Within the stopping distance of the path's end the agent stops and drops the path (hasPath false); the status
//   of the path it had stays readable. An agent stopped at the end of a partial path plans again when the mesh
//   changes, so it goes on once the way is open.
#include "platform/engine/Component.h"
#include "platform/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // metres per second
    float acceleration = 8.0f;   // metres per second squared
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool isStopped = false;      // true: brakes and stays, keeping its path
    int areaMask = NavMesh::AllAreas;

    // False when the agent is not on the mesh yet (the destination is kept for when it is) or the destination
    // is not near the mesh (pathStatus becomes PathInvalid).
    bool SetDestination(Vector3 target);
    // The last destination asked for (the agent's position when there is none).
    Vector3 destination() const;
    bool hasDestination() const { return m_hasDestination; }
    // Moves the agent to the mesh point nearest `position`, dropping its path; false when there is none.
    bool Warp(Vector3 position);
    void ResetPath();

    Vector3 velocity() const { return m_velocity; }
    // Along the path to its end (estimated straight to the destination while a path is pending).
    float remainingDistance() const { return m_remainingDistance; }
    bool hasPath() const { return m_hasPath; }
    bool pathPending() const { return m_pathPending; }
    NavMeshPathStatus pathStatus() const { return m_pathStatus; }
    Vector3 pathEndPosition() const { return m_pathEnd; }
    bool isOnNavMesh() const { return m_crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    int m_listIndex = -1;
    int m_crowdIndex = -1;
    Vector3 m_destination;
    bool m_hasDestination = false;
    bool m_waitingOnPartial = false;
    bool m_partialGoal = false;  // the destination is cut off: heading for the nearest reachable point
    Vector3 m_velocity;
    float m_remainingDistance = 0;
    bool m_hasPath = false;
    bool m_pathPending = false;
    NavMeshPathStatus m_pathStatus = NavMeshPathStatus::PathComplete;
    Vector3 m_pathEnd;
    Vector3 m_lastPosition;  // where the navigation update last put the transform
    // Crowd parameters last applied, to notice changes.
    float m_appliedSpeed = -1, m_appliedAcceleration = -1, m_appliedRadius = -1, m_appliedHeight = -1;
    int m_appliedFilter = -1;
};

}  // namespace engine
