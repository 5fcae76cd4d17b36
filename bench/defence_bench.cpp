// The tower-defence battle under stress, against the libraries it runs on doing the same work alone.
//
// The game's frame: a 160 x 160 m field with N walkers (the shipped walker template, made very tough) looping
// between two far nodes on the navigation mesh, 200 laser towers (shipped template) with their trigger
// targetters firing hit-scan attacks, and 500 homing rockets (shipped template) kept in flight at the walkers,
// every one from the pools. The libraries' frame: the same counts done directly on DetourCrowd (N agents
// walking the same mesh, the towers' footprints carved out of it as in the game, the crowd sized for N) and
// Bullet (N kinematic capsules following them, 200 trigger spheres, 500 dynamic spheres flying at them, stepped
// at the same fixed rate, contact pairs walked once). Neither side's shots sweep (the rockets are discrete
// bodies) and neither frame casts a ray or an overlap.
//
// How a row is measured. The game's world is built and warmed (240 frames), then the libraries' side (its crowd
// on the game's own mesh, which neither crowd changes) and warmed the same. Then ten rounds, each a block of 30
// game frames and a block of 30 libraries frames, the order swapping every round (game first, libraries first,
// ...). Each side's figure is the median of its ten blocks' microseconds per frame, printed with the fastest and
// slowest block; its split is that of the median block; the ratio is the game's median over the libraries', with
// the range of the ten rounds' own ratios. Both sides do the same frames, take the same statistic and keep every
// block. Why so: on this machine the same frame costs up to twice as much from one second to the next (and from
// one run to the next) while other programs fill the cores' shared cache and memory; arithmetic alone stays
// within a few percent. Timed one after the other, the two sides could land in different spells, which made
// single runs scatter in two groups; alternating blocks put both in the same spells. Between rounds a chase of
// dependent loads through 16 MB samples the machine's memory latency, printed with the row (its median) as a
// rough gauge of how crowded the machine was.
//
// Prints, for N = 250, 500, 1000, 2000: microseconds per frame for both, each split into the physics step, the
// navigation step and the rest, their ratio, the memory gauge and the heap allocations per frame of the game once
// warm (operator new). Then a shipped level at its busiest: Defence2 with 20 towers and 60 enemies, its pools
// (made when the scene starts) sized for that: the mean and worst frame and allocations.
// The last line is "ratio = X": the game's frame over the libraries' at 1000 agents.
// `defence_bench --shipped-level` runs only the shipped level; `defence_bench --game N` only the game's frame at
// N agents (3000 frames, or F with `--game N F`, for profiling), `--libraries N [F]` only the libraries';
// `defence_bench --counts N` prints what both sides' Bullet worlds hold and do at N agents (objects by kind,
// pairs and those whose boxes parted, manifolds, box updates, filters); `defence_bench --crowd-work N` what each side's crowd is asked to do at N agents (parameters, move
// requests, corridor lengths, neighbours); `defence_bench N...` only the rows of those agent counts, and
// `defence_bench --blocks N...` those rows with every round printed.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// The timed frames of a row: rounds of one block of each side.
constexpr int k_rounds = 10;
constexpr int k_blockFrames = k_frames / k_rounds;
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
// into Bullet and steering the shots). A block of frames adds up its seconds here.
struct Tally {
    int frames = 0;
    double seconds = 0, physics = 0, navigation = 0;
    long long allocations = 0;

