// Cost of object operations the game does while it runs, with the heap allocations per operation (part of
// engine_bench; the goal for the warm cases is zero):
//
//   BM_InstantiateFireball   one copy of the dragon's fireball template (two objects, four components, a
//                            material with a list of values), destroyed again outside the timing.
//   BM_SetActiveToggle       SetActive(false) then SetActive(true) on an object with three components (each
//                            with enable and disable hooks) and two children.
//   BM_PoolGetReturn         a Get and a Return on a warm pool of copies of that object.
//   BM_PointerHitTest        EventSystem::RaycastWidget at a point over N overlapping widgets on two canvases.
//   BM_FrameBesidePool       a frame of 100 active objects with update hooks beside N pooled (inactive) ones
//                            of the same kind: the frame should cost the same whatever N.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "core/pools/GameObjectPool.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Counts its enable and disable hooks, so they are not optimised away.
class ObjectBenchSwitch : public engine::Component {
public:
    int enables = 0;
    int disables = 0;
    float weight = 1;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
BW_COMPONENT(ObjectBenchSwitch, "ObjectBenchSwitch") { t.Setting("weight", &ObjectBenchSwitch::weight); }

// An object with three components and two children, each child with one component.
engine::GameObject* MakeSwitchedObject(engine::World& world) {
    engine::GameObject* root = world.CreateObject("switched");
    for (int i = 0; i < 3; ++i) root->AddComponent<ObjectBenchSwitch>();
    for (int i = 0; i < 2; ++i) world.CreateObject("child", &root->transform())->AddComponent<ObjectBenchSwitch>();
    return root;
}

void BM_InstantiateFireball(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::World world;
    engine::GameObject* tpl = world.assets().LoadTemplate("story/fireball");
    std::vector<engine::GameObject*> copies;
    auto clear = [&] {
        for (engine::GameObject* c : copies) world.DestroyImmediate(c);
        copies.clear();
    };
    for (int i = 0; i < 16; ++i) copies.push_back(world.Instantiate(*tpl));  // warm up
    clear();
    copies.reserve(64);
    if (std::getenv("ENGINE_BENCH_TRACE")) {  // one traced copy: break on bench::AllocationTraced to see each
        bench::TraceAllocations(true);
        copies.push_back(world.Instantiate(*tpl));
        bench::TraceAllocations(false);
        clear();
    }
    long long allocations = 0;
    for (auto _ : state) {
        long long before = bench::AllocationCount();
        copies.push_back(world.Instantiate(*tpl));
        allocations += bench::AllocationCount() - before;
        if (copies.size() == 64) {
            state.PauseTiming();
            clear();
            state.ResumeTiming();
        }
    }
    clear();
    state.counters["allocs_per_copy"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstantiateFireball)->Unit(benchmark::kMicrosecond);

void BM_SetActiveToggle(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::World world;
    engine::GameObject* object = MakeSwitchedObject(world);
    world.Step(1.0f / 60.0f);
    for (int i = 0; i < 8; ++i) {  // warm up
        object->SetActive(false);
        object->SetActive(true);
    }
    long long before = bench::AllocationCount();
    for (auto _ : state) {
        object->SetActive(false);
        object->SetActive(true);
    }
    state.counters["allocs_per_toggle"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(object->GetComponent<ObjectBenchSwitch>()->enables);
}
BENCHMARK(BM_SetActiveToggle);

void BM_PoolGetReturn(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::World world;
    engine::GameObject* prefab = MakeSwitchedObject(world);
    prefab->SetActive(false);
    Core::Utilities::AutoGameObjectPrefabPool pool(engine::Ref<engine::GameObject>(prefab), 8);
    world.Step(1.0f / 60.0f);
    for (int i = 0; i < 8; ++i) pool.Return(pool.Get());  // warm up
    long long before = bench::AllocationCount();
    for (auto _ : state) {
        engine::Ref<engine::GameObject> item = pool.Get();
        pool.Return(item);
    }
    state.counters["allocs_per_get_return"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PoolGetReturn);

// A widget covering the screen rectangle `r` under a root canvas.
engine::Image* MakeBenchWidget(engine::World& world, engine::Canvas& canvas, engine::Rect r) {
    engine::GameObject* go = world.CreateObject("widget", &canvas.transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {r.width, r.height};
    rt->anchoredPosition = {r.x, r.y};
    return go->AddComponent<engine::Image>();
}

void BM_PointerHitTest(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    engine::Canvas* canvases[2];
    for (int k = 0; k < 2; ++k) {
        engine::GameObject* go = world.CreateObject(k ? "front" : "back");
        go->AddComponent<engine::RectTransform>();
        canvases[k] = go->AddComponent<engine::Canvas>();
        canvases[k]->sortOrder = k;
    }
    // Widgets in rows over the screen; half on each canvas, the point over several of them.
    for (int i = 0; i < n; ++i) {
        float x = static_cast<float>((i * 37) % 500);
        float y = static_cast<float>((i * 53) % 900);
        MakeBenchWidget(world, *canvases[i % 2], {x, y, 120, 80});
    }
    world.Step(1.0f / 60.0f);
    engine::EventSystem& events = engine::EventSystem::Current();
    const engine::Vector2 points[] = {{250, 450}, {60, 40}, {530, 950}, {300, 120}};
    for (const auto& p : points) benchmark::DoNotOptimize(events.RaycastWidget(p));  // warm up
    long long before = bench::AllocationCount();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(events.RaycastWidget(points[k]));
        k = (k + 1) % 4;
    }
    state.counters["allocs_per_query"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointerHitTest)->Arg(10)->Arg(100)->Arg(1000);

// Turns a little every update, fixed update and late update.
class ObjectBenchTicker : public engine::Component {
public:
    float angle = 0;
    void OnFixedUpdate() override { angle += 0.5f; }
    void OnUpdate() override { angle += 1.0f; }
    void OnLateUpdate() override { angle -= 0.25f; }
};
BW_COMPONENT(ObjectBenchTicker, "ObjectBenchTicker") {}

void BM_FrameBesidePool(benchmark::State& state) {
    engine::Log::SetPrinting(false);
    engine::World world;
    const int pooled = static_cast<int>(state.range(0));
    // Interleaved, as a pool grown while the game runs is: the active objects are spread among the pooled ones.
    for (int i = 0; i < 100 + pooled; ++i) {
        engine::GameObject* go = world.CreateObject("ticker");
        for (int k = 0; k < 2; ++k) go->AddComponent<ObjectBenchTicker>();
        if (i % (1 + pooled / 100) != 0) go->SetActive(false);
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);  // warm up
    long long before = bench::AllocationCount();
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameBesidePool)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
