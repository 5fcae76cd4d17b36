// Cost of the engine's own machinery, with the heap allocations per frame once warm (the goal is zero):
//
//   BM_Frame               the frame loop: hooks, routines, delayed calls and events for many components.
//   BM_PhysicsSyncEngine   one physics step (PhysicsWorld::FixedStep: sync in, Bullet step, sync out, reports)
//                          with 1000 static box colliders and N trigger spheres moved by their transforms.
//   BM_PhysicsSyncBullet   the same step in a bare Bullet world set up as one would for this scene: static
//                          boxes inactive and never paired with each other, the N spheres kinematic no-response
//                          objects pairing with everything; moving them, stepSimulation, walking the contact
//                          manifolds once. Both report the pairs touching per step, so the work is seen to match.
//   BM_PoolCycle           a physics step with 200 pooled projectiles, N of them returned and taken again.
//   BM_HookWalk            a frame of N objects with three component types (update, update and late update,
//                          fixed update), each hook reading its transform and writing a field, as game components
//                          do. /0: the objects made one after another with nothing else; /1: scattered, each
//                          component made among other heap blocks of mixed sizes (as a copy's settings, names and
//                          lists are), so each hook call's first reads miss the cache unless the engine keeps the
//                          components of one type together.
//
// The object cases (Instantiate, SetActive, pools, pointer hit tests) are in engine_object_bench.cpp.
//
// After the table a summary line per N gives the engine step against Bullet alone (goal: at most 1.2x) and
// the engine's own cost per moved collider, which should stay flat as N grows (the cost follows what moved,
// not the number of colliders). A last line times the two 10-mover fields in alternating blocks and gives the
// median and range of the block ratios: on a loaded machine the separate cases above drift apart by more
// than the difference being measured.
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BulletAllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Microseconds per iteration of the last run of each benchmark case, for the summary lines.
std::map<std::string, double> s_microsPerStep;

template <typename F>
void TimedLoop(benchmark::State& state, const std::string& name, F&& body) {
    long long before = bench::AllocationCount();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    double n = static_cast<double>(state.iterations());
    s_microsPerStep[name] = micros / n;
    state.counters["allocs_per_step"] = static_cast<double>(bench::AllocationCount() - before) / n;
}

class Spinner : public engine::Component {
public:
    static engine::Event<int> s_tick;
    float angle = 0;
    int ticks = 0;
    bool ticker = false;
    void OnUpdate() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform().SetLocalRotation(engine::Quaternion::Euler(0, angle, 0));
        if (ticker) s_tick.Raise(1);
    }
    void OnTick(int n) { ticks += n; }
    void Pulse() {}
    engine::Routine Breathe() {
        for (;;) {
            co_await engine::NextFrame();
            transform().SetLocalScale(engine::Vector3::one() * (1.0f + 0.01f * static_cast<float>(ticks % 10)));
        }
    }
};
engine::Event<int> Spinner::s_tick;
BW_COMPONENT(Spinner, "BenchSpinner") { t.Method("Pulse", &Spinner::Pulse); }

void BM_Frame(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* s = world.CreateObject("spinner")->AddComponent<Spinner>();
        Spinner::s_tick.Subscribe(s, &Spinner::OnTick);
        s->StartRoutine(s->Breathe());
        s->CallRepeating("Pulse", 0.0f, 0.05f);
        s->ticker = i == 0;
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);  // warm up
    long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames));
    // Seconds per component per frame.
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Spinner::s_tick.Clear();
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- hook walk over many components -----------------------------------------------------------------------

class WalkBenchMover : public engine::Component {
public:
    float speed = 1, travelled = 0;
    void OnUpdate() override { travelled += speed * transform().localPosition().x; }
};
BW_COMPONENT(WalkBenchMover, "EngineBenchWalkMover") {}