    double UsPerFrame(double s) const { return frames > 0 ? s * 1e6 / frames : 0; }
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

// The game's side: its world with the stress field, warmed up; `Run` times frames of it.
class GameSide {
public:
    explicit GameSide(int agents) {
        engine::AssetStore& assets = m_world.assets();
        // Tough walkers, harmless shots: the counts stay as they are for the whole measurement.
        engine::GameObject* walker = assets.LoadTemplate("td/enemies/walker");
        walker->GetComponent<Agents::Agent>()->configuration.maxHealth = 1e9f;
        walker->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = agents;
        m_rocket = assets.LoadTemplate("td/attacks/rocket_1");
        m_rocket->GetComponent<Core::Health::Damager>()->damage = 0;
        m_rocket->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = k_projectiles + 100;
        engine::GameObject* laser = assets.LoadTemplate("td/attacks/laser_1");
        laser->GetComponent<Core::Health::Damager>()->damage = 0;
        // Every rocket trails an effect that outlives it briefly, every hit throws sparks and up to 200 towers'
        // strikes are on their way at once: their pools are sized for the field, as a level sizes its own, so
        // the measured frames find them warm.
        laser->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = k_towers;
        assets.LoadTemplate("td/effects/trail")->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = 4 * k_projectiles;
        assets.LoadTemplate("td/effects/spark")->GetComponent<Core::Utilities::Poolable>()->initialPoolCapacity = 400;
        m_world.LoadSceneFromText("DefenceStress", StressScene());
        m_world.Step(k_dt);
        Level::LevelManager::instance()->BuildingCompleted();
        auto* north = m_world.FindById("north")->GetComponent<Agents::Node>();
        std::mt19937 random(3);
        for (int i = 0; i < agents; ++i) {
            auto* agent = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(*walker);
            std::uniform_real_distribution<float> x(-70, 70), z(-60, 60);
            agent->transform().SetPosition({x(random), 0, z(random)});
            agent->Initialize();
            agent->SetNode(north);
            agent->MoveToNode();
            m_spawned.push_back(agent);
        }
        PlaceTowers(m_world);
        // Rockets: kept in flight, each relaunched from a tower at a walker when it returns to its pool.
        for (int k = 0; k < k_projectiles; ++k) m_shots.push_back(Launch(k));
        m_next = k_projectiles;
        for (int i = 0; i < k_warmFrames; ++i) Frame();
    }

    // Times `frames` frames into `tally`; `work`, if given, samples what the crowd is asked each frame.
    void Run(int frames, Tally& tally, CrowdWork* work = nullptr) {
        s_physicsClock.seconds = s_navigationClock.seconds = 0;
        s_gameCrowdWork = work;
        // DEFENCE_BENCH_TRACE: a debugger can stop on bench::AllocationTraced for each allocation of a timed frame.
        bench::TraceAllocations(std::getenv("DEFENCE_BENCH_TRACE") != nullptr);
        const long long before = bench::AllocationCount();
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) Frame();
        tally.seconds += Seconds(t0, Clock::now());
        tally.allocations += bench::AllocationCount() - before;
        bench::TraceAllocations(false);
        s_gameCrowdWork = nullptr;
        tally.frames += frames;
        tally.physics += s_physicsClock.seconds;
        tally.navigation += s_navigationClock.seconds;
    }

    const btDiscreteDynamicsWorld& bullet() { return m_world.System<engine::PhysicsWorld>()->bulletWorld(); }
    dtNavMesh& mesh() { return *m_world.System<engine::NavMeshSystem>()->detourNavMesh(); }

private:
    engine::Ref<ActionGameFramework::Projectiles::HomingLinearProjectile> Launch(int k) {
        auto* shot = Core::Utilities::Poolable::TryGetPoolable<ActionGameFramework::Projectiles::HomingLinearProjectile>(*m_rocket);
        Agents::Agent* target = m_spawned[static_cast<std::size_t>(k * 7919) % m_spawned.size()];
        shot->SetHomingTarget(target);
        const engine::Vector3 from{-75 + static_cast<float>(k % 100) * 1.5f, 3, k % 2 ? -30.0f : 30.0f};
        shot->FireAtPoint(from, target->position());
        return engine::Ref<ActionGameFramework::Projectiles::HomingLinearProjectile>(shot);
    }
    // A frame: the rockets back in their pool are relaunched (as the libraries' frame relaunches its shots),
    // then the world steps.
    void Frame() {
        for (auto& s : m_shots)
            if (!s || !s->gameObject().activeSelf()) s = Launch(m_next++);
        m_world.Step(k_dt);
    }

