// The agents: placed on the mesh, given paths, stepped by Detour's crowd, written back to their transforms.
#include "platform/navigation/NavMeshSystemImpl.h"

namespace engine {

// Returns the crowd filter slot for an area mask, setting one up on first use. Agents name their
// filter by this index, so a slot keeps its mask for as long as the crowd lives. The crowd must
// exist.
int NavMeshSystem::Impl::FilterFor(int mask) {
    for (int i = 0; i < filterCount; ++i)
        if (filterMasks[i] == mask) return i;
    if (filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!warnedFilters) Log::Warning("Navigation: too many different agent area masks; using the first");
        warnedFilters = true;
        // Slot 0 holds the all-areas mask that EnsureCrowd puts there.
        return 0;
    }
    filterMasks[filterCount] = mask;
    crowd->getEditableFilter(filterCount)->setIncludeFlags(IncludeFlags(mask));
    crowd->getEditableFilter(filterCount)->setExcludeFlags(0);
    return filterCount++;
}

bool NavMeshSystem::Impl::EnsureCrowd() {
    if (crowd) return true;
    // The crowd is tied to a mesh, so it is created only when an agent is placed and a mesh is
    // there.
    if (!HasMesh()) return false;
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(crowdCapacity, std::max(1.0f, cfg.agentRadius * 2.0f), navMesh)) {
        Log::Error("Navigation: the agent crowd could not start");
        if (crowd) dtFreeCrowd(crowd);
        crowd = nullptr;
        return false;
    }
    // The new crowd has no filters set up yet, so counting starts over, and all areas must come
    // first to become the fallback in slot 0.
    filterCount = 0;
    FilterFor(NavMesh::AllAreas);
    return true;
}

// Moves all agents into a new crowd of up to twice the size, since a Detour crowd cannot be
// resized. The old one stays in use until the copy is complete, so a failure changes nothing.
bool NavMeshSystem::Impl::GrowCrowd() {
    if (!crowd || crowdCapacity >= k_maxAgents) return false;
    const int capacity = std::min(k_maxAgents, crowdCapacity * 2);
    dtCrowd* grown = dtAllocCrowd();
    if (!grown || !grown->init(capacity, std::max(1.0f, cfg.agentRadius * 2.0f), navMesh)) {
        Log::Error("Navigation: the agent crowd could not grow");
        if (grown) dtFreeCrowd(grown);
        return false;
    }
    // Copied slot by slot, because the agents' parameters refer to filters by index.
    for (int i = 0; i < filterCount; ++i) {
        grown->getEditableFilter(i)->setIncludeFlags(crowd->getFilter(i)->getIncludeFlags());
        grown->getEditableFilter(i)->setExcludeFlags(crowd->getFilter(i)->getExcludeFlags());
    }
    // A crowd fills its first free slot, so adding in slot order (a stand-in for each free slot, taken out
    // after) keeps every agent's slot, and with it the order the crowd steps them in.
    const int slots = crowd->getAgentCount();
    const dtCrowdAgentParams standIn{};
    const float origin[3] = {0, 0, 0};
    for (int i = 0; i < slots; ++i) {
        const dtCrowdAgent* from = crowd->getAgent(i);
        if (!from->active) {
            grown->addAgent(origin, &standIn);
            continue;
        }
        // addAgent starts the agent afresh, so its state, neighbours, velocities and target are
        // carried over below.
        dtCrowdAgent* to = grown->getEditableAgent(grown->addAgent(from->npos, &from->params));
        to->state = from->state;
        to->partial = from->partial;
        // The corridor owns its polygon buffer, so it is refilled through its own methods. reset
        // sets the start position, then setCorridor brings in the target and the polygons.
        to->corridor.reset(from->corridor.getFirstPoly(), from->corridor.getPos());
        to->corridor.setCorridor(from->corridor.getTarget(), from->corridor.getPath(), from->corridor.getPathCount());
        to->topologyOptTime = from->topologyOptTime;
        std::copy(std::begin(from->neis), std::end(from->neis), std::begin(to->neis));
        to->nneis = from->nneis;
        to->desiredSpeed = from->desiredSpeed;
        dtVcopy(to->npos, from->npos);
        dtVcopy(to->disp, from->disp);
        dtVcopy(to->dvel, from->dvel);
        dtVcopy(to->nvel, from->nvel);
        dtVcopy(to->vel, from->vel);
        std::copy(std::begin(from->cornerVerts), std::end(from->cornerVerts), std::begin(to->cornerVerts));
        std::copy(std::begin(from->cornerFlags), std::end(from->cornerFlags), std::begin(to->cornerFlags));
        std::copy(std::begin(from->cornerPolys), std::end(from->cornerPolys), std::begin(to->cornerPolys));
        to->ncorners = from->ncorners;
        const bool planning = from->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                              from->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                              from->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        // A search under way belongs to the old crowd's path queue and ends with it, so the agent
        // goes back to asking for its path.
        to->targetState = planning ? static_cast<unsigned char>(DT_CROWDAGENT_TARGET_REQUESTING) : from->targetState;
        to->targetRef = from->targetRef;
        dtVcopy(to->targetPos, from->targetPos);
        to->targetPathqRef = DT_PATHQ_INVALID;
        to->targetReplan = from->targetReplan;
        to->targetReplanTime = from->targetReplanTime;
    }
    for (int i = 0; i < slots; ++i)
        if (!crowd->getAgent(i)->active) grown->removeAgent(i);
    // Last step, as the loops above still read from the old crowd. Slot numbers held by the agents
    // remain valid.
    dtFreeCrowd(crowd);
    crowd = grown;
    crowdCapacity = capacity;
    return true;
}

