// The ad manager's waterfalls and readiness, the fixed log formats, the main-thread queue and the reward
// hand-over.
#include "shop_ads/ads/AdManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "shop_ads/ads/AdTestSupport.h"
#include "shop_ads/ads/ThreadSaveExecutor.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using Adwick::AdManager;
using Adwick::Adapters::AdAdapter;
using Adwick::Service::ThreadSaveExecutor;
using ads_testing::FakeAdapter;
using testing_support::TestWorld;

namespace {

// Tests add fake adapters to one manager, set their readiness flags, and then read the recorded
// calls or the captured log.
class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetPrinting(false); }
    void TearDown() override { engine::Log::SetPrinting(true); }

    // The provider name is also used as the object's name, which lets Order() report adapters by
    // name. The order of calls to this helper is the manager's list order, which decides between
    // adapters the waterfall does not mention.
    FakeAdapter* Adapter(const std::string& provider) {
        auto* a = w.Create(provider)->AddComponent<FakeAdapter>();
        a->providerName = provider;
        manager->Adapters.emplace_back(a);
        return a;
    }
    std::vector<std::string> Order(const std::vector<std::string>& waterfall) {
        std::vector<std::string> names;
        for (AdAdapter* a : manager->OrderAdapters(waterfall)) names.push_back(a->gameObject().name());
        return names;
    }

    TestWorld w;
    // The lambda switches automatic initialisation off as soon as the component exists, before any
    // frame runs, so an "Initialize" call is recorded when a test asks for it. It uses the world,
    // which therefore has to be declared above it.
    AdManager* manager = [this] {
        auto* m = w.Create("Ads")->AddComponent<AdManager>();
        m->AutoInitialize = false;
        return m;
    }();
};

TEST_F(AdManagerTest, WaterfallOrderPutsListedProvidersFirstAndKeepsListOrderAmongEquals) {
    Adapter("A");
    Adapter("AdMob");
    Adapter("");  // a stub: no provider name
    Adapter("EngineAds");
    struct Case {
        std::vector<std::string> waterfall;
        std::vector<std::string> order;
    };
    // Listed providers come first in waterfall order, then the rest in the order they were added.
    // With {"EngineAds", "AdMob"} those two lead, and "A" and the unnamed stub follow.
    const std::vector<Case> cases = {
        {{"AdMob"}, {"AdMob", "A", "", "EngineAds"}},
        {{}, {"A", "AdMob", "", "EngineAds"}},
        {{"EngineAds", "AdMob"}, {"EngineAds", "AdMob", "A", ""}},
        {{"Nobody", "EngineAds"}, {"EngineAds", "A", "AdMob", ""}},  // an unknown name is ignored
    };
    for (const Case& c : cases) EXPECT_EQ(Order(c.waterfall), c.order) << ::testing::PrintToString(c.waterfall);
}

TEST_F(AdManagerTest, ShowsThroughTheFirstReadyAdapterOfTheWaterfallAndLogsTheFixedFormats) {
    FakeAdapter* a = Adapter("A");
    FakeAdapter* b = Adapter("B");
    manager->WaterfallInterstitial = {"B", "A"};
    manager->WaterfallRewarded = {"B", "A"};
    engine::LogCapture log;

    // No adapter is ready yet, so both requests end in a warning and reach no adapter; the exact
    // call lists checked further down would show a stray call.
    manager->ShowInterstitial();
    manager->ShowRewarded(std::function<void()>([] {}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Interstitial not ready."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Rewarded not ready."));
    EXPECT_FALSE(manager->IsReadyInterstitial());

    // B leads both waterfalls but has no interstitial, so that request falls through to A. Both
    // have a rewarded video, so B's place in the list decides.
    a->interstitialReady = a->rewardedReady = true;
    b->rewardedReady = true;
    EXPECT_TRUE(manager->IsReadyInterstitial());
    EXPECT_TRUE(manager->IsReadyRewarded());
    manager->ShowInterstitial();
    manager->ShowRewarded(std::function<void()>([] {}));
    EXPECT_EQ(a->calls, std::vector<std::string>{"ShowInterstitial"});
    EXPECT_EQ(b->calls, std::vector<std::string>{"ShowRewarded"});
    EXPECT_TRUE(log.Contains("AdManager.ShowInterstitial: Provider=A"));
    EXPECT_TRUE(log.Contains("AdManager.AdManager.ShowRewarded: Provider=B"));

    // Initialisation goes to both adapters, whatever their readiness or place in a waterfall.
    manager->Initialize();
    EXPECT_TRUE(log.Contains("AdManager.Initialize"));
    EXPECT_EQ(a->calls.back(), "Initialize");
    EXPECT_EQ(b->calls.back(), "Initialize");
    // The five-argument form.
    EXPECT_EQ(manager->Line("E", "PlacementId", std::string("p"), "State", 1.5), "AdManager.E: PlacementId=p, State=1.5");
}

