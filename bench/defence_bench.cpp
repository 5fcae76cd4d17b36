// The tower-defence battle under stress, against the libraries it runs on doing the same work alone.
//
// The game's frame: a 160 x 160 m field with N walkers (the shipped walker template, made very tough) looping
// between two far nodes on the navigation mesh, 200 laser towers (shipped template) with their trigger
// targetters firing hit-scan attacks, and 500 homing rockets (shipped template) kept in flight at the walkers,
// every one from the pools. The libraries' frame: the same counts done directly on DetourCrowd (N agents
// walking the same mesh, the towers' footprints carved out of it as in the game, the crowd sized for N) and Bullet (N kinematic capsules following them, 200 trigger spheres, 500 dynamic
// spheres flying at them, stepped at the same fixed rate, contact pairs walked once). Neither side's shots
// sweep (the rockets are discrete bodies) and neither frame casts a ray or an overlap.
//
// Prints, for N = 250, 500, 1000, 2000: microseconds per frame for both, each split into the physics step, the
// navigation step and the rest, their ratio, and the heap allocations per frame of the game once warm (operator
// new). Then a shipped level at its busiest: Defence2
// with 20 towers and 60 enemies, its pools (made when the scene starts) sized for that: the mean and worst frame
// and allocations.
// The last line is "ratio = X": the game's frame over the libraries' at 1000 agents.
// `defence_bench --shipped-level` runs only the shipped level; `defence_bench --game N` only the game's frame at
// N agents (for profiling), `--libraries N` only the libraries'; `defence_bench --counts N` prints what both sides' Bullet worlds hold and do at N
// agents (objects by kind, pairs, manifolds, box updates, filters); `defence_bench --crowd-work N` what each
// side's crowd is asked to do at N agents (parameters, move requests, corridor lengths, neighbours);
// `defence_bench N...` only the rows of those agent counts.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BulletCounts.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Poolable.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/FlyingAgent.h"
#include "towerdefense/agents/Node.h"
#include "towerdefense/agents/NodeSelector.h"
#include "towerdefense/health/Damager.h"
#include "towerdefense/level/LayerCollisionSettings.h"
#include "towerdefense/level/LevelManager.h"
#include "towerdefense/projectiles/BallisticProjectile.h"
#include "towerdefense/projectiles/LinearProjectile.h"
#include "towerdefense/towers/Tower.h"
#include "towerdefense/towers/TowerPlacementGrid.h"
#include "towerdefense/towers/TowerPurchase.h"

