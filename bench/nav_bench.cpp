// The cost of navigation per frame, against Detour's crowd alone on the same mesh and agents.
//
//   BM_NavAgents/N          one World::Step of a 100 x 100 m level (floor and 16 pillars) with N agents
//                           walking to far points (a new one each time one arrives)
//   BM_DetourCrowd/N        dtCrowd::update alone for the same N agents on the same mesh
//   BM_NavObstacleAddRemove one frame that adds a carving obstacle and one that removes it again
//
// Counters: us_per_frame and us_per_agent; us_per_add_remove for the obstacle (two frames, no agents). The engine's figure
// includes the frame loop, the transform write-back and the path state; the goal is to stay within
// about 1.3 x the bare crowd.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSystem.h"
#include "platform/physics/Collider.h"

using namespace engine;

namespace {

constexpr float k_dt = 1.0f / 60.0f;
constexpr int k_warmFrames = 120;

void BuildLevel(World& world) {
    GameObject* floor = world.CreateObject("floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    for (int i = 0; i < 16; ++i) {
        GameObject* pillar = world.CreateObject("pillar");
        pillar->transform().SetPosition({-37.5f + 25.0f * (i % 4), 1, -37.5f + 25.0f * (i / 4)});
        pillar->AddComponent<BoxCollider>()->SetSize({4, 2, 4});
    }
    NavMesh::Build();
}

// Start and goal of agent i: across the level, the same in every benchmark.
struct Trip {
    Vector3 from, to;
};
std::vector<Trip> Trips(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> side(-45, 45);
    std::vector<Trip> trips;
    for (int i = 0; i < n; ++i) {
        float x = side(rng), z = side(rng);
        trips.push_back({{x, 0, z}, {-x, 0, -z}});
    }
    return trips;
}

void Report(benchmark::State& state, double seconds, int agents) {
    double perFrame = seconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = perFrame;
    state.counters["us_per_agent"] = perFrame / agents;
}

void BM_NavAgents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetPrinting(false);
    World world;
    BuildLevel(world);
    auto trips = Trips(n);
    std::vector<NavMeshAgent*> agents;
    for (const Trip& t : trips) {
        GameObject* go = world.CreateObject("agent");
        go->transform().SetPosition(t.from);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetDestination(t.to);
        agents.push_back(a);
    }
    auto turnBack = [&] {
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (!agents[i]->hasPath() && !agents[i]->pathPending()) {
                std::swap(trips[i].from, trips[i].to);
                agents[i]->SetDestination(trips[i].to);
            }
    };
    for (int i = 0; i < k_warmFrames; ++i) world.Step(k_dt);
    double seconds = 0;
    for (auto _ : state) {
        turnBack();
        auto t0 = std::chrono::steady_clock::now();
        world.Step(k_dt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, seconds, n);
}

void BM_DetourCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetPrinting(false);
    World world;
    BuildLevel(world);
    dtNavMesh* nav = world.System<NavMeshSystem>()->detourNavMesh();
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(n, 1.0f, nav);  // sized for its agents, as a program written for n would be
    // The same agent settings the engine uses.
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    query->init(nav, 2048);
    const float ext[3] = {2, 2, 2};
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2;
    p.maxAcceleration = 8;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = 6;
    p.pathOptimizationRange = 15;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    auto trips = Trips(n);
    std::vector<int> ids;
    auto target = [&](int id, Vector3 to) {
        float pos[3] = {to.x, to.y, to.z}, nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(id, ref, nearest);
    };
    for (const Trip& t : trips) {
        float pos[3] = {t.from.x, t.from.y, t.from.z}, nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest);
        int id = crowd->addAgent(nearest, &p);
        target(id, t.to);
        ids.push_back(id);
    }
    auto turnBack = [&] {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[i]);
            float dx = ag->npos[0] - trips[i].to.x, dz = ag->npos[2] - trips[i].to.z;
            if (dx * dx + dz * dz < 0.01f) {
                std::swap(trips[i].from, trips[i].to);
                target(ids[i], trips[i].to);
            }
        }
    };
    for (int i = 0; i < k_warmFrames; ++i) crowd->update(k_dt, nullptr);
    double seconds = 0;
    for (auto _ : state) {
        turnBack();
        auto t0 = std::chrono::steady_clock::now();
        crowd->update(k_dt, nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Report(state, seconds, n);
}

void BM_NavObstacleAddRemove(benchmark::State& state) {
    Log::SetPrinting(false);
    World world;
    BuildLevel(world);
    GameObject* go = world.CreateObject("tower");
    go->transform().SetPosition({10, 1, 10});
    auto* obstacle = go->AddComponent<NavMeshObstacle>();
    obstacle->size = {2, 2, 2};
    world.Step(k_dt);
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        obstacle->SetEnabled(false);
        world.Step(k_dt);
        obstacle->SetEnabled(true);
        world.Step(k_dt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (!obstacle->isCarved()) state.SkipWithError("the obstacle was not carved");
    state.counters["us_per_add_remove"] = seconds * 1e6 / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_NavAgents)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourCrowd)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavObstacleAddRemove)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
