// The two network adapters on their simulated SDKs: start-up, loads, readiness, shows, rewards and reloads,
// with every log line in the fixed formats.
#include <gtest/gtest.h>

#include "platform/packages/ads/AdScreen.h"
#include "shop_ads/ads/AdTestSupport.h"
#include "shop_ads/ads/AdapterAdMob.h"
#include "shop_ads/ads/AdapterEngineAds.h"
#include "shop_ads/ads/ThreadSaveExecutor.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using Adwick::Adapters::AdapterAdMob;
using Adwick::Adapters::AdapterEngineAds;
using ads::AdScreen;
using testing_support::TestWorld;

namespace {

// Runs both ad adapters against simulated networks, so start-up, loads and shows finish only as
// the test world is stepped. The helpers open a network with a chosen behaviour first, then create
// the adapter and fill in its ad ids; the test itself must call Initialize and step before
// anything can be ready. Results are read back through the readiness calls, the captured log and
// the reward strings that CountRewards collects in the fixture.
class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Printing is a process-wide setting, so TearDown has to switch it back on. LogCapture
        // still receives the lines while printing is off, and the tests depend on that.
        engine::Log::SetPrinting(false);
        // GoogleTest builds the members before SetUp, so the world w already exists when the
        // executor is ensured.
        Adwick::Service::ThreadSaveExecutor::Ensure();
    }
    void TearDown() override { engine::Log::SetPrinting(true); }

    AdapterAdMob* AdMob(ads::NetworkBehaviour behaviour = ads_testing::QuickBehaviour()) {
        ads::SimulatedNetwork::OpenWith(admob::k_NetworkName, behaviour);
        auto* a = w.Create("AdMob")->AddComponent<AdapterAdMob>();
        a->AndroidPlacements = {true, "interstitial-unit", true, "rewarded-unit", true, "banner-unit"};
        a->AndroidAppOpen = {true, "app-open-unit"};
        return a;
    }
    AdapterEngineAds* EngineAds(ads::NetworkBehaviour behaviour = ads_testing::QuickBehaviour()) {
        // The rewarded placement listed here must match the id given to the adapter below. The
        // parameter is a copy, so the caller's behaviour is left unchanged.
        behaviour.rewardedPlacements = {"Rewarded_Android"};
        ads::SimulatedNetwork::OpenWith(engineads::k_NetworkName, behaviour);
        auto* a = w.Create("EngineAds")->AddComponent<AdapterEngineAds>();
        a->AndroidKey = "1234567";
        a->AndroidPlacements = {true, "Interstitial_Android", true, "Rewarded_Android", true, "Banner_Android"};
        return a;
    }
    Adwick::Adapters::RewardCallback CountRewards() {
        // The callback writes into the fixture, so it must not outlive it. Provider, reward and
        // amount are joined with slashes: AdMob, coins and 10 become "AdMob/coins/10".
        return [this](const std::string& provider, const std::string& reward, float amount) {
            rewards.push_back(engine::Str(provider, "/", reward, "/", amount));
        };
    }

    TestWorld w;
    engine::LogCapture log;
    std::vector<std::string> rewards;
};

TEST_F(AdapterTest, AdMobStartsLoadsEveryFormatAndLogsThroughTheQueue) {
    AdapterAdMob* a = AdMob();
    a->Initialize();
    a->Initialize();  // a second call before the start-up completes starts the SDK again
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](auto& e) { return e.message == "AdapterAdMob.Initialize"; }),
              2);
    // Initialize only asks for the start-up. The adapter counts as initialized once stepping has
    // delivered the network's answer.
    EXPECT_FALSE(a->Initialized());
    w.StepSeconds(0.5f);
    EXPECT_TRUE(a->Initialized());
    a->Initialize();  // now it is a no-op
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnInitialized"));
    EXPECT_TRUE(log.Contains("AdapterAdMob.AdapterReady: Adapter=GADMobileAds"));
    EXPECT_TRUE(log.Contains("AdapterAdMob.AdapterNotReady: Adapter=com.example.SleepyAdapter"));
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnInterstitialLoaded: MediationAdapter=com.google.ads.mediation.admob.AdMobAdapter"));
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnRewardedAdLoaded: MediationAdapter="));
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnBannerAdLoaded: MediationAdapter="));
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnAppOpenAdLoaded: MediationAdapter="));
    EXPECT_TRUE(a->IsReadyInterstitial());
    EXPECT_TRUE(a->IsReadyRewarded());
    EXPECT_TRUE(a->IsReadyBanner());
    EXPECT_TRUE(a->IsReadyAppOpen());
    // These are read through the class, not through a: they are static and so shared by every
    // AdapterAdMob.
    EXPECT_TRUE(AdapterAdMob::InterstitialLoaded && AdapterAdMob::RewardedAdLoaded && AdapterAdMob::BannerLoaded);
    // An empty queue shows that stepping has run all the callbacks posted to the executor, with
    // none left waiting.
    EXPECT_EQ(Adwick::Service::ThreadSaveExecutor::PendingCount(), 0u);
}