namespace {

using namespace TowerDefense;
using Clock = std::chrono::steady_clock;

constexpr float k_dt = 1.0f / 60;
constexpr int k_towers = 200;
constexpr int k_projectiles = 500;
constexpr int k_warmFrames = 240;
constexpr int k_frames = 300;
constexpr float k_half = 80;  // half the field

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A field with the level's layers kept apart, a level manager in its fighting state and a pool manager.
std::string StressScene() {
    return R"({"objects": [
      {"id": "level", "components": [
        {"type": "LevelManager", "startingCurrency": 1000000, "towerLibrary": "@td/towers/library"},
        {"type": "WaveManager", "waves": ["#wave"]},
        {"type": "LayerCollisionSettings", "ignoredPairs": [[10, 10], [10, 11], [10, 9], [10, 13], [8, 8], [11, 11],
           [11, 13], [8, 13], [9, 13], [12, 12], [12, 8], [12, 11], [12, 10], [12, 13],
           [0, 8], [0, 9], [0, 11], [8, 9]]},
        {"type": "NavMeshSettings", "walkableLayers": 1, "agentRadius": 0.4, "cellSize": 0.4, "tileSize": 48}]},
      {"id": "wave", "components": [{"type": "Wave", "spawnInstructions": [
        {"agentConfiguration": "@td/agents/walker", "delayToSpawn": 100000, "startingNode": "#north"}]}]},
      {"id": "pools", "components": [{"type": "PoolManager"}]},
      {"id": "camera", "tag": "MainCamera", "transform": {"position": [0, 90, -90], "rotation": [45, 0, 0]},
       "components": [{"type": "Camera"}]},
      {"id": "ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [160, 1, 160]}]},
      {"id": "north", "layer": 11, "transform": {"position": [0, 0, 70]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [150, 4, 6], "center": [0, 2, 0]},
        {"type": "Node", "areaMesh": "#north/AreaMeshCreator"}, {"type": "FixedNodeSelector", "linkedNodes": ["#south"]},
        {"type": "AreaMeshCreator", "meshObject": {"triangles": [{"v0": [-70, 0, -2], "v1": [70, 0, -2], "v2": [70, 0, 2]},
                                                                 {"v0": [-70, 0, -2], "v1": [70, 0, 2], "v2": [-70, 0, 2]}]}}]},
      {"id": "south", "layer": 11, "transform": {"position": [0, 0, -70]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [150, 4, 6], "center": [0, 2, 0]},
        {"type": "Node", "areaMesh": "#south/AreaMeshCreator"}, {"type": "FixedNodeSelector", "linkedNodes": ["#north"]},
        {"type": "AreaMeshCreator", "meshObject": {"triangles": [{"v0": [-70, 0, -2], "v1": [70, 0, -2], "v2": [70, 0, 2]},
                                                                 {"v0": [-70, 0, -2], "v1": [70, 0, 2], "v2": [-70, 0, 2]}]}}]},
      {"id": "grid", "layer": 13, "transform": {"position": [-75, 0, -30]}, "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "TowerPlacementGrid", "dimensions": [100, 2], "gridSize": 1.5}]},
      {"id": "grid2", "layer": 13, "transform": {"position": [-75, 0, 30]}, "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "TowerPlacementGrid", "dimensions": [100, 2], "gridSize": 1.5}]}
    ]})";
}

// Where a frame's time goes: the physics step (Bullet, the engine's syncing around it and the trigger and
// contact reports it delivers), the navigation step (DetourCrowd and the engine's work around it) and the rest
// (for the game: the components' hooks, the engine's frame loop, pooling; for the libraries: copying the agents
// into Bullet and steering the shots).
struct Split {
    double physics = 0;
    double navigation = 0;
};

struct Counts {
    double usPerFrame = 0;
    Split us;  // microseconds per frame
    double allocationsPerFrame = 0;
};

// What a crowd is asked to do, sampled each frame just before it steps: how many agents are on the mesh, how many
// move requests it has to plan and wait on, how long their corridors are, how many neighbours and wall segments
// each steers among, and the parameters they carry (`--crowd-work N` prints it for both sides, to check that
// they ask Detour for the same work).
struct CrowdWork {
    long long frames = 0, agents = 0, requesting = 0, waiting = 0, corridorPolys = 0, neighbours = 0, segments = 0, corners = 0;
    float radius = 0, speed = 0, collisionRange = 0, optimisationRange = 0, separation = 0;
    int flags = -1, avoidance = -1, filterType = -1;
    unsigned short includeFlags = 0, excludeFlags = 0;

