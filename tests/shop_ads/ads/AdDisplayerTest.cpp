// The ad pacing: banner while playing, an interstitial a moment after every third finished game when one is
// ready, rewarded videos only when ready.
#include "shop_ads/ads/AdDisplayer.h"

#include <gtest/gtest.h>

#include "runner/GameManager.h"
#include "shop_ads/ads/AdTestSupport.h"
#include "support/TestWorld.h"

using Adwick::AdManager;
using ads_testing::FakeAdapter;
using Skylane::AdDisplayer;
using Skylane::GameState;
using testing_support::TestWorld;

namespace {

// The displayer is driven through the static game-state event and talks to a real AdManager, whose
// single adapter is a fake that records the calls it receives. Expectations are therefore about
// what finally reaches an ad network, not about the displayer's inner state.
class AdDisplayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        // The count is static and outlives each test's world, so games finished in an earlier test
        // would otherwise bring the first interstitial forward.
        AdDisplayer::gameCount = 0;
        manager->AutoInitialize = false;
        adapter->providerName = "A";
        manager->Adapters.emplace_back(adapter);
        displayer->adManager = manager;
    }
    void TearDown() override { engine::Log::SetPrinting(true); }

    // Raising the event directly is enough for tests that need no runner object in the world.
    void Change(GameState now, GameState before) { Skylane::GameManager::GameStateChanged.Raise(now, before); }
    void FinishGame() {
        Change(GameState::Playing, GameState::Prepare);
        Change(GameState::GameOver, GameState::Playing);
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(adapter->calls.begin(), adapter->calls.end(), call));
    }

    // The world must stay the first member: the initialisers below create their objects in it, and
    // members are initialised in declaration order.
    TestWorld w;
    AdManager* manager = w.Create("Ads")->AddComponent<AdManager>();
    FakeAdapter* adapter = w.Create("A")->AddComponent<FakeAdapter>();
    AdDisplayer* displayer = w.Create("Pacing")->AddComponent<AdDisplayer>();
};

TEST_F(AdDisplayerTest, BannerWhilePlayingHiddenOtherwise) {
    adapter->bannerReady = true;
    Change(GameState::Playing, GameState::Prepare);
    EXPECT_EQ(adapter->calls, std::vector<std::string>{"ShowBanner"});
    Change(GameState::Paused, GameState::Playing);
    Change(GameState::GameOver, GameState::Paused);
    // Pausing and ending the game each send a hide, so the second one arrives although the banner
    // is already gone.
    EXPECT_EQ(adapter->calls, (std::vector<std::string>{"ShowBanner", "HideBanner", "HideBanner"}));
}

TEST_F(AdDisplayerTest, ABannerNotReadyWhenTheGameStartsShowsOnceItLoadsIfTheGameIsStillOn) {
    // This test needs a game whose state lasts over several frames, so a real runner holds it
    // instead of a single raised event.
    auto* runner = w.Create("Runner")->AddComponent<Skylane::GameManager>();
    w.Step();  // the runner prepares its game
    runner->SetGameState(GameState::Playing);
    w.Step(5);
    EXPECT_EQ(Count("ShowBanner"), 0);
    adapter->bannerReady = true;
    w.Step();
    EXPECT_EQ(Count("ShowBanner"), 1);
    w.Step(5);
    EXPECT_EQ(Count("ShowBanner"), 1);  // once

    // Second case: the game ends while the displayer still waits for a banner. One that becomes
    // ready afterwards must not appear, so the count stays at 1.
    adapter->bannerReady = false;
    runner->SetGameState(GameState::GameOver);
    runner->SetGameState(GameState::Playing);
    runner->SetGameState(GameState::GameOver);  // over before a banner loaded
    adapter->bannerReady = true;
    w.Step(3);
    EXPECT_EQ(Count("ShowBanner"), 1);
}

TEST_F(AdDisplayerTest, InterstitialTwoSecondsAfterTheGameThatFindsOneReadyFromTheThirdOn) {
    // Three games without a ready ad leave the count at 3 instead of resetting it. The fourth game
    // finds an ad, schedules it and puts the count back to 0.
    for (int game = 1; game <= 3; ++game) FinishGame();  // none ready: the count stays
    EXPECT_EQ(AdDisplayer::gameCount, 3);
    adapter->interstitialReady = true;
    FinishGame();
    EXPECT_EQ(AdDisplayer::gameCount, 0);
    w.StepSeconds(1.9f);
    EXPECT_EQ(Count("ShowInterstitial"), 0);
    // 1.9 s and 0.2 s make 2.1 s, just past the two-second delay.
    w.StepSeconds(0.2f);
    EXPECT_EQ(Count("ShowInterstitial"), 1);

    // Counting starts again from 0: two games give 2, too few for an ad however long the wait, and
    // the third brings the second interstitial. The fake stays ready after showing one, so
    // readiness is not what holds it back.
    FinishGame();
    FinishGame();
    w.StepSeconds(3);
    EXPECT_EQ(Count("ShowInterstitial"), 1);
    FinishGame();
    w.StepSeconds(3);
    EXPECT_EQ(Count("ShowInterstitial"), 2);
}

TEST_F(AdDisplayerTest, RewardedRequestsShowOnlyWhenReadyAndRaiseTheirEventWhenGranted) {
    int earned = 0, recovered = 0;
    auto e = AdDisplayer::CompleteRewardedAdToEarnCoins.Subscribe([&] { ++earned; });
    auto r = AdDisplayer::CompleteRewardedAdToRecoverLostGame.Subscribe([&] { ++recovered; });
    displayer->ShowRewardedAdToEarnCoins();
    EXPECT_EQ(Count("ShowRewarded"), 0);

    adapter->rewardedReady = true;
    displayer->ShowRewardedAdToEarnCoins();
    adapter->GiveReward("coins", 1);
    w.Step();
    // The fake clears this flag whenever it shows a video, so each request needs it set again.
    adapter->rewardedReady = true;
    displayer->ShowRewardedAdToRecoverLostGame();
    adapter->GiveReward("coins", 1);
    w.Step();
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(recovered, 1);
    // The events are static and the handlers hold references to this test's local counters, so
    // they must be removed before the test returns.
    AdDisplayer::CompleteRewardedAdToEarnCoins.Unsubscribe(e);
    AdDisplayer::CompleteRewardedAdToRecoverLostGame.Unsubscribe(r);
}

}  // namespace