TEST_F(AdapterTest, AdMobRewardedVideoRewardsOnceWhenWatchedToTheEndAndNeverWhenClosedEarly) {
    AdapterAdMob* a = AdMob();
    a->Initialize();
    w.StepSeconds(0.5f);
    a->ShowRewarded(CountRewards());
    // The ad is spent within the ShowRewarded call itself; no step is needed before it stops being
    // ready.
    EXPECT_FALSE(a->IsReadyRewarded());  // used up
    w.Step();
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(AdScreen::FullScreenAd().has_value());
    EXPECT_EQ(AdScreen::FullScreenAd()->kind, ads::FullScreenKind::Rewarded);
    // Long enough for the video to play out and close without CloseFullScreenAd being called,
    // which is the case that earns the reward.
    w.StepSeconds(1.2f);
    EXPECT_EQ(rewards, std::vector<std::string>{"AdMob/coins/10"});
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnRewardedAdUserEarnedReward: Reward=coins, Amount=10"));
    EXPECT_FALSE(AdScreen::FullScreenAd().has_value());
    w.StepSeconds(0.3f);  // reloaded after closing
    EXPECT_TRUE(a->IsReadyRewarded());

    a->ShowRewarded(CountRewards());
    w.StepSeconds(0.2f);
    // Closing is refused at 0.2 s and accepted at 0.2 + 0.4 = 0.6 s, so the close control appears
    // somewhere between the two.
    EXPECT_FALSE(AdScreen::CloseFullScreenAd());  // no close control yet
    w.StepSeconds(0.4f);
    EXPECT_TRUE(AdScreen::CloseFullScreenAd());
    // Runs past the moment the full video would have ended, so a reward paid late would show up in
    // the count below, and leaves time for the reload.
    w.StepSeconds(1.5f);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(a->IsReadyRewarded());  // closing early also reloads
}

TEST_F(AdapterTest, AdMobEmptyUnitIsNeverRequestedAndTheBannerStaysReadyAfterALaterFailure) {
    AdapterAdMob* a = AdMob();
    // Cleared before Initialize, so that the loads made at start-up already see the empty id.
    a->AndroidPlacements.Interstitial = "";
    a->Initialize();
    w.StepSeconds(0.5f);
    EXPECT_FALSE(a->IsReadyInterstitial());
    // The short text matches both OnInterstitialLoaded and OnInterstitialFailedToLoad, so this
    // also rules out a request that was made and failed.
    EXPECT_FALSE(log.Contains("OnInterstitial"));
    ASSERT_TRUE(a->IsReadyBanner());
    a->AndroidPlacements.Banner = "";
    a->RequestBanner();  // fails: no unit
    w.StepSeconds(0.3f);
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnBannerFailedToLoad: Error=Invalid request: the ad unit id is empty."));
    // The failed request does not withdraw the readiness won by the earlier load.
    EXPECT_TRUE(a->IsReadyBanner());
}

TEST_F(AdapterTest, AdMobLoadFailuresAreLoggedAndNotRetried) {
    ads::NetworkBehaviour empty = ads_testing::QuickBehaviour();
    // With a fill rate of 0 the start-up still succeeds, but each load fails with the message
    // given below.
    empty.fillRate = 0;
    empty.noFillMessages = {"No fill."};
    AdapterAdMob* a = AdMob(empty);
    a->Initialize();
    // Far longer than a quick load takes, so a retry would have time to log a second failure and
    // raise the count below to 2.
    w.StepSeconds(2);
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnInterstitialFailedToLoad: Error=No fill."));
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnRewardedAdFailedToLoad: Error=No fill."));
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnAppOpenAdFailedToLoad: Error=No fill."));
    EXPECT_FALSE(a->IsReadyInterstitial());
    EXPECT_FALSE(a->IsReadyRewarded());
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](auto& e) { return e.message.find("OnInterstitialFailedToLoad") != std::string::npos; }),
              1);
}

