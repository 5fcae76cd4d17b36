// Four ad-SDK threads (two per simulated network) deliver callbacks while the main thread runs frames, shows and
// closes ads and loads scenes whose adapters the callbacks target; run under the tsan preset. Every queued
// effect runs once on the main thread, rewards equal the rewarded videos played to their end, and callbacks for
// adapters of an unloaded scene do nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/packages/ads/AdMob.h"
#include "platform/packages/ads/EngineAds.h"
#include "shop_ads/ads/AdapterAdMob.h"
#include "shop_ads/ads/AdapterEngineAds.h"
#include "shop_ads/ads/ThreadSaveExecutor.h"

using Adwick::Adapters::AdAdapter;
using Adwick::Adapters::AdapterAdMob;
using Adwick::Adapters::AdapterEngineAds;
using Adwick::Service::ThreadSaveExecutor;

namespace {

constexpr std::uint64_t kCallbacksPerThread = 10'000;
constexpr int kProbesPerNetworkPerFrame = 8;

// A scene component the probes' effects touch through a weak handle.
class AdStressTarget : public engine::Component {
public:
    int hits = 0;
};

BW_COMPONENT(AdStressTarget, "ThreadTest.AdStressTarget") {}

ads::NetworkBehaviour StressBehaviour(std::uint64_t seed) {
    ads::NetworkBehaviour b;
    b.initializeSeconds = 0;
    b.loadSecondsMin = b.loadSecondsMax = 0;
    b.fillRate = 1.0f;  // a failed load is never retried: with failures the shows would soon stop
    b.noFillMessages = {"No fill."};
    b.interstitialSeconds = 0.02f;
    b.rewardedSeconds = 0.2f;  // about 12 frames: some play to the end, some are closed early
    b.appOpenSeconds = 0.02f;
    b.interstitialCloseAfter = b.rewardedCloseAfter = b.appOpenCloseAfter = 0;
    b.callbackThreads = 2;
    b.lockstep = false;  // the SDK threads run free of the frames
    b.seed = seed;
    b.mediationAdapters = {"GADMobileAds"};
    b.rewardedPlacements = {"Rewarded_Android"};
    return b;
}

// A scene whose adapters start their networks again, so callbacks for them are in flight when it unloads.
std::string StressScene(int n) {
    return R"({ "objects": [
      { "id": "scene-ads", "components": [
        { "type": "AdapterEngineAds", "AndroidKey": "1",
          "AndroidPlacements": { "Interstitial": "Interstitial_Android", "Rewarded": "Rewarded_Android", "Banner": "Banner_Android" } },
        { "type": "AdapterAdMob",
          "AndroidPlacements": { "Interstitial": "i", "Rewarded": "r", "Banner": "b" },
          "AndroidAppOpen": { "Load": true, "PlacementId": "o" } } ] },
      { "id": "target", "name": "target )" + std::to_string(n) + R"(", "components": [ { "type": "ThreadTest.AdStressTarget" } ] } ] })";
}