// Builds the crowd parameters and notes on the agent what they were built from. The caller must
// hand the result to the crowd, or ParamsChanged will take the change as done. Needs a crowd,
// because of FilterFor.
dtCrowdAgentParams NavMeshSystem::Impl::ParamsOf(NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    // A top speed of zero makes the crowd brake the agent while its target and path stay in place.
    p.maxSpeed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // ahead to straighten the path.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = k_agentFlags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(FilterFor(a.areaMask));
    a.m_appliedSpeed = p.maxSpeed;
    a.m_appliedAcceleration = a.acceleration;
    a.m_appliedRadius = a.radius;
    a.m_appliedHeight = a.height;
    a.m_appliedFilter = a.areaMask;
    return p;
}

bool NavMeshSystem::Impl::ParamsChanged(const NavMeshAgent& a) const {
    // Must match the formula in ParamsOf, because the applied speed is stored after clamping.
    // Otherwise the agent would look changed every frame.
    float speed = a.isStopped ? 0.0f : std::max(0.0f, a.speed);
    return speed != a.m_appliedSpeed || a.acceleration != a.m_appliedAcceleration || a.radius != a.m_appliedRadius ||
           a.height != a.m_appliedHeight || a.areaMask != a.m_appliedFilter;
}

// Gives up the crowd slot but keeps the destination, so the agent can be placed and sent on again.
void NavMeshSystem::Impl::Unplace(NavMeshAgent& a) {
    if (crowd && a.m_crowdIndex >= 0) crowd->removeAgent(a.m_crowdIndex);
    a.m_crowdIndex = -1;
    a.m_velocity = {};
}

// Puts the agent into the crowd at the mesh point nearest `at`. It arrives without a target, so
// callers submit the destination again where it should be kept. With keepOnFail, an agent that
// finds no mesh point stays in the slot it had.
bool NavMeshSystem::Impl::Place(NavMeshAgent& a, Vector3 at, bool keepOnFail) {
    // Noted even if placing fails, so BeforeCrowd waits for a move or a mesh change instead of
    // trying again every frame.
    a.m_lastPosition = a.transform().position();
    if (!EnsureCrowd()) return false;
    float nearest[3];
    // Searches four radii around, but at least 2 units: a radius of 0.5 gives 2, a radius of 1
    // gives 4.
    if (!Nearest(at, std::max(2.0f, a.radius * 4.0f), a.areaMask, nearest)) {
        if (!keepOnFail) Unplace(a);
        return false;
    }
    // The old slot is freed first, so placing an agent again never needs a second one.
    Unplace(a);
    dtCrowdAgentParams p = ParamsOf(a);
    int idx = crowd->addAgent(nearest, &p);
    // The parameters still fit the larger crowd, since growing keeps the filter indexes.
    if (idx < 0 && GrowCrowd()) idx = crowd->addAgent(nearest, &p);
    if (idx < 0) {
        if (!warnedFull) Log::Warning(Str("Navigation: more than ", k_maxAgents, " agents; the rest stay still"));
        warnedFull = true;
        return false;
    }
    a.m_crowdIndex = idx;
    a.transform().SetPosition(FromDt(nearest));
    // Read back from the transform, so that rounding there is not mistaken for a move from
    // outside.
    a.m_lastPosition = a.transform().position();
    return true;
}