    engine::World m_world;
    engine::GameObject* m_rocket = nullptr;
    std::vector<Agents::Agent*> m_spawned;
    std::vector<engine::Ref<ActionGameFramework::Projectiles::HomingLinearProjectile>> m_shots;
    int m_next = 0;
};

// The field alone, its towers placed and carved into the mesh: the mesh the libraries' crowd walks when the game's
// world is not there to lend its own (`--libraries N`).
std::unique_ptr<engine::World> FieldWorld() {
    auto world = std::make_unique<engine::World>();
    world->LoadSceneFromText("DefenceStress", StressScene());
    world->Step(k_dt);
    PlaceTowers(*world);
    for (int i = 0; i < 10; ++i) world->Step(k_dt);
    return world;
}

// The libraries' side: the same counts done directly on DetourCrowd and Bullet, warmed up; `Run` times frames.
// Its crowd walks `mesh`, the mesh the engine built for the field (the game's own when both are timed: the same
// tiles in the same memory, which neither crowd changes).
class LibrariesSide {
public:
    LibrariesSide(int agents, dtNavMesh& mesh) {
        m_crowd->init(agents, 1.0f, &mesh);  // sized for its agents, as a program written for them would be
        m_query->init(&mesh, 2048);
        m_params.radius = 0.4f;
        m_params.height = 1.5f;
        m_params.maxAcceleration = 12;
        m_params.maxSpeed = 2.4f;
        m_params.collisionQueryRange = 4.8f;
        m_params.pathOptimizationRange = 12;
        m_params.separationWeight = 2;
        m_params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        for (int i = 0; i < agents; ++i) {
            float pos[3] = {m_x(m_random), 0, m_z(m_random)}, nearest[3];
            dtPolyRef ref = 0;
            m_query->findNearestPoly(pos, k_extent, m_crowd->getFilter(0), &ref, nearest);
            m_ids.push_back(m_crowd->addAgent(nearest, &m_params));
            m_goal.push_back(70);
            Target(m_ids.back(), 70);
        }

        // Bullet: kinematic capsules following the agents, trigger spheres for the towers, dynamic shots.
        m_dynamics.setGravity({0, 0, 0});
        m_ground.setCollisionShape(&m_groundShape);
        m_ground.getWorldTransform().setOrigin({0, -0.5f, 0});
        m_dynamics.addCollisionObject(&m_ground, 1, -1);
        for (int i = 0; i < agents; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&m_capsule);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            o->setActivationState(DISABLE_DEACTIVATION);
            m_dynamics.addCollisionObject(o.get(), 1 << 8, ~((1 << 8) | 1));
            m_bodies.push_back(std::move(o));
        }
        // The towers stand where the game's grids place them (the centre of a 1.5 m cell), each a solid box that
        // nothing moving here pairs with, and a trigger sphere for its range.
        for (int i = 0; i < k_towers; ++i) {
            const btVector3 at{-75 + (static_cast<float>((i / 2) % 100) + 0.5f) * 1.5f, 0, (i % 2 ? -30.0f : 30.0f) + 0.75f};
            AddStatic(&m_range, at, true, 1 << 11, 1 << 8);
            AddStatic(&m_towerBox, at + btVector3{0, 0.75f, 0}, false, 1 << 9, 0);
        }
        // The two nodes' arrival triggers, which the walkers enter and leave, and the two placement grids' triggers.
        AddStatic(&m_nodeBox, {0, 2, 70}, true, 1 << 11, 1 << 8);
        AddStatic(&m_nodeBox, {0, 2, -70}, true, 1 << 11, 1 << 8);
        AddStatic(&m_gridBox, {0, 0, -28.5f}, true, 1 << 13, 0);
        AddStatic(&m_gridBox, {0, 0, 31.5f}, true, 1 << 13, 0);
        for (int k = 0; k < k_projectiles; ++k) {
            m_motions.push_back(std::make_unique<btDefaultMotionState>());
            btRigidBody::btRigidBodyConstructionInfo info(0.2f, m_motions.back().get(), &m_ball, {0, 0, 0});
            m_shots.push_back(std::make_unique<btRigidBody>(info));
            m_dynamics.addRigidBody(m_shots.back().get(), 1 << 10, (1 << 8) | 1);
        }
        for (int k = 0; k < k_projectiles; ++k) Relaunch(k);
        for (int i = 0; i < k_warmFrames; ++i) Frame(nullptr);
    }
    ~LibrariesSide() {
        for (auto& o : m_bodies) m_dynamics.removeCollisionObject(o.get());
        for (auto& o : m_statics) m_dynamics.removeCollisionObject(o.get());
        for (auto& b : m_shots) m_dynamics.removeRigidBody(b.get());
        m_dynamics.removeCollisionObject(&m_ground);
    }
    LibrariesSide(const LibrariesSide&) = delete;
    LibrariesSide& operator=(const LibrariesSide&) = delete;

    void Run(int frames, Tally& tally, CrowdWork* work = nullptr) {
        m_physicsSeconds = m_navigationSeconds = 0;
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i) Frame(work);
        tally.seconds += Seconds(t0, Clock::now());
        tally.frames += frames;
        tally.physics += m_physicsSeconds;
        tally.navigation += m_navigationSeconds;
    }

    const btDiscreteDynamicsWorld& bullet() const { return m_dynamics; }

