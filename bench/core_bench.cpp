// The costs of the core services that play and the menus pay for.
//
//   BM_GameManagerSave        CompleteLevel on a manager whose store holds 50 completed levels: the game's own
//                             store conversion, key derivation, AES and the durable write (the plain saver's
//                             save and load of such a store are measured by save_bench)
//   BM_GameManagerLoad        creating the manager over that save file: LoadData with key derivation
//   BM_PoolGetReturn          one Get and one Return on a warm pool of numbers (the pool's own bookkeeping)
//   BM_ComponentPoolGetReturn the same on a warm component pool (objects switched on and off)
//   BM_WeightedSelection      one weighted pick among 100 elements, whole-number and floating-point weights
//
// Goals: a pool pair and a weighted pick stay well under a microsecond (they run many times per frame in
// tower-defence waves); a manager save stays within a few percent of save_bench's BM_Save.
#include "core/collections/IListExtensions.h"
#include "core/game/GameManager.h"
#include "core/pools/EngineComponentPool.h"
#include "platform/services/Application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using Core::Game::GameManager;

std::filesystem::path BenchFolder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/brimwald-core-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        ::setenv("BRIMWALD_DEVICE_ID", "bench-device-0123456789abcdef", 1);
        engine::Application::SetDataFolder(pattern);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// A world with a catalogue of 50 levels and a manager that has completed all of them.
struct ManagerWorld {
    ManagerWorld() {
        BenchFolder();
        engine::Log::SetPrinting(false);
        catalogue = world.assets().Create<Core::Game::LevelList>("levels/bench");
        for (int i = 1; i <= 50; ++i) {
            Core::Game::LevelItem item;
            item.id = "level-" + std::to_string(i);
            item.sceneName = "Level" + std::to_string(i);
            catalogue->levels.push_back(item);
        }
        catalogue->OnAssetLoaded();
        manager = Make();
        for (const auto& level : catalogue->levels) manager->CompleteLevel(level.id, 1 + static_cast<int>(level.id.size() % 3));
    }
    GameManager* Make() {
        auto* m = world.CreateObject("Game Manager")->AddComponent<GameManager>();
        m->levelList = catalogue;
        return m;
    }
    engine::World world;
    Core::Game::LevelList* catalogue = nullptr;
    GameManager* manager = nullptr;
};

void BM_GameManagerSave(benchmark::State& state) {
    ManagerWorld w;
    for (auto _ : state) w.manager->CompleteLevel("level-17", 3);
}

void BM_GameManagerLoad(benchmark::State& state) {
    ManagerWorld w;
    w.world.DestroyImmediate(&w.manager->gameObject());
    for (auto _ : state) {
        GameManager* loaded = w.Make();
        if (loaded->dataStore().completedLevels.size() != 50) state.SkipWithError("the save did not load");
        state.PauseTiming();
        w.world.DestroyImmediate(&loaded->gameObject());
        state.ResumeTiming();
    }
}

void BM_PoolGetReturn(benchmark::State& state) {
    int made = 0;
    Core::Utilities::Pool<int> pool([&] { return ++made; }, 16);
    for (auto _ : state) {
        int item = pool.Get();
        benchmark::DoNotOptimize(item);
        pool.Return(item);
    }
}

class Spark : public engine::Component {};
BW_COMPONENT(Spark, "CoreBenchSpark") {}

void BM_ComponentPoolGetReturn(benchmark::State& state) {
    engine::World world;
    auto* prefab = world.CreateObject("Spark")->AddComponent<Spark>();
    Core::Utilities::AutoComponentPrefabPool<Spark> pool(engine::Ref<Spark>(prefab), 16);
    for (auto _ : state) {
        engine::Ref<Spark> item = pool.Get();
        Spark* raw = item.get();
        benchmark::DoNotOptimize(raw);
        pool.Return(item);
    }
}

void BM_WeightedSelection(benchmark::State& state) {
    engine::World world;
    std::vector<int> weights(100);
    for (int i = 0; i < 100; ++i) weights[static_cast<std::size_t>(i)] = 1 + i % 7;
    int sum = 0;
    for (int w : weights) sum += w;
    const bool floating = state.range(0) != 0;
    for (auto _ : state) {
        namespace lists = Core::Utilities::IListExtensions;
        const int index = floating
                              ? lists::WeightedSelectionIndex(weights, static_cast<float>(sum), [](int w) { return static_cast<float>(w); })
                              : lists::WeightedSelectionIndex(weights, sum, [](int w) { return w; });
        benchmark::DoNotOptimize(index);
    }
}

}  // namespace

BENCHMARK(BM_GameManagerSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameManagerLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolGetReturn);
BENCHMARK(BM_ComponentPoolGetReturn);
BENCHMARK(BM_WeightedSelection)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