TEST_F(AdManagerTest, ShowBannerHidesTheOldBannerWhenAnotherAdapterTakesOver) {
    FakeAdapter* a = Adapter("A");
    FakeAdapter* b = Adapter("B");
    manager->WaterfallBanner = {"A", "B"};
    a->bannerReady = b->bannerReady = true;
    manager->ShowBanner();
    EXPECT_EQ(manager->bannerAdapter(), a);

    // The manager remembers which adapter shows the banner. When B takes over, A must be told to
    // hide its own, or two banners would be on screen.
    a->bannerReady = false;  // the stored adapter's banner is no longer ready
    manager->ShowBanner();
    EXPECT_EQ(a->calls, (std::vector<std::string>{"ShowBanner", "HideBanner"}));
    EXPECT_EQ(b->calls, std::vector<std::string>{"ShowBanner"});

    b->bannerReady = false;
    engine::LogCapture log;
    manager->ShowBanner();
    // With no adapter ready, the old banner is still hidden and the stored adapter is cleared.
    EXPECT_EQ(b->calls.back(), "HideBanner");
    EXPECT_EQ(manager->bannerAdapter(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Banner not ready."));
    manager->HideBanner();  // nothing stored: nothing to hide
    // B has received one show and one hide; the last HideBanner() added nothing.
    EXPECT_EQ(b->calls.size(), 2u);
}

TEST_F(AdManagerTest, AGrantedRewardRunsItsCallbackOnceOnTheMainThreadAtTheNextFrame) {
    FakeAdapter* a = Adapter("A");
    a->rewardedReady = true;
    int rewards = 0;
    std::string details;
    manager->ShowRewarded(Adwick::Adapters::RewardCallback(
        [&](const std::string& provider, const std::string& reward, float amount) {
            ++rewards;
            details = engine::Str(provider, "/", reward, "/", amount);
        }));
    // The network reports the reward twice, from its own thread.
    std::thread sdk([a] {
        // Both reports belong to one shown video, so the second must find the callback already
        // used up.
        a->GiveReward("coins", 10.0f);
        a->GiveReward("coins", 10.0f);
    });
    sdk.join();
    // The thread has been joined, so reading the counter here is no race. Zero means the reward
    // was queued and not run where it was reported.
    EXPECT_EQ(rewards, 0);  // not on the SDK's thread
    w.Step();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(details, "A/coins/10");
    a->GiveReward("coins", 10.0f);  // no video pending
    w.Step();
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, TheQueueRunsTasksQueuedByARunningTaskInTheSameFrame) {
    ASSERT_NE(ThreadSaveExecutor::Instance(), nullptr);  // the manager made it
    std::vector<std::string> ran;
    // The inner task is added while the queue is being worked through. It must neither be lost nor
    // wait for another frame, so the single Step() below has to run both.
    ThreadSaveExecutor::Execute([&] {
        ran.push_back("first");
        ThreadSaveExecutor::Execute([&] { ran.push_back("queued by first"); });
    });
    ThreadSaveExecutor::Execute(nullptr);  // ignored
    w.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued by first"}));
    EXPECT_EQ(ThreadSaveExecutor::PendingCount(), 0u);
}

TEST_F(AdManagerTest, TheQueueWritesLinesAndRunsTasksFromAnotherThreadInTheirOrderAtTheNextFrame) {
    // More entries at once than the queue keeps room for: the lists grow and keep every entry's place.
    const int entries = static_cast<int>(ThreadSaveExecutor::k_EntriesReserved) * 3;
    std::vector<std::string> ran;
    engine::LogCapture lines;
    std::thread sdk([&] {
        // Three kinds of entry alternate: for i = 3 a task, for i = 4 a line with 200 dots added,
        // for i = 5 a short line. Tasks write a log line of their own, so the captured log shows
        // whether tasks and lines keep one common order.
        for (int i = 0; i < entries; ++i) {
            // The index is captured by value because the task runs after the loop has ended.
            if (i % 3 == 0) ThreadSaveExecutor::Execute([&, i] { engine::Log::Info(engine::Str("task ", i)); });
            else ThreadSaveExecutor::ExecuteLog(engine::Str("line ", i, i % 3 == 1 ? std::string(200, '.') : ""));
        }
    });
    sdk.join();
    EXPECT_TRUE(lines.Entries().empty());  // nothing is written on the SDK's thread
    w.Step();
    ASSERT_EQ(lines.Entries().size(), static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const std::string expected =
            i % 3 == 0 ? engine::Str("task ", i) : engine::Str("line ", i, i % 3 == 1 ? std::string(200, '.') : "");
        EXPECT_EQ(lines.Entries()[static_cast<std::size_t>(i)].message, expected);
        EXPECT_EQ(lines.Entries()[static_cast<std::size_t>(i)].level, engine::LogLevel::Info);
    }
    EXPECT_EQ(ThreadSaveExecutor::PendingCount(), 0u);
    // The slots are reused: a later batch writes its own lines, not what an earlier line left in a buffer.
    lines.Clear();
    // The slots last held lines of more than 200 characters, so any text left behind would show up
    // after this short one.
    ThreadSaveExecutor::ExecuteLog("short");
    w.Step();
    ASSERT_EQ(lines.Entries().size(), 1u);
    EXPECT_EQ(lines.Entries()[0].message, "short");
}

TEST_F(AdManagerTest, LogLinesShowValuesAsAStreamPrintsThem) {
    // The reference is a stream with default settings, which keeps six significant digits:
    // 1234567.0 becomes 1.23457e+06 and 123456.78f becomes 123457.
    auto streamed = [](const auto& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    auto appended = [](const auto& value) {
        std::string out;
        Adwick::Service::Logger::AppendText(out, value);
        return out;
    };
    for (double d : {10.0, 1.5, 0.1, -2.25, 1234567.0, 0.000012345, 1e21, 0.0})
        EXPECT_EQ(appended(d), streamed(d)) << d;
    for (float f : {10.0f, 0.3f, 123456.78f}) EXPECT_EQ(appended(f), streamed(f)) << f;
    for (long long n : {0LL, -3LL, 1500LL, 9223372036854775807LL}) EXPECT_EQ(appended(n), streamed(n)) << n;
    // Booleans are the exception to the stream rule: a stream would print 1 and 0.
    EXPECT_EQ(appended(true), "True");
    EXPECT_EQ(appended(false), "False");
    EXPECT_EQ(appended("text"), "text");
    EXPECT_EQ(appended(std::string("a longer text than a short string holds")), "a longer text than a short string holds");
    // Without name and value pairs, the line ends after the event name, with no colon.
    EXPECT_EQ(manager->Line("E"), "AdManager.E");
    EXPECT_EQ(manager->Line("E", "Reward", "coins", "Amount", 10.0), "AdManager.E: Reward=coins, Amount=10");
}

TEST_F(AdManagerTest, AnAdLogLineAndALineQueuedForTheMainThreadAllocateNothing) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    manager->Event("Initialize");  // the first line learns the class's name
    for (int i = 0; i < 2; ++i) {
        // The engine's main-thread queue grows its two lists the first time each is used (not the ad layer's).
        ThreadSaveExecutor::ExecuteLog("warming the engine's queue");
        w.Step();
    }
    // At 41 characters the text is too long for the usual short-string buffer, so a copy into a
    // new string would allocate and be counted. It is built before the measurement starts.
    const std::string placement = "Rewarded_Android_placement_with_a_long_id";
    const long long made = testing_support::AllocationsDuring([&] {
        manager->Event("OnAdLoaded", "PlacementId", placement);
        manager->Event("OnShowComplete", "PlacementId", placement, "State", "COMPLETED");
        // The line is passed on as a view, and the queue has to keep its text until the next frame
        // writes it. That storage must already exist, hence the warm-up rounds above.
        manager->WithLine([](std::string_view line) { ThreadSaveExecutor::ExecuteLog(line); }, "OnAdPaid", "Amount",
                          1500);
    });
    EXPECT_EQ(made, 0);
    // Capturing begins after the measurement, so the two lines written directly are not in it. The
    // one entry expected is the queued line, written by this Step().
    engine::LogCapture log;
    w.Step();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "AdManager.OnAdPaid: Amount=1500");
}

}  // namespace