private:
    static constexpr float k_extent[3] = {2, 2, 2};

    void Target(int id, float tz) {
        float pos[3] = {m_x(m_random), 0, tz}, nearest[3];
        dtPolyRef ref = 0;
        m_query->findNearestPoly(pos, k_extent, m_crowd->getFilter(0), &ref, nearest);
        m_crowd->requestMoveTarget(id, ref, nearest);
    }
    void AddStatic(btCollisionShape* shape, btVector3 at, bool trigger, int group, int mask) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->getWorldTransform().setOrigin(at);
        m_dynamics.addCollisionObject(o.get(), group, mask);
        m_statics.push_back(std::move(o));
    }
    const float* AgentAimedAtBy(int k) const {
        return m_crowd->getAgent(m_ids[static_cast<std::size_t>(k * 7919) % m_ids.size()])->npos;
    }
    void Relaunch(int k) {
        btRigidBody& b = *m_shots[static_cast<std::size_t>(k)];
        const btVector3 from{-75 + static_cast<float>(k % 100) * 1.5f, 3, k % 2 ? -30.0f : 30.0f};
        const float* at = AgentAimedAtBy(k);
        btTransform t;
        t.setIdentity();
        t.setOrigin(from);
        b.setWorldTransform(t);
        b.setLinearVelocity((btVector3{at[0], at[1], at[2]} - from).normalized() * 10);
        b.activate(true);
    }
    void Frame(CrowdWork* work) {
        if (work) work->Sample(*m_crowd);
        const auto crowdStart = Clock::now();
        m_crowd->update(k_dt, nullptr);
        m_navigationSeconds += Seconds(crowdStart, Clock::now());
        for (std::size_t i = 0; i < m_ids.size(); ++i) {
            const dtCrowdAgent* a = m_crowd->getAgent(m_ids[i]);
            btTransform t;
            t.setIdentity();
            t.setOrigin({a->npos[0], a->npos[1] + 0.6f, a->npos[2]});
            m_bodies[i]->setWorldTransform(t);
            if (std::abs(a->npos[2] - m_goal[i]) < 3) {
                m_goal[i] = -m_goal[i];
                Target(m_ids[i], m_goal[i]);
            }
        }
        m_accumulator += k_dt;
        const auto stepStart = Clock::now();
        while (m_accumulator >= 0.02) {
            m_accumulator -= 0.02;
            m_dynamics.stepSimulation(0.02f, 0);
            if (s_counting) s_boxUpdates.AfterStep(m_dynamics);
            int touching = 0;
            for (int m = 0; m < m_dispatcher.getNumManifolds(); ++m)
                touching += m_dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
            (void)touching;
        }
        m_physicsSeconds += Seconds(stepStart, Clock::now());
        for (int k = 0; k < k_projectiles; ++k) {
            // Homing: steer at the target, as the game's rockets do every frame.
            btRigidBody& b = *m_shots[static_cast<std::size_t>(k)];
            const float* at = AgentAimedAtBy(k);
            const btVector3 here = b.getWorldTransform().getOrigin();
            const btVector3 to = btVector3{at[0], at[1] + 0.6f, at[2]} - here;
            if (to.length2() < 0.5f || std::abs(here.x()) > k_half) Relaunch(k);
            else b.setLinearVelocity(to.normalized() * b.getLinearVelocity().length());
        }
    }

    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> m_crowd{dtAllocCrowd(), dtFreeCrowd};
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> m_query{dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
    dtCrowdAgentParams m_params{};
    std::mt19937 m_random{3};
    std::uniform_real_distribution<float> m_x{-70, 70}, m_z{-60, 60};
    std::vector<int> m_ids;
    std::vector<float> m_goal;

    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher{&m_config};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_dynamics{&m_dispatcher, &m_broadphase, &m_solver, &m_config};
    btBoxShape m_groundShape{{80, 0.5f, 80}};
    btCollisionObject m_ground;
    btCapsuleShape m_capsule{0.4f, 0.4f};
    btSphereShape m_range{4.5f};
    btBoxShape m_towerBox{{0.6f, 0.75f, 0.6f}};
    btBoxShape m_nodeBox{{75, 2, 3}};
    btBoxShape m_gridBox{{75, 0.001f, 1.5f}};
    btSphereShape m_ball{0.2f};
    std::vector<std::unique_ptr<btCollisionObject>> m_bodies, m_statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> m_motions;
    std::vector<std::unique_ptr<btRigidBody>> m_shots;
    double m_accumulator = 0;
    double m_physicsSeconds = 0, m_navigationSeconds = 0;
};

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