class WalkBenchLooker : public engine::Component {
public:
    float heading = 0, smoothed = 0;
    void OnUpdate() override { heading += transform().localPosition().z; }
    void OnLateUpdate() override { smoothed = 0.9f * smoothed + 0.1f * heading; }
};
BW_COMPONENT(WalkBenchLooker, "EngineBenchWalkLooker") {}

class WalkBenchStepper : public engine::Component {
public:
    int steps = 0;
    void OnFixedUpdate() override { steps += transform().localPosition().y > 0 ? 1 : 0; }
};
BW_COMPONENT(WalkBenchStepper, "EngineBenchWalkStepper") {}

void BM_HookWalk(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    const bool scattered = state.range(0) != 0;
    const int n = static_cast<int>(state.range(1));
    std::vector<std::unique_ptr<char[]>> others;  // the heap blocks made between the components, kept alive
    std::mt19937 random(7);
    auto other = [&] {
        if (scattered)
            for (int k = 0; k < 3; ++k) others.push_back(std::make_unique<char[]>(32 + random() % 480));
    };
    engine::World world;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = world.CreateObject("walker");
        other();
        go->transform().SetLocalPosition({static_cast<float>(i % 7), 1, static_cast<float>(i % 5)});
        go->AddComponent<WalkBenchMover>();
        other();
        go->AddComponent<WalkBenchLooker>();
        other();
        go->AddComponent<WalkBenchStepper>();
        other();
    }
    // A long field of other data between the frames, as the physics and navigation steps bring in: each frame
    // starts with the components out of the cache, as in the game.
    std::vector<char> flush(8u << 20);
    for (int i = 0; i < 3; ++i) world.Step(0.02f);  // warm up; a frame of one fixed step
    long long before = bench::AllocationCount();
    double walkSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t k = 0; k < flush.size(); k += 64) flush[k] = static_cast<char>(flush[k] + 1);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        world.Step(0.02f);
        walkSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
    state.counters["ns_per_call"] = walkSeconds * 1e9 / frames / (4.0 * n);  // four hook calls per object a frame
    benchmark::DoNotOptimize(flush.data());
}
BENCHMARK(BM_HookWalk)->ArgsProduct({{0, 1}, {1000, 10000}})->Iterations(300)->Unit(benchmark::kMicrosecond);

// ---- physics sync -------------------------------------------------------------------------------------------

constexpr int k_staticColliders = 1000;
constexpr float k_physicsDt = 0.02f;

// A 40 x 25 grid of 2 m boxes, 4 m apart.
engine::Vector3 StaticBoxPosition(int i) {
    return {static_cast<float>(i % 40) * 4.0f, 1.0f, static_cast<float>(i / 40) * 4.0f};
}

// Mover i at frame f: a circle of radius 6 m around its own point of the grid, crossing boxes as it goes.
engine::Vector3 MoverPosition(int i, long long frame) {
    float angle = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
    engine::Vector3 c = StaticBoxPosition((i * 97) % k_staticColliders);
    return {c.x + 6.0f * std::cos(angle), 1.0f, c.z + 6.0f * std::sin(angle)};
}

class SyncBenchReports : public engine::Component {
public:
    static long long s_reports;
    void OnTriggerEnter(engine::Collider&) override { ++s_reports; }
    void OnTriggerExit(engine::Collider&) override { ++s_reports; }
};
long long SyncBenchReports::s_reports = 0;
BW_COMPONENT(SyncBenchReports, "EngineBenchSyncReports") {}

// The engine's field: 1000 static boxes and `moving` trigger spheres moved by their transforms each step.
struct EngineSyncField {
    engine::World world;
    std::vector<engine::Transform*> movers;
    engine::PhysicsWorld* physics = nullptr;
    long long frame = 0;