// Asks the crowd for a path to the stored destination. True means only that the request was made;
// AfterCrowd reports how it turned out.
bool NavMeshSystem::Impl::Submit(NavMeshAgent& a) {
    a.m_waitingOnPartial = false;
    a.m_partialGoal = false;
    // Without a crowd slot the destination just waits until the agent has been placed.
    if (a.m_crowdIndex < 0 || !a.m_hasDestination) return false;
    float nearest[3];
    dtPolyRef ref = Nearest(a.m_destination, std::max(1.0f, a.radius * 2.0f + 0.5f), a.areaMask, nearest);
    if (!ref) {
        // The destination is too far from the mesh, so the old target goes too; otherwise the
        // agent would keep walking to it.
        crowd->resetMoveTarget(a.m_crowdIndex);
        a.m_pathStatus = NavMeshPathStatus::PathInvalid;
        a.m_pathPending = false;
        a.m_hasPath = false;
        return false;
    }
    crowd->requestMoveTarget(a.m_crowdIndex, ref, nearest);
    a.m_pathPending = true;
    a.m_hasPath = false;
    // A straight-line estimate until the path is known.
    a.m_remainingDistance = Vector3::Distance(a.transform().position(), FromDt(nearest));
    return true;
}

void NavMeshSystem::Impl::Stop(NavMeshAgent& a) {
    if (a.m_crowdIndex < 0) return;
    crowd->resetMoveTarget(a.m_crowdIndex);
    dtCrowdAgent* ag = crowd->getEditableAgent(a.m_crowdIndex);
    // Dropping the target alone would let the agent brake over several frames; clearing the
    // velocities halts it at once.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    a.m_velocity = {};
    a.m_hasPath = false;
    a.m_pathPending = false;
}

void NavMeshSystem::Impl::BeforeCrowd(const LiveAgent& live) {
    NavMeshAgent& a = *live.agent;
    Vector3 pos = live.transform->position();
    // AfterCrowd and Place note where they put the transform, so a larger difference means
    // something else moved it.
    bool moved = (pos - a.m_lastPosition).sqrMagnitude() > k_movedSqr;
    if (a.m_crowdIndex < 0) {
        // An unplaced agent tries again only when a new attempt could end differently.
        if (moved || meshChanged) {
            if (Place(a, pos)) Submit(a);
        }
        return;
    }
    if (moved) {
        // Placing gives it a fresh slot with current parameters, so the check further down is not
        // needed.
        if (Place(a, pos)) Submit(a);
        return;
    }
    if (ParamsChanged(a)) {
        dtCrowdAgentParams p = ParamsOf(a);
        crowd->updateAgentParameters(a.m_crowdIndex, &p);
    }
    // The change may have opened the way. This covers agents waiting at the end of a partial path
    // and those still walking to a substitute goal; Submit clears both flags and asks for the real
    // destination.
    if (meshChanged && (a.m_waitingOnPartial || a.m_partialGoal)) Submit(a);
}