    void Sample(dtCrowd& crowd) {
        ++frames;
        for (int i = 0; i < crowd.getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd.getAgent(i);
            if (!a || !a->active) continue;
            ++agents;
            requesting += a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ? 1 : 0;
            waiting += a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE || a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH ? 1 : 0;
            corridorPolys += a->corridor.getPathCount();
            neighbours += a->nneis;
            segments += a->boundary.getSegmentCount();
            corners += a->ncorners;
            radius = a->params.radius;
            speed = a->params.maxSpeed;
            collisionRange = a->params.collisionQueryRange;
            optimisationRange = a->params.pathOptimizationRange;
            separation = a->params.separationWeight;
            flags = a->params.updateFlags;
            avoidance = a->params.obstacleAvoidanceType;
            filterType = a->params.queryFilterType;
            includeFlags = crowd.getFilter(filterType)->getIncludeFlags();
            excludeFlags = crowd.getFilter(filterType)->getExcludeFlags();
        }
    }
    void Print(const char* side) const {
        const double f = static_cast<double>(std::max(1LL, frames)), n = static_cast<double>(std::max(1LL, agents));
        std::printf("%-9s agents %.0f, move requests %.2f and waiting %.2f per frame; per agent: corridor %.1f polygons, "
                    "%.1f neighbours, %.1f wall segments, %.1f corners; radius %.2f, speed %.2f, collision range %.2f, "
                    "optimisation range %.2f, separation %.1f, flags 0x%x, avoidance %d, filter %d (include 0x%x, exclude 0x%x)\n",
                    side, static_cast<double>(agents) / f, static_cast<double>(requesting) / f, static_cast<double>(waiting) / f,
                    static_cast<double>(corridorPolys) / n, static_cast<double>(neighbours) / n, static_cast<double>(segments) / n,
                    static_cast<double>(corners) / n, radius, speed, collisionRange, optimisationRange, separation, flags,
                    avoidance, filterType, includeFlags, excludeFlags);
    }
};
CrowdWork* s_gameCrowdWork = nullptr;  // sampled by the navigation clock's start when set

// Seconds spent in the engine's physics and navigation steps, read by systems that run just before and just after
// each of them (the physics system steps at order 100 in the fixed step, navigation at 200 after the updates).
struct StageClock {
    Clock::time_point start;
    double seconds = 0;
};
StageClock s_physicsClock;
StageClock s_navigationClock;
// `--counts`: what each side's Bullet world holds and does, counted after every step of the timed frames.
bool s_counting = false;
bench::BoxUpdateCounter s_boxUpdates;

// Starts (or stops and adds up) a stage's clock.
void MarkStage(StageClock& clock, bool starts) {
    if (starts) clock.start = Clock::now();
    else clock.seconds += Seconds(clock.start, Clock::now());
}
template <bool Starts>
class PhysicsClock : public engine::WorldSystem {
public:
    explicit PhysicsClock(engine::World& world) : m_world(world) {}
    void FixedStep(float) override {
        MarkStage(s_physicsClock, Starts);
        if (!Starts && s_counting) s_boxUpdates.AfterStep(m_world.System<engine::PhysicsWorld>()->bulletWorld());
    }

private:
    engine::World& m_world;
};
template <bool Starts>
class NavigationClock : public engine::WorldSystem {
public:
    explicit NavigationClock(engine::World&) {}
    void AfterUpdate(float) override {
        if (Starts && s_gameCrowdWork)
            if (dtCrowd* crowd = engine::World::Current().System<engine::NavMeshSystem>()->detourCrowd())
                s_gameCrowdWork->Sample(*crowd);
        MarkStage(s_navigationClock, Starts);
    }
};
using PhysicsClockStart = PhysicsClock<true>;
using PhysicsClockStop = PhysicsClock<false>;
using NavigationClockStart = NavigationClock<true>;
using NavigationClockStop = NavigationClock<false>;
BW_WORLD_SYSTEM(PhysicsClockStart, 99);
BW_WORLD_SYSTEM(PhysicsClockStop, 101);
BW_WORLD_SYSTEM(NavigationClockStart, 199);
BW_WORLD_SYSTEM(NavigationClockStop, 201);

// The 200 lasers on the field's two grids, 100 a row: each carves its footprint out of the navigation mesh,
// so both rows are walls the walkers go round.
void PlaceTowers(engine::World& world) {
    for (int i = 0; i < k_towers; ++i) {
        auto* grid = world.FindById(i % 2 ? "grid" : "grid2")->GetComponent<Towers::TowerPlacementGrid>();
        Towers::TowerPurchase::BuyAndPlace("Laser", *grid, {(i / 2) % 100, 0});
    }
}