// The machine's memory latency, sampled between the rounds: a chase of dependent loads through a random cycle of
// 16 MB (larger than a core's caches, within the shared one when it is quiet). Frames of both sides wait on memory
// far more than on arithmetic, so when other programs crowd the shared cache and memory every frame slows, and
// the game's, which goes through more memory, more than the libraries'. Printed with each row, so that a slow
// run can be told from a slower frame.
class MemoryGauge {
public:
    MemoryGauge() : m_next(4u << 20) {
        std::vector<std::uint32_t> order(m_next.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
        for (std::size_t i = 0; i < order.size(); ++i) m_next[order[i]] = order[(i + 1) % order.size()];
    }
    // Nanoseconds per load over `loads` dependent loads.
    double Sample(int loads = 20000) {
        const auto t0 = Clock::now();
        std::uint32_t at = m_at;
        for (int i = 0; i < loads; ++i) at = m_next[at];
        m_at = at;
        const double ns = Seconds(t0, Clock::now()) * 1e9 / loads;
        m_samples.push_back(ns);
        return ns;
    }
    double Median() const {
        std::vector<double> s = m_samples;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[s.size() / 2];
    }

private:
    std::vector<std::uint32_t> m_next;
    std::uint32_t m_at = 0;
    std::vector<double> m_samples;
};

// One side's timed blocks: each block's microseconds per frame, their median and range, and the split of the
// median block.
struct Blocks {
    std::vector<Tally> blocks;