TEST(AdCallbackStress, FourSdkThreadsWhileFramesRunAndScenesLoad) {
    engine::Log::SetPrinting(false);
    engine::LogCapture capture;
    const std::thread::id mainThread = std::this_thread::get_id();
    {
        engine::World world;
        auto admobNet = ads::SimulatedNetwork::OpenWith(admob::k_NetworkName, StressBehaviour(3));
        auto engineNet = ads::SimulatedNetwork::OpenWith(engineads::k_NetworkName, StressBehaviour(4));

        // The run's own ad services: persistent, as the game has them.
        ThreadSaveExecutor::Ensure();
        engine::GameObject* services = world.CreateObject("services");
        world.DontDestroyOnLoad(*services);
        auto* admob = services->AddComponent<AdapterAdMob>();
        admob->AndroidPlacements = {true, "interstitial", true, "rewarded", true, "banner"};
        auto* engineAds = services->AddComponent<AdapterEngineAds>();
        engineAds->AndroidKey = "1234567";
        engineAds->AndroidPlacements = {true, "Interstitial_Android", true, "Rewarded_Android", true, "Banner_Android"};
        admob->Initialize();
        engineAds->Initialize();

        int rewards = 0, shows = 0, earlyCloses = 0, sceneLoads = 0;
        bool rewardOffMain = false, effectOffMain = false;
        std::vector<int> effects;  // per probe: how often its effect ran (main thread only)
        std::atomic<std::size_t> probesTaken{0};  // probes an SDK thread has run
        auto reward = [&](const std::string&, const std::string&, float) {
            if (std::this_thread::get_id() != mainThread) rewardOffMain = true;
            ++rewards;
        };
        auto LoadNextScene = [&] {
            world.LoadSceneFromText("Stress", StressScene(sceneLoads++));
            engine::GameObject* sceneAds = world.FindById("scene-ads");
            sceneAds->GetComponent<AdapterEngineAds>()->Initialize();
            sceneAds->GetComponent<AdapterAdMob>()->Initialize();
        };
        auto ProbeFrom = [&](ads::SimulatedNetwork& network) {
            engine::Ref<AdStressTarget> target(world.FindFirstObjectOfType<AdStressTarget>());
            for (int i = 0; i < kProbesPerNetworkPerFrame; ++i) {
                std::size_t id = effects.size();
                effects.push_back(0);
                // On an SDK thread: queue an effect on the game, as an adapter does.
                network.After(0, [&, id, target] {
                    ++probesTaken;
                    ThreadSaveExecutor::Execute([&, id, target] {
                        if (std::this_thread::get_id() != mainThread) effectOffMain = true;
                        ++effects[id];
                        if (AdStressTarget* t = target.get()) ++t->hits;  // gone after a scene load: skipped
                    });
                });
            }
        };
        auto MinDelivered = [&] {
            std::uint64_t least = UINT64_MAX;
            for (auto* n : {admobNet.get(), engineNet.get()})
                for (std::uint64_t d : n->DeliveredPerThread()) least = std::min(least, d);
            return least;
        };

        LoadNextScene();
        long long frame = 0;
        while (MinDelivered() < kCallbacksPerThread) {
            ASSERT_LT(++frame, 2'000'000) << "callbacks stopped arriving";
            // The SDK threads run free during a frame, but the next frame waits until they have taken the probes
            // posted so far. Without that, on a loaded machine the frames outran the threads: the backlog grew
            // without bound, ads ended seconds of network time after they were due, and whether any video was
            // closed before its end (or shown at all) depended on the machine's load.
            while (probesTaken.load() < effects.size()) std::this_thread::yield();
            ProbeFrom(*admobNet);
            ProbeFrom(*engineNet);
            std::pair<ads::SimulatedNetwork*, AdAdapter*> pairs[] = {{admobNet.get(), admob}, {engineNet.get(), engineAds}};
            for (auto [network, adapter] : pairs) {
                if (network->FullScreen()) {
                    if (frame % 29 == 0 && network->CloseFullScreen()) ++earlyCloses;
                    continue;
                }
                if (adapter->IsReadyRewarded()) {
                    adapter->ShowRewarded(reward);
                    ++shows;
                } else if (adapter->IsReadyInterstitial()) {
                    adapter->ShowInterstitial();
                    ++shows;
                }
            }
            if (frame % 40 == 0) LoadNextScene();
            world.Step(1.0f / 60.0f);
        }
        // Let everything in flight arrive.
        for (int settle = 0; settle < 100000; ++settle) {
            world.Step(1.0f / 60.0f);
            if (admobNet->Idle() && engineNet->Idle() && ThreadSaveExecutor::PendingCount() == 0 &&
                world.mainThreadQueue()->PendingCount() == 0)
                break;
            std::this_thread::yield();
        }
        world.Step(1.0f / 60.0f);

        std::uint64_t completedVideos = admobNet->EndedShows(ads::FullScreenKind::Rewarded, true) +
                                        engineNet->EndedShows(ads::FullScreenKind::Rewarded, true);
        std::uint64_t closedVideos = admobNet->EndedShows(ads::FullScreenKind::Rewarded, false) +
                                     engineNet->EndedShows(ads::FullScreenKind::Rewarded, false);
        EXPECT_FALSE(rewardOffMain);
        EXPECT_FALSE(effectOffMain);
        EXPECT_EQ(static_cast<std::uint64_t>(rewards), completedVideos);
        EXPECT_GT(completedVideos, 0u);
        EXPECT_GT(closedVideos, 0u) << shows << " shows, " << earlyCloses << " early closes in " << frame << " frames";  // and paid nothing
        EXPECT_GT(earlyCloses, 0);
        EXPECT_GT(shows, 0);
        EXPECT_GT(sceneLoads, 10);
        std::size_t notOnce = std::count_if(effects.begin(), effects.end(), [](int n) { return n != 1; });
        EXPECT_EQ(notOnce, 0u) << "of " << effects.size() << " queued effects";
        for (auto* n : {admobNet.get(), engineNet.get()})
            for (std::uint64_t d : n->DeliveredPerThread()) EXPECT_GE(d, kCallbacksPerThread);
    }
    engine::Log::SetPrinting(true);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

}  // namespace