Counts GameFrame(int agents, int frames = k_frames, CrowdWork* work = nullptr) {
    engine::World world;
    engine::AssetStore& assets = world.assets();
    // Tough walkers, harmless shots: the counts stay as they are for the whole measurement.
    engine::GameObject* walker = assets.LoadTemplate("td/enemies/walker");
    walker->GetComponent<Agents::Agent>()->configuration.maxHealth = 1e9f;
    walker->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = agents;
    engine::GameObject* rocket = assets.LoadTemplate("td/attacks/rocket_1");
    rocket->GetComponent<Core::Health::Damager>()->damage = 0;
    rocket->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = k_projectiles + 100;
    engine::GameObject* laser = assets.LoadTemplate("td/attacks/laser_1");
    laser->GetComponent<Core::Health::Damager>()->damage = 0;
    // Every rocket trails an effect that outlives it briefly, every hit throws sparks and up to 200 towers'
    // strikes are on their way at once: their pools are sized for the field, as a level sizes its own, so the
    // measured frames find them warm.
    laser->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = k_towers;
    assets.LoadTemplate("td/effects/trail")->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = 4 * k_projectiles;
    assets.LoadTemplate("td/effects/spark")->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = 400;
    world.LoadSceneFromText("DefenceStress", StressScene());
    world.Step(k_dt);
    auto* level = Level::LevelManager::instance();
    level->BuildingCompleted();
    auto* north = world.FindById("north")->GetComponent<Agents::Node>();
    std::vector<Agents::Agent*> spawned;
    std::mt19937 random(3);
    for (int i = 0; i < agents; ++i) {
        auto* agent = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(*walker);
        std::uniform_real_distribution<float> x(-70, 70), z(-60, 60);
        agent->transform().SetPosition({x(random), 0, z(random)});
        agent->Initialize();
        agent->SetNode(north);
        agent->MoveToNode();
        spawned.push_back(agent);
    }
    PlaceTowers(world);
    // Rockets: kept in flight, each relaunched from a tower at a walker when it returns to its pool.
    auto* pools = Core::Utilities::PoolManager::instance();
    std::vector<engine::Ref<ActionGameFramework::Projectiles::HomingLinearProjectile>> shots;
    auto launch = [&](int k) {
        auto* shot = Core::Utilities::Poolable::TryGetPoolable<ActionGameFramework::Projectiles::HomingLinearProjectile>(*rocket);
        Agents::Agent* target = spawned[static_cast<std::size_t>(k * 7919) % spawned.size()];
        shot->SetHomingTarget(target);
        const engine::Vector3 from{-75 + static_cast<float>(k % 100) * 1.5f, 3, k % 2 ? -30.0f : 30.0f};
        shot->FireAtPoint(from, target->position());
        return engine::Ref<ActionGameFramework::Projectiles::HomingLinearProjectile>(shot);
    };
    for (int k = 0; k < k_projectiles; ++k) shots.push_back(launch(k));
    (void)pools;
    int next = k_projectiles;
    auto keepInFlight = [&] {
        for (auto& s : shots)
            if (!s || !s->gameObject().activeSelf()) s = launch(next++);
    };
    for (int i = 0; i < k_warmFrames; ++i) {
        keepInFlight();
        world.Step(k_dt);
    }
    // The relaunches are part of the frame, as the libraries' frame relaunches its shots.
    double seconds = 0;
    long long allocations = 0;
    // DEFENCE_BENCH_TRACE: a debugger can stop on bench::AllocationTraced for each allocation of a timed frame.
    if (std::getenv("DEFENCE_BENCH_TRACE")) bench::TraceAllocations(true);
    s_physicsClock.seconds = s_navigationClock.seconds = 0;
    s_boxUpdates = {};
    s_gameCrowdWork = work;
    for (int i = 0; i < frames; ++i) {
        const long long before = bench::AllocationCount();
        const auto t0 = Clock::now();
        keepInFlight();
        world.Step(k_dt);
        seconds += Seconds(t0, Clock::now());
        allocations += bench::AllocationCount() - before;
    }
    bench::TraceAllocations(false);
    s_gameCrowdWork = nullptr;
    if (s_counting) bench::PrintBulletCounts("game", bench::CountBullet(world.System<engine::PhysicsWorld>()->bulletWorld()), s_boxUpdates);
    const Split split{s_physicsClock.seconds * 1e6 / frames, s_navigationClock.seconds * 1e6 / frames};
    return {seconds * 1e6 / frames, split, static_cast<double>(allocations) / frames};
}