    Tally Total() const {
        Tally t;
        for (const Tally& b : blocks) {
            t.frames += b.frames;
            t.seconds += b.seconds;
            t.physics += b.physics;
            t.navigation += b.navigation;
            t.allocations += b.allocations;
        }
        return t;
    }
    // The blocks from fastest to slowest (by microseconds per frame).
    std::vector<Tally> Sorted() const {
        std::vector<Tally> s = blocks;
        std::sort(s.begin(), s.end(), [](const Tally& a, const Tally& b) { return a.UsPerFrame(a.seconds) < b.UsPerFrame(b.seconds); });
        return s;
    }
    // The median block (of an even count, the two middle ones' mean): its microseconds per frame whole and split.
    Tally MedianBlock() const {
        const std::vector<Tally> s = Sorted();
        if (s.empty()) return {};
        const std::size_t n = s.size();
        const Tally& lo = s[(n - 1) / 2];
        const Tally& hi = s[n / 2];
        auto mean = [&](double Tally::*part) { return (lo.UsPerFrame(lo.*part) + hi.UsPerFrame(hi.*part)) / 2; };
        // As a tally of one frame taking the microseconds as seconds: UsPerFrame of it gives them back.
        Tally m;
        m.frames = 1000000;
        m.seconds = mean(&Tally::seconds);
        m.physics = mean(&Tally::physics);
        m.navigation = mean(&Tally::navigation);
        return m;
    }
    double Median() const { const Tally m = MedianBlock(); return m.UsPerFrame(m.seconds); }
    double Fastest() const { const auto s = Sorted(); return s.empty() ? 0 : s.front().UsPerFrame(s.front().seconds); }
    double Slowest() const { const auto s = Sorted(); return s.empty() ? 0 : s.back().UsPerFrame(s.back().seconds); }
};

std::string SplitText(const Blocks& b) {
    const Tally m = b.MedianBlock();
    const double whole = m.UsPerFrame(m.seconds), physics = m.UsPerFrame(m.physics), navigation = m.UsPerFrame(m.navigation);
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f / %.0f / %.0f)", physics, navigation, whole - physics - navigation);
    return text;
}

std::string RangeText(double lo, double hi, const char* format) {
    char text[48];
    std::snprintf(text, sizeof text, format, lo, hi);
    return text;
}

struct Comparison {
    Blocks game, libraries;
    double ratio = 0;  // the medians' ratio
    double lowestRoundRatio = 0, highestRoundRatio = 0;
    double memoryNs = 0;  // the gauge's median
};