TEST_F(AdapterTest, AdMobAppOpenAdIsNotReadyWhileOnScreenAndReloadsAfterClosing) {
    AdapterAdMob* a = AdMob();
    a->Initialize();
    w.StepSeconds(0.5f);
    a->ShowAppOpen();
    // One step puts an ad on screen, as the rewarded test shows; the second leaves time for the
    // callbacks' log lines.
    w.Step(2);
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnAdFullScreenContentOpened"));
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnAdImpressionRecorded"));
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnAdPaid"));
    EXPECT_TRUE(a->_present());
    EXPECT_FALSE(a->IsReadyAppOpen());
    // Covers the rest of the ad, its closing and the load that follows, so the ad is ready again
    // at the end.
    w.StepSeconds(1.5f);
    EXPECT_TRUE(log.Contains("AdapterAdMob.OnAdFullScreenContentClosed"));
    EXPECT_FALSE(a->_present());
    EXPECT_TRUE(a->IsReadyAppOpen());
}

TEST_F(AdapterTest, EngineAdsRewardsACompletedRewardedShowOnceAndReloadsEveryPlacementAfterItsShow) {
    AdapterEngineAds* a = EngineAds();
    a->Initialize();
    w.StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnInitializationComplete"));
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnAdLoaded: PlacementId=Interstitial_Android"));
    EXPECT_TRUE(log.Contains("AdapterEngineAds.BannerLoaded"));
    // The comparison is ordered: interstitial first, then rewarded. The banner is not in this list
    // and is checked through IsReadyBanner instead.
    EXPECT_EQ(a->Loaded(), (std::vector<std::string>{"Interstitial_Android", "Rewarded_Android"}));
    EXPECT_TRUE(a->IsReadyBanner());

    a->ShowRewarded(CountRewards());
    w.Step(2);
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnShowStart: PlacementId=Rewarded_Android"));
    EXPECT_FALSE(a->IsReadyRewarded());
    w.StepSeconds(1.2f);
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnShowComplete: PlacementId=Rewarded_Android, State=COMPLETED"));
    // This network's reward has an empty name and the amount 1, hence the two slashes in a row.
    EXPECT_EQ(rewards, std::vector<std::string>{"EngineAds//1"});

    a->ShowInterstitial();  // a completed interstitial gives nothing and is loaded again
    w.StepSeconds(1.5f);
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnShowComplete: PlacementId=Interstitial_Android, State=COMPLETED"));
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(a->IsReadyInterstitial());
    EXPECT_TRUE(a->IsReadyRewarded());

    a->ShowRewarded(CountRewards());  // skipped: no reward
    // Under the same quick behaviour, the AdMob test finds the close control present at 0.6 s and
    // absent at 0.2 s.
    w.StepSeconds(0.6f);
    ASSERT_TRUE(AdScreen::CloseFullScreenAd());
    w.StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnShowComplete: PlacementId=Rewarded_Android, State=SKIPPED"));
    // Only the state COMPLETED of a rewarded placement pays; SKIPPED leaves the count at the 1
    // from the first show.
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdapterTest, EngineAdsLogsStartUpAndLoadFailuresWithTheirErrorNames) {
    ads::NetworkBehaviour failing = ads_testing::QuickBehaviour();
    failing.initializeFails = true;
    failing.initializeError = "no connection";
    AdapterEngineAds* a = EngineAds(failing);
    a->Initialize();
    w.StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnInitializationFailed: Error=INTERNAL_ERROR, Message=no connection"));
    EXPECT_FALSE(a->Initialized());

    ads::NetworkBehaviour empty = ads_testing::QuickBehaviour();
    empty.fillRate = 0;
    empty.noFillMessages = {"nothing to show"};
    // Opens the same network name again with the new behaviour, so b gets past start-up and fails
    // only at its loads. Adapter a stays in the world and shares the log.
    AdapterEngineAds* b = EngineAds(empty);
    b->Initialize();
    w.StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnAdFailedToLoad: Error=NO_FILL, Message=nothing to show"));
    EXPECT_TRUE(log.Contains("AdapterEngineAds.BannerNotLoaded: Error=nothing to show"));
    EXPECT_FALSE(b->IsReadyInterstitial());
}

