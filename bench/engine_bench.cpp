// Cost of the frame loop itself: hooks, routines, delayed calls and events for many components, with the
// number of heap allocations per frame once warm (the goal is zero).
#include <benchmark/benchmark.h>


#include "bench/support/AllocationCounter.h"
#include "platform/engine/Engine.h"

namespace {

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

}  // namespace

BENCHMARK_MAIN();