// Both sides built and warmed first, then timed in rounds, each a block of the game's frames and a block of the
// libraries' (the order swapping every round), so that both see the same machine: a slow spell of the host or
// of the cores' shared cache and memory lands on both. Each side's figure is the median of its blocks.
Comparison Compare(int agents, bool printBlocks) {
    GameSide game(agents);
    LibrariesSide libraries(agents, game.mesh());
    MemoryGauge gauge;
    Comparison c;
    for (int round = 0; round < k_rounds; ++round) {
        const double ns = gauge.Sample();
        Tally g, l;
        if (round % 2 == 0) {
            game.Run(k_blockFrames, g);
            libraries.Run(k_blockFrames, l);
        } else {
            libraries.Run(k_blockFrames, l);
            game.Run(k_blockFrames, g);
        }
        c.game.blocks.push_back(g);
        c.libraries.blocks.push_back(l);
        const double ratio = g.UsPerFrame(g.seconds) / l.UsPerFrame(l.seconds);
        c.lowestRoundRatio = round == 0 ? ratio : std::min(c.lowestRoundRatio, ratio);
        c.highestRoundRatio = round == 0 ? ratio : std::max(c.highestRoundRatio, ratio);
        if (printBlocks)
            std::printf("  round %2d: memory %5.1f ns; game %7.1f (%.0f / %.0f), libraries %7.1f (%.0f / %.0f), ratio %.2f\n",
                        round, ns, g.UsPerFrame(g.seconds), g.UsPerFrame(g.physics), g.UsPerFrame(g.navigation),
                        l.UsPerFrame(l.seconds), l.UsPerFrame(l.physics), l.UsPerFrame(l.navigation), ratio);
    }
    c.ratio = c.game.Median() / c.libraries.Median();
    c.memoryNs = gauge.Median();
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetPrinting(false);
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--shipped-level") {
        ShippedLevel();
        return 0;
    }
    const int agents = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    // `--game N F` and `--libraries N F` time F frames (3000 without).
    const int frames = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3000;
    if (first == "--crowd-work") {
        CrowdWork gameWork, librariesWork;
        GameSide game(agents);
        LibrariesSide libraries(agents, game.mesh());
        Tally ignored;
        game.Run(k_frames, ignored, &gameWork);
        libraries.Run(k_frames, ignored, &librariesWork);
        gameWork.Print("game");
        librariesWork.Print("libraries");
        return 0;
    }
    if (first == "--counts") {
        s_counting = true;
        GameSide game(agents);
        LibrariesSide libraries(agents, game.mesh());
        Tally ignored;
        s_boxUpdates = {};
        game.Run(100, ignored);
        bench::PrintBulletCounts("game", bench::CountBullet(game.bullet()), s_boxUpdates);
        s_boxUpdates = {};
        libraries.Run(k_frames, ignored);
        bench::PrintBulletCounts("libraries", bench::CountBullet(libraries.bullet()), s_boxUpdates);
        return 0;
    }
    if (first == "--libraries") {
        const std::unique_ptr<engine::World> field = FieldWorld();
        LibrariesSide libraries(agents, *field->System<engine::NavMeshSystem>()->detourNavMesh());
        Tally t;
        libraries.Run(frames, t);
        std::printf("libraries' frame at %d agents: %.1f us (Bullet %.1f, crowd %.1f, rest %.1f)\n", agents,
                    t.UsPerFrame(t.seconds), t.UsPerFrame(t.physics), t.UsPerFrame(t.navigation),
                    t.UsPerFrame(t.seconds - t.physics - t.navigation));
        return 0;
    }
    if (first == "--game") {
        GameSide game(agents);
        Tally t;
        game.Run(frames, t);
        std::printf("game frame at %d agents: %.1f us (physics %.1f, navigation %.1f, rest %.1f), %.2f allocations\n",
                    agents, t.UsPerFrame(t.seconds), t.UsPerFrame(t.physics), t.UsPerFrame(t.navigation),
                    t.UsPerFrame(t.seconds - t.physics - t.navigation),
                    static_cast<double>(t.allocations) / std::max(1, t.frames));
        return 0;
    }
    // `defence_bench [--blocks] N...` prints only the rows of those agent counts (short runs to repeat for the
    // noise); `--blocks` also prints every round.
    int argi = 1;
    const bool printBlocks = first == "--blocks";
    if (printBlocks) ++argi;
    std::vector<int> counts = {250, 500, 1000, 2000};
    const bool someRows = argi < argc;
    if (someRows) {
        counts.clear();
        for (; argi < argc; ++argi) counts.push_back(std::max(1, std::atoi(argv[argi])));
    }
    std::printf("defence_bench: %d towers with targetters, %d homing rockets in flight, frames of 1/60 s; each side "
                "timed in %d blocks of %d frames, the two sides' blocks alternating\n",
                k_towers, k_projectiles, k_rounds, k_blockFrames);
    std::printf("microseconds per frame: the median block, split into physics step / navigation step / the rest, and the "
                "blocks' range; ratio of the medians and the rounds' range; the memory latency (median between rounds)\n");
    std::printf("%6s %9s %22s %11s %9s %22s %11s %6s %11s %7s %12s\n", "agents", "game", "(phys / nav / rest)", "range",
                "libraries", "(Bullet / crowd / rest)", "range", "ratio", "range", "mem ns", "allocs/frame");
    double ratioAt1000 = 0;
    for (int n : counts) {
        const Comparison c = Compare(n, printBlocks);
        if (n == 1000) ratioAt1000 = c.ratio;
        const Tally total = c.game.Total();
        std::printf("%6d %9.1f %22s %11s %9.1f %22s %11s %6.2f %11s %7.1f %12.2f\n", n, c.game.Median(),
                    SplitText(c.game).c_str(), RangeText(c.game.Fastest(), c.game.Slowest(), "%.0f-%.0f").c_str(),
                    c.libraries.Median(), SplitText(c.libraries).c_str(),
                    RangeText(c.libraries.Fastest(), c.libraries.Slowest(), "%.0f-%.0f").c_str(), c.ratio,
                    RangeText(c.lowestRoundRatio, c.highestRoundRatio, "%.2f-%.2f").c_str(), c.memoryNs,
                    static_cast<double>(total.allocations) / std::max(1, total.frames));
        std::fflush(stdout);
    }
    if (someRows) return 0;
    ShippedLevel();
    std::printf("ratio = %.2f\n", ratioAt1000);
    return 0;
}