TEST_F(AdapterTest, OneFullScreenAdAtATimeAndAnAdThatCouldNotOpenStaysReady) {
    AdapterAdMob* a = AdMob();
    AdapterEngineAds* e = EngineAds();
    a->Initialize();
    e->Initialize();
    w.StepSeconds(0.5f);
    e->ShowInterstitial();
    w.Step();
    // Both networks share one AdScreen, so a show from one adapter is turned away while the
    // other's ad is up.
    a->ShowRewarded(CountRewards());  // the interstitial is on screen
    w.Step(2);
    EXPECT_TRUE(log.Contains("AdapterEngineAds.OnShowStart: PlacementId=Interstitial_Android"));
    EXPECT_EQ(AdScreen::FullScreenAd()->network, engineads::k_NetworkName);
    // A show that opens uses up its ad at once; this one did not open, so the loaded ad is kept
    // for the next attempt.
    EXPECT_TRUE(a->IsReadyRewarded());
    w.StepSeconds(1.2f);
    a->ShowRewarded(CountRewards());
    w.StepSeconds(1.2f);
    // CountRewards was passed twice but there is one entry: the refused show never paid, not even
    // after the screen became free.
    EXPECT_EQ(rewards, std::vector<std::string>{"AdMob/coins/10"});
}

TEST_F(AdapterTest, ACallbackArrivingAfterTheAdapterIsDestroyedDoesNothing) {
    AdapterEngineAds* a = EngineAds();
    a->Initialize();
    // No step has run since Initialize, so the start-up is still under way when its adapter goes.
    // The steps below would deliver the answer.
    w->DestroyImmediate(&a->gameObject());
    w.StepSeconds(0.5f);
    EXPECT_FALSE(log.Contains("OnInitializationComplete"));
    AdapterAdMob* m = AdMob();
    m->Initialize();
    w->DestroyImmediate(&m->gameObject());
    w.StepSeconds(0.5f);
    // This text cannot match the other adapter's line, which reads OnInitializationComplete.
    EXPECT_FALSE(log.Contains("OnInitialized"));
}

// Without the fixture's log capture, which keeps a copy of every line.
TEST(AdapterInPlay, AdMobInterstitialsShownClosedAndReloadedAllocateNothingAndReloadOncePerClose) {
    engine::Log::SetPrinting(false);
    TestWorld w;
    Adwick::Service::ThreadSaveExecutor::Ensure();
    ads::SimulatedNetwork::OpenWith(admob::k_NetworkName, ads_testing::QuickBehaviour());
    auto* a = w.Create("AdMob")->AddComponent<AdapterAdMob>();
    // Only the interstitial is enabled, so the allocation and load counts below concern that
    // format alone.
    a->AndroidPlacements = {true, "ca-app-pub-3940256099942544/1033173712", false, "", false, ""};
    a->Initialize();
    w.StepSeconds(0.5f);
    ASSERT_TRUE(a->IsReadyInterstitial());
    // Shown, played to its end (1 s), closed, and loaded again (0.1 s).
    auto showUntilReloaded = [&] {
        a->ShowInterstitial();
        // The 1 s show and the 0.1 s load take 1.1 s, which leaves 0.2 s to spare for frames
        // between the steps.
        w.StepSeconds(1.3f);
    };
    // Start-up and the first load are already done, so only three complete rounds of show, close
    // and reload are counted.
    const long long made = testing_support::AllocationsDuring([&] {
        for (int i = 0; i < 3; ++i) showUntilReloaded();
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(a->IsReadyInterstitial());

    // Created after the allocation count, since the capture's own copies would be counted too.
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) showUntilReloaded();
    // Two rounds must give exactly two loaded lines; loading twice per close would give four.
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](auto& e) { return e.message == "AdapterAdMob.OnInterstitialLoaded: MediationAdapter="
                                                              "com.google.ads.mediation.admob.AdMobAdapter"; }),
              2)
        << "each close loads one interstitial";
    // A plain TEST has no TearDown, so printing is switched back on here.
    engine::Log::SetPrinting(true);
}

}  // namespace