    explicit EngineSyncField(int moving) {
        engine::Log::SetPrinting(false);
        for (int i = 0; i < k_staticColliders; ++i) {
            engine::GameObject* go = world.CreateObject("wall");
            go->transform().SetPosition(StaticBoxPosition(i));
            go->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        }
        for (int i = 0; i < moving; ++i) {
            engine::GameObject* go = world.CreateObject("walker");
            go->transform().SetPosition(MoverPosition(i, 0));
            auto* sphere = go->AddComponent<engine::SphereCollider>();
            sphere->SetRadius(0.5f);
            sphere->SetIsTrigger(true);
            go->AddComponent<SyncBenchReports>();
            movers.push_back(&go->transform());
        }
        physics = world.System<engine::PhysicsWorld>();
        for (int i = 0; i < 200; ++i) Step();
    }
    void Step() {
        ++frame;
        for (std::size_t i = 0; i < movers.size(); ++i) movers[i]->SetPosition(MoverPosition(static_cast<int>(i), frame));
        physics->FixedStep(k_physicsDt);
    }
};

// The same step in a bare Bullet world (see the top of the file).
struct BulletSyncField {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(1, 1, 1)};
    btSphereShape sphere{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> movers;
    long long frame = 0, touching = 0;

    static btTransform Pose(engine::Vector3 p) { return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)); }

    explicit BulletSyncField(int moving) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        dynamics.setForceUpdateAllAabbs(false);
        for (int i = 0; i < k_staticColliders; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&box);
            o->setWorldTransform(Pose(StaticBoxPosition(i)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Static objects are inactive (Bullet then leaves their boxes alone each step) and never pair with
            // each other; everything else pairs with everything (as in the engine).
            o->forceActivationState(ISLAND_SLEEPING);
            dynamics.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
        for (int i = 0; i < moving; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&sphere);
            o->setWorldTransform(Pose(MoverPosition(i, 0)));
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->forceActivationState(DISABLE_DEACTIVATION);
            dynamics.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            movers.push_back(o.get());
            objects.push_back(std::move(o));
        }
        for (int i = 0; i < 200; ++i) Step();
        touching = 0;
    }
    ~BulletSyncField() {
        for (auto& o : objects) dynamics.removeCollisionObject(o.get());
    }
    void Step() {
        ++frame;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            movers[i]->setWorldTransform(Pose(MoverPosition(static_cast<int>(i), frame)));
            dynamics.updateSingleAabb(movers[i]);
        }
        dynamics.stepSimulation(k_physicsDt, 0);
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
    }
};

void BM_PhysicsSyncEngine(benchmark::State& state) {
    EngineSyncField field(static_cast<int>(state.range(0)));
    long long reports = SyncBenchReports::s_reports;
    TimedLoop(state, "engine/" + std::to_string(state.range(0)), [&] { field.Step(); });
    state.counters["reports_per_step"] =
        static_cast<double>(SyncBenchReports::s_reports - reports) / static_cast<double>(state.iterations());
    state.counters["touching_per_step"] = field.physics->touchingPairCount();
}

void BM_PhysicsSyncBullet(benchmark::State& state) {
    BulletSyncField field(static_cast<int>(state.range(0)));
    TimedLoop(state, "bullet/" + std::to_string(state.range(0)), [&] { field.Step(); });
    // Pairs with contact points: the same work the engine's reports start from.
    state.counters["touching_per_step"] = static_cast<double>(field.touching) / static_cast<double>(state.iterations());
}

// The two fields side by side, timed in alternating blocks of steps so that the machine's load, which drifts
// over seconds, weighs on both alike: the ratio of each pair of blocks, their median and range.
void PrintPairedPhysicsRatio(int moving) {
    EngineSyncField engineField(moving);
    BulletSyncField bulletField(moving);
    constexpr int k_rounds = 15;
    const int steps = std::max(20, 20000 / moving);
    std::vector<double> ratios;
    auto time = [&](auto& field) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) field.Step();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / steps;
    };
    for (int r = 0; r < k_rounds; ++r) {
        const double e = time(engineField);
        const double b = time(bulletField);
        ratios.push_back(e / b);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("physics step, %d static + %d moving colliders, %d alternating pairs of %d-step blocks: engine over "
                "Bullet alone median %.2fx, range %.2f..%.2fx (goal <= 1.2x)\n",
                k_staticColliders, moving, k_rounds, steps, ratios[k_rounds / 2], ratios.front(), ratios.back());
}

