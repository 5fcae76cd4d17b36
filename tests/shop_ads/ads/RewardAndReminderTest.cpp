// The reward button's 500 coins and the one pending reminder a day after the latest opening.
#include <gtest/gtest.h>

#include "core/game/GameManager.h"
#include "platform/packages/mobile/MobileServices.h"
#include "platform/services/Application.h"
#include "platform/services/WallClock.h"
#include "services/ServicesTestSupport.h"
#include "shop_ads/ads/AdDisplayer.h"
#include "shop_ads/ads/AdTestSupport.h"
#include "shop_ads/ads/PremiumFeaturesManager.h"
#include "shop_ads/ads/RewardVideoButton.h"
#include "shop_ads/ads/RewardedAdEvents.h"
#include "support/TestWorld.h"

using Adwick::PremiumFeaturesManager;
using Adwick::RewardVideoButton;
using mobile::Notifications;
using testing_support::TestWorld;
using namespace std::chrono_literals;

namespace {

// Checks the daily reminder and the reward button on static services that are reset around each
// test, with a temporary data folder and a clock that moves only when a test changes m_now.
// Stepping the world does not move that clock. Open() plays the part of one opening of the game by
// adding a PremiumFeaturesManager, after which the tests read the notification store. The reward
// tests raise events or click the button and read the currency or the fake adapter's calls.
class RewardAndReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        // The reset comes before the folder is set, so it cannot undo that setting.
        engine::Application::ResetForTesting();
        engine::Application::SetDataFolder(m_folder.Path());
        mobile::MobileServices::ResetForTesting();
        // The source reads m_now on each call, so adding to m_now is enough to move the time.
        engine::WallClock::SetSource([this] { return m_now; });
    }
    void TearDown() override {
        // The clock source refers to this fixture, so it must be dropped before the fixture is
        // destroyed.
        engine::WallClock::Reset();
        mobile::MobileServices::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Log::SetPrinting(true);
    }
    void Open() { w.Create("Premium")->AddComponent<PremiumFeaturesManager>(); }

    // Declared before w, so the folder outlives the world.
    testsupport::TempFolder m_folder;
    testsupport::ScopedEnv m_device{"BRIMWALD_DEVICE_ID", "device-ads"};
    mobile::Clock::time_point m_now = mobile::Clock::time_point(std::chrono::seconds(1'800'000'000));
    TestWorld w;
};

TEST_F(RewardAndReminderTest, TwoOpeningsWithinAMinuteLeaveOneReminderADayAfterTheSecond) {
    Open();
    m_now += 40s;
    Open();  // a second copy: removes itself but reschedules
    w.Step();
    auto pending = Notifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    // With T as the first opening, its reminder was due at T + 24 h + 1 s. The second opening at T
    // + 40 s replaces it with one at T + 24 h + 41 s.
    EXPECT_EQ(pending[0].deliveryTime, m_now + 24h + 1s);
    EXPECT_EQ(pending[0].title, "Brimwald");
    EXPECT_EQ(pending[0].body, "Time to play game!");
    EXPECT_EQ(pending[0].userInfo, (std::map<std::string, bool>{{"newUpdate", true}}));
    EXPECT_EQ(Notifications::PendingIn(m_folder.Path()).size(), 1u);  // what `reminders show` reads
    EXPECT_EQ(w->FindObjectsOfType<PremiumFeaturesManager>().size(), 1u);
}

TEST_F(RewardAndReminderTest, TheBadgeIsOneAboveTheIconsAndADueReminderCountsAsDelivered) {
    Notifications::SetApplicationIconBadgeNumber(2);
    Open();
    EXPECT_EQ(Notifications::Pending().at(0).badge, 3);
    // 25 h is past the delay of 24 h and 1 s, so the reminder moves from pending to delivered and
    // its badge, 3, becomes the icon's.
    m_now += 25h;  // the reminder came
    EXPECT_TRUE(Notifications::Pending().empty());
    EXPECT_EQ(Notifications::Delivered().size(), 1u);
    EXPECT_EQ(Notifications::ApplicationIconBadgeNumber(), 3);
    Open();  // clears the delivered one, schedules the next
    EXPECT_TRUE(Notifications::Delivered().empty());
    // Clearing the delivered reminder does not reset the icon's number, so the next badge is 3 + 1
    // = 4.
    EXPECT_EQ(Notifications::Pending().at(0).badge, 4);
}

TEST_F(RewardAndReminderTest, ADamagedReminderFileIsReadAsEmptyAndReplacedByTheNextReminder) {
    // Nested far past the readers' cap, and a file past the size cap: both are refused unread, not walked.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // Well-formed JSON with 9 MiB of padding (9 << 20 = 9,437,184 characters). Its badge is 1, so
    // reading 0 below shows that the size alone caused the refusal.
    const std::string huge = "{\"badge\": 1, \"pad\": \"" + std::string(9u << 20, 'x') + "\"}";
    // The second pass overwrites the reminder left by the first, and its Open() adds a further
    // copy to the same world, which still schedules.
    for (const std::string& text : {deep, huge}) {
        testsupport::WriteBytes(m_folder.Path() / "notifications.json", {text.begin(), text.end()});
        EXPECT_TRUE(Notifications::Pending().empty());
        EXPECT_EQ(Notifications::ApplicationIconBadgeNumber(), 0);  // nothing of the refused file was taken
        Open();
        w.Step();
        EXPECT_EQ(Notifications::PendingIn(m_folder.Path()).size(), 1u);
    }
}

TEST_F(RewardAndReminderTest, NoReminderWithoutTheServiceButPendingOnesAreStillCancelled) {
    Open();
    ASSERT_EQ(Notifications::Pending().size(), 1u);
    mobile::MobileServices::ResetForTesting();
    engine::GameObject* object = w.Create("Premium off");
    // The object is inactive while the component is added, so the flag can be set before the
    // component's start-up code runs.
    object->SetActive(false);
    auto* premium = object->AddComponent<PremiumFeaturesManager>();
    premium->enablePremiumFeatures = false;
    object->SetActive(true);  // created now, without starting the service
    EXPECT_FALSE(premium->InitCheck());
    EXPECT_TRUE(Notifications::Pending().empty());
}

TEST_F(RewardAndReminderTest, TheRewardButtonAddsFiveHundredCoinsPerGrantedVideo) {
    auto* manager = w.Create("Game Manager")->AddComponent<Core::Game::GameManager>();
    int start = manager->GetCurrency();
    engine::GameObject* object = w.Create("Reward");
    auto* button = object->AddComponent<RewardVideoButton>();
    auto* events = object->AddComponent<Adwick::RewardedAdEvents>();
    // The target is found by its method name, so the string must follow any renaming. Despite that
    // name, the method pays the 500 coins.
    events->CompleteRewardedAdToEarnCoins.AddBinding(*button, "OnCompleteRewardedAdToRecoverLostGame");
    button->OnCompleteRewardedAdToRecoverLostGame();
    EXPECT_EQ(manager->GetCurrency(), start + 500);
    Skylane::AdDisplayer::CompleteRewardedAdToEarnCoins.Raise();  // a granted earn-coins video
    EXPECT_EQ(manager->GetCurrency(), start + 1000);
    // The game manager is on another object and survives, so the balance can still be read.
    w->DestroyImmediate(object);
    Skylane::AdDisplayer::CompleteRewardedAdToEarnCoins.Raise();  // its screen is gone: nobody is paid
    EXPECT_EQ(manager->GetCurrency(), start + 1000);
}

TEST_F(RewardAndReminderTest, TheRewardButtonWaitsForAVideoThenOffersIt) {
    auto* adManager = w.Create("Ads")->AddComponent<Adwick::AdManager>();
    adManager->AutoInitialize = false;
    auto* adapter = w.Create("A")->AddComponent<ads_testing::FakeAdapter>();
    adManager->Adapters.emplace_back(adapter);
    w.Create("Pacing")->AddComponent<Skylane::AdDisplayer>()->adManager = adManager;
    engine::GameObject* object = w.Create("Reward");
    auto* ui = object->AddComponent<engine::Button>();
    // Starts disabled, so that becoming interactable below can only come from the button's own
    // check.
    ui->interactable = false;
    auto* button = object->AddComponent<RewardVideoButton>();
    button->rewardButton = ui;

    button->StartCanWatchAd();
    button->WatchRewardAd();  // nothing ready: nothing happens
    // The check must keep repeating: it finds nothing during these 2.5 s, then has to notice the
    // ready video within the next 1.1 s.
    w.StepSeconds(2.5f);
    EXPECT_FALSE(ui->interactable);
    adapter->rewardedReady = true;
    w.StepSeconds(1.1f);
    EXPECT_TRUE(ui->interactable);
    ui->Click();
    // Exactly one call: the WatchRewardAd made before a video was ready never reached the adapter.
    EXPECT_EQ(adapter->calls, std::vector<std::string>{"ShowRewarded"});
    EXPECT_FALSE(ui->interactable);  // until the next video
}

}  // namespace
