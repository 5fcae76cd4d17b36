// The cost of one physics frame through the engine against Bullet alone on the same bodies.
//
//   BM_EngineFrame   World::Step of one fixed step: 200 static trigger volumes, 500 sphere projectiles under
//                    gravity flying through them (sync in, Bullet step, sync out, enter/exit reports to a
//                    counting component); fallen projectiles are relaunched through Rigidbody.
//   BM_BulletFrame   the same bodies in a bare btDiscreteDynamicsWorld: stepSimulation, reading every dynamic
//                    body's transform, relaunching fallen ones and walking the contact manifolds once.
//
// Both report microseconds per frame; the counters give the heap allocations per frame once warm (operator new
// and Bullet's allocator; the goal is 0) and the trigger reports per frame. Goal: the engine frame costs at
// most about twice the bare Bullet frame.
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BulletAllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int k_volumes = 200;
constexpr int k_projectiles = 500;
constexpr float k_dt = 0.02f;
constexpr int k_warmFrames = 300;

// Projectile launch: somewhere over the 100 x 50 field, upwards into the volumes at y = 5.
struct Launcher {
    std::mt19937 random{7};
    std::uniform_real_distribution<float> x{0, 100}, z{0, 50}, up{8, 12}, side{-2, 2};
    engine::Vector3 Position() { return {x(random), 0.5f, z(random)}; }
    engine::Vector3 Velocity() { return {side(random), up(random), side(random)}; }
};

engine::Vector3 VolumePosition(int i) { return {static_cast<float>(i % 20) * 5 + 2, 5, static_cast<float>(i / 20) * 5 + 2}; }

class ReportCounter : public engine::Component {
public:
    static long long s_reports;
    void OnTriggerEnter(engine::Collider&) override { ++s_reports; }
    void OnTriggerExit(engine::Collider&) override { ++s_reports; }
};
long long ReportCounter::s_reports = 0;
BW_COMPONENT(ReportCounter, "PhysicsBenchReportCounter") {}

void BM_EngineFrame(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::World world;
    for (int i = 0; i < k_volumes; ++i) {
        engine::GameObject* go = world.CreateObject("volume");
        go->transform().SetPosition(VolumePosition(i));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        go->AddComponent<ReportCounter>();
    }
    Launcher launcher;
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < k_projectiles; ++i) {
        engine::GameObject* go = world.CreateObject("shell");
        go->transform().SetPosition(launcher.Position());
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetVelocity(launcher.Velocity());
        bodies.push_back(rb);
    }
    auto frame = [&] {
        for (engine::Rigidbody* rb : bodies)
            if (rb->position().y < 0) {
                rb->SetPosition(launcher.Position());
                rb->SetVelocity(launcher.Velocity());
            }
        world.Step(k_dt);
    };
    for (int i = 0; i < k_warmFrames; ++i) frame();
    long long allocations = bench::AllocationCount(), reports = ReportCounter::s_reports;
    for (auto _ : state) frame();
    double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocations) / frames;
    state.counters["reports_per_frame"] = static_cast<double>(ReportCounter::s_reports - reports) / frames;
}

void BM_BulletFrame(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape box(btVector3(1, 1, 1));
    btSphereShape sphere(0.2f);
    std::vector<std::unique_ptr<btCollisionObject>> volumes;
    for (int i = 0; i < k_volumes; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        engine::Vector3 p = VolumePosition(i);
        o->setCollisionShape(&box);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        dynamics.addCollisionObject(o.get());
        volumes.push_back(std::move(o));
    }
    Launcher launcher;
    btVector3 inertia;
    sphere.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto launch = [&](btRigidBody& b) {
        engine::Vector3 p = launcher.Position(), v = launcher.Velocity();
        btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        b.setWorldTransform(t);
        b.setInterpolationWorldTransform(t);
        b.setLinearVelocity(btVector3(v.x, v.y, v.z));
        b.activate(true);
    };
    for (int i = 0; i < k_projectiles; ++i) {
        auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &sphere, inertia));
        launch(*b);
        dynamics.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    long long touching = 0;
    auto frame = [&] {
        for (auto& b : bodies)
            if (b->getWorldTransform().getOrigin().y() < 0) launch(*b);
        dynamics.stepSimulation(k_dt, 0);
        float sum = 0;
        for (auto& b : bodies) sum += b->getWorldTransform().getOrigin().x();
        benchmark::DoNotOptimize(sum);
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
    };
    for (int i = 0; i < k_warmFrames; ++i) frame();
    long long allocations = bench::AllocationCount();
    for (auto _ : state) frame();
    double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocations) / frames;
    benchmark::DoNotOptimize(touching);
    for (auto& b : bodies) dynamics.removeRigidBody(b.get());
    for (auto& o : volumes) dynamics.removeCollisionObject(o.get());
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