struct LibrariesCounts {
    double usPerFrame = 0;
    Split us;  // microseconds per frame
};

LibrariesCounts LibrariesFrame(int agents, int frames = k_frames, CrowdWork* work = nullptr) {
    // The same mesh, built by the engine from the same field with the same towers carved into it.
    engine::World world;
    world.LoadSceneFromText("DefenceStress", StressScene());
    world.Step(k_dt);
    PlaceTowers(world);
    for (int i = 0; i < 10; ++i) world.Step(k_dt);
    dtNavMesh* nav = world.System<engine::NavMeshSystem>()->detourNavMesh();
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(agents, 1.0f, nav);  // sized for its agents, as a program written for them would be
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    query->init(nav, 2048);
    const float ext[3] = {2, 2, 2};
    dtCrowdAgentParams p{};
    p.radius = 0.4f;
    p.height = 1.5f;
    p.maxAcceleration = 12;
    p.maxSpeed = 2.4f;
    p.collisionQueryRange = 4.8f;
    p.pathOptimizationRange = 12;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-70, 70), z(-60, 60);
    auto target = [&](int id, float tz) {
        float pos[3] = {x(random), 0, tz}, nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(id, ref, nearest);
    };
    std::vector<int> ids;
    std::vector<float> goal;
    for (int i = 0; i < agents; ++i) {
        float pos[3] = {x(random), 0, z(random)}, nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest);
        ids.push_back(crowd->addAgent(nearest, &p));
        goal.push_back(70);
        target(ids.back(), 70);
    }

    // Bullet: kinematic capsules following the agents, trigger spheres for the towers, dynamic shots.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
    dynamics.setGravity({0, 0, 0});
    btBoxShape groundShape({80, 0.5f, 80});
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.getWorldTransform().setOrigin({0, -0.5f, 0});
    dynamics.addCollisionObject(&ground, 1, -1);
    btCapsuleShape capsule(0.4f, 0.4f);
    std::vector<std::unique_ptr<btCollisionObject>> bodies;
    for (int i = 0; i < agents; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&capsule);
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o->setActivationState(DISABLE_DEACTIVATION);
        dynamics.addCollisionObject(o.get(), 1 << 8, ~((1 << 8) | 1));
        bodies.push_back(std::move(o));
    }
    // The towers stand where the game's grids place them (the centre of a 1.5 m cell), each a solid box that
    // nothing moving here pairs with, and a trigger sphere for its range.
    btSphereShape range(4.5f);
    btBoxShape towerBox({0.6f, 0.75f, 0.6f});
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    auto addStatic = [&](btCollisionShape* shape, btVector3 at, bool trigger, int group, int mask) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->getWorldTransform().setOrigin(at);
        dynamics.addCollisionObject(o.get(), group, mask);
        triggers.push_back(std::move(o));
    };
    for (int i = 0; i < k_towers; ++i) {
        const btVector3 at{-75 + (static_cast<float>((i / 2) % 100) + 0.5f) * 1.5f, 0, (i % 2 ? -30.0f : 30.0f) + 0.75f};
        addStatic(&range, at, true, 1 << 11, 1 << 8);
        addStatic(&towerBox, at + btVector3{0, 0.75f, 0}, false, 1 << 9, 0);
    }
    // The two nodes' arrival triggers, which the walkers enter and leave, and the two placement grids' triggers.
    btBoxShape nodeBox({75, 2, 3});
    addStatic(&nodeBox, {0, 2, 70}, true, 1 << 11, 1 << 8);
    addStatic(&nodeBox, {0, 2, -70}, true, 1 << 11, 1 << 8);
    btBoxShape gridBox({75, 0.001f, 1.5f});
    addStatic(&gridBox, {0, 0, -28.5f}, true, 1 << 13, 0);
    addStatic(&gridBox, {0, 0, 31.5f}, true, 1 << 13, 0);
    btSphereShape ball(0.2f);
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> shots;
    for (int k = 0; k < k_projectiles; ++k) {
        motions.push_back(std::make_unique<btDefaultMotionState>());
        btRigidBody::btRigidBodyConstructionInfo info(0.2f, motions.back().get(), &ball, {0, 0, 0});
        shots.push_back(std::make_unique<btRigidBody>(info));
        dynamics.addRigidBody(shots.back().get(), 1 << 10, (1 << 8) | 1);
    }
    auto relaunch = [&](int k) {
        btRigidBody& b = *shots[static_cast<std::size_t>(k)];
        const btVector3 from{-75 + static_cast<float>(k % 100) * 1.5f, 3, k % 2 ? -30.0f : 30.0f};
        const float* at = crowd->getAgent(ids[static_cast<std::size_t>(k * 7919) % ids.size()])->npos;
        btTransform t;
        t.setIdentity();
        t.setOrigin(from);
        b.setWorldTransform(t);
        b.setLinearVelocity((btVector3{at[0], at[1], at[2]} - from).normalized() * 10);
        b.activate(true);
    };
    for (int k = 0; k < k_projectiles; ++k) relaunch(k);
    double accumulator = 0;
    double physicsSeconds = 0, navigationSeconds = 0;
    bool sampling = false;
    auto frame = [&] {
        if (sampling) work->Sample(*crowd);
        const auto crowdStart = Clock::now();
        crowd->update(k_dt, nullptr);
        navigationSeconds += Seconds(crowdStart, Clock::now());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(ids[i]);
            btTransform t;
            t.setIdentity();
            t.setOrigin({a->npos[0], a->npos[1] + 0.6f, a->npos[2]});
            bodies[i]->setWorldTransform(t);
            if (std::abs(a->npos[2] - goal[i]) < 3) {
                goal[i] = -goal[i];
                target(ids[i], goal[i]);
            }
        }
        accumulator += k_dt;
        const auto stepStart = Clock::now();
        while (accumulator >= 0.02) {
            accumulator -= 0.02;
            dynamics.stepSimulation(0.02f, 0);
            if (s_counting) s_boxUpdates.AfterStep(dynamics);
            int touching = 0;
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
                touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
            (void)touching;
        }
        physicsSeconds += Seconds(stepStart, Clock::now());
        for (int k = 0; k < k_projectiles; ++k) {
            // Homing: steer at the target, as the game's rockets do every frame.
            btRigidBody& b = *shots[static_cast<std::size_t>(k)];
            const float* at = crowd->getAgent(ids[static_cast<std::size_t>(k * 7919) % ids.size()])->npos;
            const btVector3 here = b.getWorldTransform().getOrigin();
            const btVector3 to = btVector3{at[0], at[1] + 0.6f, at[2]} - here;
            if (to.length2() < 0.5f || std::abs(here.x()) > k_half) relaunch(k);
            else b.setLinearVelocity(to.normalized() * b.getLinearVelocity().length());
        }
    };
    for (int i = 0; i < k_warmFrames; ++i) frame();
    physicsSeconds = navigationSeconds = 0;
    s_boxUpdates = {};
    sampling = work != nullptr;
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const double us = Seconds(t0, Clock::now()) * 1e6 / frames;
    if (s_counting) bench::PrintBulletCounts("libraries", bench::CountBullet(dynamics), s_boxUpdates);
    for (auto& o : bodies) dynamics.removeCollisionObject(o.get());
    for (auto& o : triggers) dynamics.removeCollisionObject(o.get());
    for (auto& b : shots) dynamics.removeRigidBody(b.get());
    dynamics.removeCollisionObject(&ground);
    return {us, {physicsSeconds * 1e6 / frames, navigationSeconds * 1e6 / frames}};
}

