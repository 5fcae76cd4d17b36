/*
 * Plays the part of the player's controls for a dragon: each frame it turns a goal point into a
 * stick vector and hands it to Dragon, which does the moving. A foe within attackRange takes
 * precedence over the route, and the route index is kept meanwhile, so the flight resumes at the
 * same waypoint. Nothing is steered until StartAI has set m_running.
 */
#include "platform/packages/creature/AIControl.h"

#include <cmath>

#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/PlayerInput.h"

namespace creature {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float k_FullTurnDegrees = 30;  // heading error that gets full stick
// Height difference that gets full stick; a point 2 m above gives half.
constexpr float k_FullClimbMetres = 4;
// Seconds between searches of the world while there is no target.
constexpr double k_TargetSearchInterval = 1;
}  // namespace

void AIControl::OnCreate() {
    if (!dragon) dragon = GetComponent<Dragon>();
}

void AIControl::OnStart() {
    if (startOnSceneStart) StartAI();
}

// Clears the dragon's controls but keeps m_running and the route index.
void AIControl::OnDisable() {
    if (Dragon* d = dragon.get()) d->Stop();
}

void AIControl::StartAI() {
    if (!dragon) dragon = GetComponent<Dragon>();
    m_running = true;
    m_waypoint = 0;
    if (dragon && flyOnStart) dragon->SetFlying(true);
}

void AIControl::StopAI() {
    m_running = false;
    if (Dragon* d = dragon.get()) d->Stop();
}

// Measures yaw on the flat plane, so height affects only the climb part of the stick. A point 15
// degrees to the side and 2 m up gives 15 / 30 = 0.5 turn and 2 / 4 = 0.5 climb. The distance
// returned is the full 3D one, and it is returned even without a dragon.
float AIControl::SteerTowards(Vector3 point) {
    Dragon* d = dragon.get();
    Vector3 to = point - transform().position();
    if (!d) return to.magnitude();
    Vector3 flatTo{to.x, 0, to.z};
    Vector3 heading = transform().forward();
    heading.y = 0;
    float turn = 0;
    // A point almost straight above or below has no usable yaw, so the turn stays 0.
    if (flatTo.sqrMagnitude() > 0.01f && heading.sqrMagnitude() > 0) {
        float yawHeading = std::atan2(heading.x, heading.z) * engine::Mathf::Rad2Deg;
        float yawTo = std::atan2(flatTo.x, flatTo.z) * engine::Mathf::Rad2Deg;
        turn = engine::Mathf::Clamp(engine::Mathf::DeltaAngle(yawHeading, yawTo) / k_FullTurnDegrees, -1.0f, 1.0f);
    }
    float climb = engine::Mathf::Clamp(to.y / k_FullClimbMetres, -1.0f, 1.0f);
    d->SetJoystick(Vector2{turn, climb});
    return to.magnitude();
}

engine::Transform* AIControl::FindTarget() {
    if (target) return target.get();
    if (!attackPlayer) return nullptr;
    double now = engine::Time::time();
    if (now < m_nextTargetSearch) return nullptr;
    // Set before the search, so a failed search also waits out the interval.
    m_nextTargetSearch = now + k_TargetSearchInterval;
    // A find is stored in `target`, which ends the searching while that reference holds. An input
    // on this same object is skipped, or the dragon would hunt itself.
    if (auto* input = engine::World::Current().FindFirstObjectOfType<PlayerInput>())
        if (&input->gameObject() != &gameObject()) target = &input->transform();
    return target.get();
}

// Returns false when there is nothing left to fly. After the last waypoint of a route that doesn't
// loop, the index stays at the size of the list, so OnRouteFinished isn't raised again until
// StartAI resets it.
bool AIControl::FollowRoute() {
    if (waypoints.empty()) return false;
    if (m_waypoint >= static_cast<int>(waypoints.size())) return false;
    engine::Transform* point = waypoints[static_cast<std::size_t>(m_waypoint)].get();
    // An empty waypoint counts as reached and is passed without steering.
    if (!point || SteerTowards(point->position()) <= waypointRadius) {
        ++m_waypoint;
        if (m_waypoint >= static_cast<int>(waypoints.size())) {
            if (loop) {
                m_waypoint = 0;
            } else {
                OnRouteFinished.Invoke();
                return false;
            }
        }
    }
    return true;
}

void AIControl::OnUpdate() {
    Dragon* d = dragon.get();
    if (!m_running || !d || !d->isAlive()) return;
    engine::Transform* foe = FindTarget();
    if (foe) {
        auto* health = foe->GetComponent<Health>();
        bool alive = foe->gameObject().activeInHierarchy() && (!health || !health->isDead());
        float distance = Vector3::Distance(foe->position(), transform().position());
        if (alive && distance <= attackRange) {
            SteerTowards(foe->position());
            double now = engine::Time::time();
            // Adds the foe's hitRadius, the same reach Dragon::FindTarget allows. Inside it no
            // fireball is tried, even while the melee is cooling down.
            if (distance <= d->meleeRange + (health ? health->hitRadius : 0)) {
                d->Melee();
            } else if (now >= m_nextFire && d->Fire()) {
                // The interval starts only after a shot that was launched; one refused for lack of
                // mana is tried again next frame.
                m_nextFire = now + fireInterval;
            }
            return;
        }
    }
    // Centres the stick; a dragon in flight still cruises straight ahead.
    if (!FollowRoute()) d->SetJoystick({});
}

BW_COMPONENT(AIControl, "AIControl") {
    t.Setting("dragon", &AIControl::dragon);
    t.Setting("waypoints", &AIControl::waypoints);
    t.Setting("loop", &AIControl::loop);
    t.Setting("waypointRadius", &AIControl::waypointRadius);
    t.Setting("startOnSceneStart", &AIControl::startOnSceneStart);
    t.Setting("flyOnStart", &AIControl::flyOnStart);
    t.Setting("target", &AIControl::target);
    t.Setting("attackPlayer", &AIControl::attackPlayer);
    t.Setting("attackRange", &AIControl::attackRange);
    t.Setting("fireInterval", &AIControl::fireInterval);
    t.Setting("OnRouteFinished", &AIControl::OnRouteFinished);
    t.Property("running", &AIControl::running);
    t.Property("currentWaypoint", &AIControl::currentWaypoint);
    t.Method("StartAI", &AIControl::StartAI);
    t.Method("StopAI", &AIControl::StopAI);
}

}  // namespace creature