// Carries the crowd's result over to the component: path flags, remaining distance, arrival, then
// the transform.
void NavMeshSystem::Impl::AfterCrowd(const LiveAgent& live, float dt) {
    NavMeshAgent& a = *live.agent;
    if (a.m_crowdIndex < 0) return;
    const dtCrowdAgent* ag = crowd->getAgent(a.m_crowdIndex);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // Its polygon went away (carved or rebuilt): stand on the nearest mesh point and carry on.
        if (Place(a, live.transform->position())) Submit(a);
        return;
    }
    Vector3 pos = FromDt(ag->npos);
    a.m_velocity = FromDt(ag->vel);
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_NONE:
        case DT_CROWDAGENT_TARGET_VELOCITY:
            a.m_pathPending = false;
            a.m_hasPath = false;
            break;
        case DT_CROWDAGENT_TARGET_FAILED:
            a.m_pathPending = false;
            a.m_hasPath = false;
            a.m_pathStatus = NavMeshPathStatus::PathInvalid;
            break;
        case DT_CROWDAGENT_TARGET_VALID: {
            // A corridor that does not end on the target's polygon means the search could not get
            // there. The m_partialGoal test keeps the substitute goal from being replaced in turn.
            if (!a.m_partialGoal && ag->corridor.getLastPoly() != ag->targetRef) {
                // Cut off: walk to the reachable point nearest the destination instead.
                dtPolyRef bestRef = 0;
                float best[3];
                if (ClosestReachable(ag->corridor.getFirstPoly(), ag->npos, ag->targetRef, ag->targetPos,
                                     crowd->getFilter(ag->params.queryFilterType), bestRef, best)) {
                    crowd->requestMoveTarget(a.m_crowdIndex, bestRef, best);
                    a.m_partialGoal = true;
                    a.m_pathEnd = FromDt(best);
                }
            }
            a.m_pathPending = false;
            a.m_hasPath = true;
            // The flag is needed because a path to the substitute goal is complete in itself, yet
            // still falls short of the destination.
            const bool partial = a.m_partialGoal || ag->corridor.getLastPoly() != ag->targetRef;
            a.m_pathStatus = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
            Vector3 end = FromDt(ag->corridor.getTarget());
            a.m_pathEnd = end;
            float dist = 0;
            // The crowd lists only the next few corners, so the last of them is the path's end
            // only if it is flagged so.
            bool reachesEnd = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
            Vector3 prev = pos;
            for (int i = 0; i < ag->ncorners; ++i) {
                Vector3 c = FromDt(&ag->cornerVerts[i * 3]);
                dist += Vector3::Distance(prev, c);
                prev = c;
            }
            // Beyond the known corners the rest is taken as a straight line: corners 3 and 4 units
            // apart with 10 left to the end give 17.
            if (ag->ncorners == 0 || !reachesEnd) dist += Vector3::Distance(prev, end);
            a.m_remainingDistance = dist;
            // Needs the end among the known corners, since a winding path can pass close to its
            // end long before reaching it.
            if (reachesEnd && dist <= std::max(a.stoppingDistance, k_arriveTolerance)) {
                if (a.stoppingDistance < k_arriveTolerance) {
                    dtCrowdAgent* e = crowd->getEditableAgent(a.m_crowdIndex);
                    float target[3];
                    ToDt(end, target);
                    // Without a stopping distance the agent is set onto the end itself. Moving
                    // through the corridor keeps its polygon and position in step.
                    e->corridor.movePosition(target, query, crowd->getFilter(e->params.queryFilterType));
                    dtVcopy(e->npos, e->corridor.getPos());
                    pos = FromDt(e->npos);
                    a.m_remainingDistance = Vector3::Distance(pos, end);
                }
                Stop(a);
                // Stop keeps the destination, so BeforeCrowd can submit it again when the mesh
                // changes.
                a.m_waitingOnPartial = partial;
            }
            break;
        }
        default:  // requesting or waiting for the path queue
            if (a.m_partialGoal) break;  // heading for the nearest reachable point: the path is known
            a.m_pathPending = true;
            a.m_hasPath = false;
            if (a.m_hasDestination) a.m_remainingDistance = Vector3::Distance(pos, a.m_destination);
            break;
    }
    Transform& t = *live.transform;
    const Vector3 flat{a.m_velocity.x, 0, a.m_velocity.z};
    // The limit is a squared speed, so below 0.1 units per second the agent keeps its facing
    // instead of following a jittery direction.
    const bool turns = flat.sqrMagnitude() > 0.01f && a.angularSpeed > 0;
    // The new facing is worked out before the move: reading the rotation after it would recompute the world
    // placement the move has just made stale, only for the turn to make it stale again.
    Quaternion facing;
    if (turns) {
        const Quaternion from = t.rotation();
        // The quick turn handles only upright rotations; a tilted one takes the general route.
        if (!turner.Turn(from, flat, a.angularSpeed * dt, facing))
            facing = Quaternion::RotateTowards(from, Quaternion::LookRotation(flat), a.angularSpeed * dt);
    }
    t.SetPosition(pos);
    // Without this the agent's own step would look like a move from outside next frame, and it
    // would be placed anew.
    a.m_lastPosition = t.position();
    if (turns) t.SetRotation(facing);
}