// A shipped level at a wave busier than any it ships: Defence2 with 20 towers on its grids (lasers, rockets and
// mortars, firing for real) and 60 tough walkers on its roads. Frames are timed once all 60 are out.
void ShippedLevel() {
    engine::World world;
    world.assets().LoadTemplate("td/enemies/walker")->GetComponent<Agents::Agent>()->configuration.maxHealth = 1e6f;
    world.LoadSceneNow("Defence2");
    // Warm, as a level in its second busy wave is: the level makes every pool the battle draws on when the
    // scene starts; here they are sized for this wave (60 extra walkers, many more rockets and their trails
    // than any shipped wave).
    struct PoolSize {
        const char* templatePath;
        int capacity;
    };
    const PoolSize pools[] = {{"td/enemies/walker", 90},     {"td/enemies/attacker", 20}, {"td/enemies/flier", 20},
                              {"td/attacks/enemy_bolt", 10}, {"td/attacks/laser_1", 10},  {"td/attacks/rocket_1", 24},
                              {"td/attacks/shell_1", 10},    {"td/attacks/super_missile", 48}, {"td/effects/spark", 24},
                              {"td/effects/trail", 64},      {"td/effects/blast", 10}};
    for (const PoolSize& pool : pools)
        world.assets().LoadTemplate(pool.templatePath)->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = pool.capacity;
    world.Step(k_dt);
    auto* level = Level::LevelManager::instance();
    level->currency()->AddCurrency(100000);
    const char* grids[] = {"grid-north", "grid-south", "grid-west", "grid-east"};
    const char* kinds[] = {"Rocket", "Tempest", "Mortar", "Laser"};
    int towers = 0;
    for (int i = 0; towers < 20 && i < 80; ++i) {
        auto* grid = world.FindById(grids[i % 4])->GetComponent<Towers::TowerPlacementGrid>();
        const Towers::IntVector2 cell{(i / 4) % 3, 2 * ((i / 12) % 4)};
        if (Towers::TowerPurchase::BuyAndPlace(kinds[(i / 4) % 4], *grid, cell)) ++towers;
    }
    level->BuildingCompleted();
    auto* start = world.FindById("node-start")->GetComponent<Agents::Node>();
    engine::GameObject* walker = world.assets().LoadTemplate("td/enemies/walker");
    double total = 0, worst = 0;
    long long agentFrames = 0, shotFrames = 0;
    int frames = 0;
    long long allocations = 0;
    const bool trace = std::getenv("DEFENCE_BENCH_TRACE") != nullptr;
    for (int f = 0; f < 60 * 20; ++f) {
        if (f < 60 * 6 && f % 6 == 0) {
            auto* agent = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(*walker);
            agent->transform().SetPosition(start->GetRandomPointInNodeArea());
            agent->Initialize();
            agent->SetNode(start);
        }
        if (f == 60 * 8) s_physicsClock.seconds = s_navigationClock.seconds = 0;
        bench::TraceAllocations(trace && f >= 60 * 8);
        const long long before = bench::AllocationCount();
        const auto t0 = Clock::now();
        world.Step(k_dt);
        const double s = Seconds(t0, Clock::now());
        bench::TraceAllocations(false);
        if (f < 60 * 8) continue;
        allocations += bench::AllocationCount() - before;
        total += s;
        worst = std::max(worst, s);
        ++frames;
        agentFrames += level->numberOfEnemies();
        for (auto* shot : world.FindObjectsOfType<ActionGameFramework::Projectiles::LinearProjectile>()) shotFrames += shot ? 1 : 0;
        for (auto* shot : world.FindObjectsOfType<ActionGameFramework::Projectiles::BallisticProjectile>()) shotFrames += shot ? 1 : 0;
    }
    std::printf("shipped level Defence2, busiest wave: %d towers, %.0f enemies and %.0f projectiles in flight on average: "
                "mean %.3f ms (physics %.3f, navigation %.3f, rest %.3f), worst %.3f ms per frame (%.0fx real time at 60 "
                "frames per second), %.2f allocations per frame\n",
                towers, static_cast<double>(agentFrames) / frames, static_cast<double>(shotFrames) / frames,
                total * 1e3 / frames, s_physicsClock.seconds * 1e3 / frames, s_navigationClock.seconds * 1e3 / frames,
                (total - s_physicsClock.seconds - s_navigationClock.seconds) * 1e3 / frames, worst * 1e3,
                (1.0 / 60) / (total / frames), static_cast<double>(allocations) / frames);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetPrinting(false);
    if (argc > 1 && std::string(argv[1]) == "--shipped-level") {
        ShippedLevel();
        return 0;
    }
    if (argc > 2 && std::string(argv[1]) == "--crowd-work") {
        CrowdWork game, libraries;
        GameFrame(std::atoi(argv[2]), k_frames, &game);
        LibrariesFrame(std::atoi(argv[2]), k_frames, &libraries);
        game.Print("game");
        libraries.Print("libraries");
        return 0;
    }
    if (argc > 2 && std::string(argv[1]) == "--counts") {
        s_counting = true;
        GameFrame(std::atoi(argv[2]), 100);
        LibrariesFrame(std::atoi(argv[2]));
        return 0;
    }
    if (argc > 2 && std::string(argv[1]) == "--libraries") {
        const LibrariesCounts libraries = LibrariesFrame(std::atoi(argv[2]), 3000);
        std::printf("libraries' frame at %s agents: %.1f us (Bullet %.1f, crowd %.1f, rest %.1f)\n", argv[2],
                    libraries.usPerFrame, libraries.us.physics, libraries.us.navigation,
                    libraries.usPerFrame - libraries.us.physics - libraries.us.navigation);
        return 0;
    }
    if (argc > 2 && std::string(argv[1]) == "--game") {
        const Counts game = GameFrame(std::atoi(argv[2]), 3000);
        std::printf("game frame at %s agents: %.1f us (physics %.1f, navigation %.1f, rest %.1f), %.2f allocations\n",
                    argv[2], game.usPerFrame, game.us.physics, game.us.navigation,
                    game.usPerFrame - game.us.physics - game.us.navigation, game.allocationsPerFrame);
        return 0;
    }
    std::printf("defence_bench: %d towers with targetters, %d homing rockets in flight, frames of 1/60 s\n", k_towers,
                k_projectiles);
    std::printf("microseconds per frame, each split into physics step / navigation step / the rest\n");
    std::printf("%6s %9s %22s %11s %22s %7s %12s\n", "agents", "game", "(phys / nav / rest)", "libraries",
                "(Bullet / crowd / rest)", "ratio", "allocs/frame");
    double ratioAt1000 = 0;
    auto split = [](double total, const Split& s) {
        char text[64];
        std::snprintf(text, sizeof text, "(%.0f / %.0f / %.0f)", s.physics, s.navigation, total - s.physics - s.navigation);
        return std::string(text);
    };
    // `defence_bench N...` prints only the rows of those agent counts (short runs to repeat for the noise).
    std::vector<int> counts = {250, 500, 1000, 2000};
    if (argc > 1 && std::atoi(argv[1]) > 0) {
        counts.clear();
        for (int i = 1; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
    }
    for (int agents : counts) {
        const Counts game = GameFrame(agents);
        const LibrariesCounts libraries = LibrariesFrame(agents);
        const double ratio = game.usPerFrame / libraries.usPerFrame;
        if (agents == 1000) ratioAt1000 = ratio;
        std::printf("%6d %9.1f %22s %11.1f %22s %7.2f %12.2f\n", agents, game.usPerFrame, split(game.usPerFrame, game.us).c_str(),
                    libraries.usPerFrame, split(libraries.usPerFrame, libraries.us).c_str(), ratio, game.allocationsPerFrame);
        std::fflush(stdout);
    }
    if (argc > 1) return 0;
    ShippedLevel();
    std::printf("ratio = %.2f\n", ratioAt1000);
    return 0;
}