BENCHMARK(BM_PhysicsSyncEngine)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsSyncBullet)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- pooled projectiles ------------------------------------------------------------------------------------

// 1000 static boxes and 200 flying projectiles (a sphere on a dynamic body, as the defence shells are); each
// step `cycled` of them go back to the pool (SetActive false) and as many are taken out again (SetActive true,
// placed and launched). Arg 0 is the same field without pool traffic, for the difference.
void BM_PoolCycle(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::World world;
    const int cycled = static_cast<int>(state.range(0));
    for (int i = 0; i < k_staticColliders; ++i) {
        engine::GameObject* go = world.CreateObject("wall");
        go->transform().SetPosition(StaticBoxPosition(i));
        go->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
    }
    constexpr int k_projectiles = 200;
    std::vector<engine::GameObject*> shells;
    std::vector<engine::Rigidbody*> bodies;
    auto launch = [&](int i, long long frame) {
        engine::Rigidbody* rb = bodies[static_cast<std::size_t>(i)];
        rb->SetPosition(MoverPosition(i, frame) + engine::Vector3{0, 3, 0});
        rb->SetVelocity({0, 0, 5});
    };
    for (int i = 0; i < k_projectiles; ++i) {
        engine::GameObject* go = world.CreateObject("shell");
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->useGravity = false;
        shells.push_back(go);
        bodies.push_back(rb);
        launch(i, 0);
    }
    auto* physics = world.System<engine::PhysicsWorld>();
    long long frame = 0;
    int next = 0;
    auto step = [&] {
        ++frame;
        for (int k = 0; k < cycled; ++k) {
            int i = (next + k) % k_projectiles;
            shells[static_cast<std::size_t>(i)]->SetActive(false);
            shells[static_cast<std::size_t>(i)]->SetActive(true);
            launch(i, frame);
        }
        next = (next + cycled) % k_projectiles;
        physics->FixedStep(k_physicsDt);
    };
    for (int i = 0; i < 200; ++i) step();
    TimedLoop(state, "pool/" + std::to_string(cycled), step);
}
BENCHMARK(BM_PoolCycle)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

void PrintPoolSummary() {
    auto steady = s_microsPerStep.find("pool/0");
    auto cycling = s_microsPerStep.find("pool/10");
    if (steady == s_microsPerStep.end() || cycling == s_microsPerStep.end()) return;
    std::printf("pooled projectiles: 10 returned and taken again per step cost %.1f us (%.2f us per return and take)\n",
                cycling->second - steady->second, (cycling->second - steady->second) / 10.0);
}

void PrintPhysicsSummary() {
    for (int moving : {10, 100, 1000}) {
        auto e = s_microsPerStep.find("engine/" + std::to_string(moving));
        auto b = s_microsPerStep.find("bullet/" + std::to_string(moving));
        if (e == s_microsPerStep.end() || b == s_microsPerStep.end()) continue;
        std::printf(
            "physics step, %d static + %d moving colliders: engine %.1f us, Bullet alone %.1f us, ratio %.2fx "
            "(goal <= 1.2x); engine's own cost %.1f us = %.3f us per moved collider\n",
            k_staticColliders, moving, e->second, b->second, e->second / b->second, e->second - b->second,
            (e->second - b->second) / moving);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintPhysicsSummary();
    // After the physics cases at 10 movers: the same ratio from alternating blocks, steadier under load.
    if (s_microsPerStep.count("engine/10")) PrintPairedPhysicsRatio(10);
    PrintPoolSummary();
    return 0;
}
