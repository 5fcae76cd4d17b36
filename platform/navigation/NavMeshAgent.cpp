/*
 * Describes the agent's fields, properties and method to the engine, and turns calls on the
 * component into requests to the current navigation system. The destination is held here as a
 * value and a flag, both of which the system reads when it plans. m_listIndex gates those
 * requests: it is negative until the agent has been added. The path flags live on the agent, so
 * whatever drops a path must clear them as well.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMeshSystem.h"

namespace engine {

BW_ENUM(NavMeshPathStatus, "NavMeshPathStatus",
        {{"PathComplete", NavMeshPathStatus::PathComplete},
         {"PathPartial", NavMeshPathStatus::PathPartial},
         {"PathInvalid", NavMeshPathStatus::PathInvalid}});

BW_COMPONENT(NavMeshAgent, "NavMeshAgent") {
    // The destination reads as null until one is set, so copies of an idle agent stay idle.
    t.info().fields.push_back(FieldInfo{
        "destination",
        [](void* self, const Json& j, ReadContext& ctx) {
            if (j.is_null()) return;
            Vector3 v;
            Codec<Vector3>::Read(v, j, ctx);
            // Goes through SetDestination so the flag is set along with the value. On an agent not
            // yet enabled this only stores them.
            static_cast<NavMeshAgent*>(self)->SetDestination(v);
        },
        [](const void* self, WriteContext& ctx) -> Json {
            auto* a = static_cast<const NavMeshAgent*>(self);
            return a->hasDestination() ? Codec<Vector3>::Write(a->destination(), ctx) : Json();
        },
        [](void* self, const void* source, CopyContext&) {
            auto* a = static_cast<const NavMeshAgent*>(source);
            if (a->hasDestination()) static_cast<NavMeshAgent*>(self)->SetDestination(a->destination());
        }});
    t.Setting("speed", &NavMeshAgent::speed);
    t.Setting("acceleration", &NavMeshAgent::acceleration);
    t.Setting("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Setting("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Setting("radius", &NavMeshAgent::radius);
    t.Setting("height", &NavMeshAgent::height);
    t.Setting("isStopped", &NavMeshAgent::isStopped);
    t.Setting("areaMask", &NavMeshAgent::areaMask);
    t.Property("velocity", &NavMeshAgent::velocity);
    t.Property("remainingDistance", &NavMeshAgent::remainingDistance);
    t.Property("hasPath", &NavMeshAgent::hasPath);
    t.Property("pathPending", &NavMeshAgent::pathPending);
    t.Property("pathStatus", &NavMeshAgent::pathStatus);
    t.Property("pathEndPosition", &NavMeshAgent::pathEndPosition);
    t.Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
    t.Method("ResetPath", &NavMeshAgent::ResetPath);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    m_destination = target;
    m_hasDestination = true;
    // Not added to the system yet: AddAgent submits the stored destination once it has placed the
    // agent.
    if (m_listIndex < 0) return false;
    return NavMeshSystem::Current().RequestPath(*this);
}

Vector3 NavMeshAgent::destination() const { return m_hasDestination ? m_destination : transform().position(); }

bool NavMeshAgent::Warp(Vector3 position) {
    // Nothing is cleared until the system has placed the agent, so a warp to a point far from the
    // mesh leaves path and destination alone.
    if (m_listIndex < 0 || !NavMeshSystem::Current().WarpAgent(*this, position)) return false;
    m_hasDestination = false;
    m_waitingOnPartial = false;
    m_partialGoal = false;
    m_hasPath = false;
    m_pathPending = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    m_hasDestination = false;
    m_waitingOnPartial = false;
    m_partialGoal = false;
    if (m_listIndex >= 0) NavMeshSystem::Current().StopAgent(*this);
    // StopAgent returns early for an agent that has no crowd slot, so the flags are cleared here
    // too. The path status is left as it was.
    m_hasPath = false;
    m_pathPending = false;
}

void NavMeshAgent::OnEnable() {
    // A destination set before the agent went live (a scene file) is kept; one from an earlier life is not.
    NavMeshSystem::Current().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    NavMeshSystem::Current().RemoveAgent(*this);
    // Cleared after the removal, so the next OnEnable finds no destination to submit.
    m_hasDestination = false;
    m_waitingOnPartial = false;
    m_partialGoal = false;
    m_hasPath = false;
    m_pathPending = false;
    m_velocity = {};
}

}  // namespace engine