// Turns an upright rotation towards `way` by at most maxDegrees, using sines and cosines in place
// of angles. On false, `out` is untouched. The caller makes sure that `way` is not zero in the xz
// plane.
bool NavMeshSystem::Impl::UprightTurner::Turn(Quaternion from, Vector3 way, float maxDegrees, Quaternion& out) {
    if (std::fabs(from.x) > 1e-6f || std::fabs(from.z) > 1e-6f) return false;
    // The facing's heading (sin, cos of the yaw) straight from the quaternion (0, sin y/2, 0, cos y/2).
    const float norm = from.y * from.y + from.w * from.w;
    if (norm < 1e-12f) return false;
    // Double-angle formulas: y = w = 0.7071 gives s = 1 and c = 0, a yaw of 90 degrees.
    float s = 2 * from.y * from.w / norm, c = (from.w * from.w - from.y * from.y) / norm;
    const float inverseLength = 1.0f / std::sqrt(way.x * way.x + way.z * way.z);
    const float ws = way.x * inverseLength, wc = way.z * inverseLength;
    // Cosine and sine of the angle still to turn; the sign of the sine tells which way round is
    // shorter.
    const float cosToGo = wc * c + ws * s, sinToGo = ws * c - wc * s;
    // The step's sine and cosine are kept from the last call, as agents with equal angular speed
    // share them within a frame.
    if (maxDegrees != m_degrees) {
        m_degrees = maxDegrees;
        const float radians = maxDegrees * Mathf::Deg2Rad;
        m_cos = radians >= Mathf::PI ? -1.0f : std::cos(radians);
        m_sin = std::sin(std::fmin(radians, Mathf::PI));
    }
    // A larger cosine is a smaller angle, so the rest fits into this step and the facing lands
    // exactly on the direction.
    if (cosToGo >= m_cos) {
        s = ws;
        c = wc;
    } else {
        const float sin = sinToGo < 0 ? -m_sin : m_sin;
        // Angle addition for the sine. The old s is still needed for the cosine, so the result
        // waits in turnedS.
        const float turnedS = s * m_cos + c * sin;
        c = c * m_cos - s * sin;
        s = turnedS;
    }
    // Back to a half-angle quaternion, w >= 0, the larger half found by a root and the other by division.
    if (c > -0.5f) {
        const float w = std::sqrt(0.5f * (1 + c));
        out = {0, s / (2 * w), 0, w};
    } else {
        // Near a half turn w approaches zero and dividing by it would lose precision, so y comes
        // from the root. Giving y the sign of s keeps w from going negative.
        const float y = std::copysign(std::sqrt(0.5f * (1 - c)), s);
        out = {0, y, 0, s / (2 * y)};
    }
    return true;
}

void NavMeshSystem::Impl::Step(float dt) {
    // The build waits until some agent or obstacle needs a mesh.
    if (stale && (!agents.empty() || !obstacles.empty())) Build();
    if (!tileCache && !crowd) return;
    if (tileCache) {
        UpdateObstacles(false);
        FinishCarving(k_maxTileRebuildsPerFrame);
    }
    if (!crowd) {
        meshChanged = false;
        return;
    }
    // Goes before the crowd's update so that new requests and parameters are taken up in this same
    // step.
    for (const LiveAgent& live : agents) BeforeCrowd(live);
    // Cleared only once every agent has had the chance to react to it.
    meshChanged = false;
    crowd->update(dt, nullptr);
    // Placing an agent in here can swap in a larger crowd, so AfterCrowd looks its agent up by
    // slot number and holds no pointer from before.
    for (const LiveAgent& live : agents) AfterCrowd(live, dt);
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    if (agent.m_listIndex >= 0) return;
    agent.m_listIndex = static_cast<int>(m->agents.size());
    m->agents.push_back({&agent, &agent.transform()});
    // Built now (so the agent stands on the mesh at once) unless there is a mesh already; a scene load that
    // enables agents builds here, and SceneLoaded then keeps that build.
    m->EnsureBuilt();
    // Submit does nothing for an agent without a destination.
    if (m->Place(agent, agent.transform().position())) m->Submit(agent);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    if (agent.m_listIndex < 0) return;
    m->Unplace(agent);
    std::size_t i = static_cast<std::size_t>(agent.m_listIndex);
    m->agents[i] = m->agents.back();
    m->agents.pop_back();
    // The last agent took over the freed place, so its index must follow.
    if (i < m->agents.size()) m->agents[i].agent->m_listIndex = static_cast<int>(i);
    agent.m_listIndex = -1;
}

bool NavMeshSystem::RequestPath(NavMeshAgent& agent) { return m->Submit(agent); }

bool NavMeshSystem::WarpAgent(NavMeshAgent& agent, Vector3 position) {
    m->EnsureBuilt();
    if (agent.m_listIndex < 0) return false;
    // Keeps the agent where it is when no mesh point lies near the position.
    return m->Place(agent, position, true);
}

void NavMeshSystem::StopAgent(NavMeshAgent& agent) { m->Stop(agent); }

}  // namespace engine
