#pragma once
// Drives a non-player dragon once started: flies its route of waypoints and attacks a target that comes
// within range (fireballs at range, melee up close).
#include <vector>

#include "platform/engine/Engine.h"

namespace creature {

class Dragon;

class AIControl : public engine::Component {
public:
    engine::Ref<Dragon> dragon;  // the one on this object when empty
    std::vector<engine::Ref<engine::Transform>> waypoints;
    bool loop = true;
    float waypointRadius = 4;
    bool startOnSceneStart = false;
    bool flyOnStart = true;
    // Whom to attack; the player's dragon (the object of the first active PlayerInput) when empty.
    engine::Ref<engine::Transform> target;
    bool attackPlayer = true;
    float attackRange = 30;
    float fireInterval = 2;  // slower than the dragon could, so the player can dodge
    engine::SceneEvent OnRouteFinished;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void StartAI();
    void StopAI();
    bool running() const { return m_running; }
    int currentWaypoint() const { return m_waypoint; }

    // Turns and climbs the dragon towards `point`; returns the distance to it.
    float SteerTowards(engine::Vector3 point);

private:
    engine::Transform* FindTarget();
    bool FollowRoute();

    bool m_running = false;
    int m_waypoint = 0;
    double m_nextFire = 0;
    double m_nextTargetSearch = 0;
};

}  // namespace creature
