// The simulated ad SDKs' own machinery: callbacks delivered soonest first and handed to their thread without a
// copy, multicast events raised from any thread while handlers are added, and the ad objects the SDK keeps.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/packages/ads/AdMob.h"
#include "platform/packages/ads/SdkEvent.h"
#include "platform/packages/ads/SimulatedNetwork.h"
#include "support/AllocationCounter.h"

namespace {

// Counts the copies made of a callback's captures.
struct CopyCount {
    std::atomic<int>* copies;
    explicit CopyCount(std::atomic<int>* c) : copies(c) {}
    CopyCount(const CopyCount& o) : copies(o.copies) { ++*copies; }
    CopyCount(CopyCount&&) noexcept = default;
    CopyCount& operator=(const CopyCount&) = delete;
    CopyCount& operator=(CopyCount&&) = delete;
};

TEST(SimulatedSdk, CallbacksArriveSoonestFirstInScheduleOrderAndAreMovedNotCopied) {
    ads::NetworkBehaviour behaviour;
    behaviour.callbackThreads = 3;
    auto network = ads::SimulatedNetwork::OpenWith("SdkTestNetwork", behaviour);
    std::atomic<int> copies{0};
    std::mutex mutex;
    std::vector<std::string> order;
    struct Case {
        double delay;
        const char* name;
    };
    // Equal times keep the order they were scheduled in; more callbacks than the schedule keeps room for.
    std::vector<Case> cases = {{0.3, "c"}, {0.1, "a"}, {0.2, "b1"}, {0.2, "b2"}, {0.0, "now"}, {0.5, "later"}};
    for (int i = 0; i < 70; ++i) cases.push_back({0.4, "d"});
    for (const Case& c : cases) {
        network->After(c.delay, [&, count = CopyCount(&copies), name = std::string(c.name)] {
            std::lock_guard lock(mutex);
            order.push_back(name);
        });
    }
    EXPECT_EQ(copies.load(), 0);
    network->AdvanceTo(network->Now() + 0.45);  // lockstep: returns once everything due is delivered
    {
        std::lock_guard lock(mutex);
        std::vector<std::string> expected = {"now", "a", "b1", "b2", "c"};
        expected.insert(expected.end(), 70, "d");
        EXPECT_EQ(order, expected);
    }
    EXPECT_EQ(copies.load(), 0);
    network->AdvanceTo(network->Now() + 1);
    EXPECT_TRUE(network->Idle());
    ads::SimulatedNetwork::ShutdownAll();
}

TEST(SimulatedSdk, AnEventRaisesTheHandlersItHadWhenRaisedInTheOrderTheyWereAdded) {
    ads::SdkEvent<int> event;
    std::vector<std::string> calls;
    event.Raise(1);  // no handlers: nothing happens
    event.Add([&](int n) { calls.push_back("first " + std::to_string(n)); });
    event.Add(nullptr);  // ignored
    event.Add([&](int n) {
        calls.push_back("second " + std::to_string(n));
        // Added while the event is raised: heard from the next raise on.
        if (n == 2) event.Add([&](int m) { calls.push_back("added " + std::to_string(m)); });
    });
    event.Raise(2);
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2", "first 3", "second 3", "added 3"}));
    calls.clear();
    event.Clear();
    event.Raise(4);
    EXPECT_TRUE(calls.empty());
}

TEST(SimulatedSdk, MoreHandlersThanTheEventKeepsInPlaceAreRaisedInOrderAndCleared) {
    ads::SdkEvent<int> event;
    std::vector<int> heard;
    const int count = static_cast<int>(ads::SdkEvent<int>::k_KeptHandlers) + 3;
    for (int i = 0; i < count; ++i) event.Add([&heard, i](int n) { heard.push_back(100 * n + i); });
    event.Raise(1);
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) expected.push_back(100 + i);
    EXPECT_EQ(heard, expected);
    event.Clear();
    heard.clear();
    event.Raise(2);
    EXPECT_TRUE(heard.empty());
}

TEST(SimulatedSdk, HandlersHoldingSharedStateAreAddedRaisedAndClearedWithoutAllocating) {
    // An ad's handlers hold the adapter's gate by a shared pointer: std::function would put each on the heap.
    auto gate = std::make_shared<int>(0);
    ads::SdkEvent<> closed;
    const long long made = testing_support::AllocationsDuring([&] {
        for (int load = 0; load < 3; ++load) {
            closed.Add([gate, load] { *gate += load + 1; });
            closed.Raise();
            closed.Clear();
        }
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(*gate, 1 + 2 + 3);
    EXPECT_EQ(gate.use_count(), 1) << "a cleared handler lets go of what it held";
}

TEST(SimulatedSdk, SchedulingACallbackAndRaisingAnEventAllocateNothing) {
    auto network = ads::SimulatedNetwork::OpenWith("SdkTestNetwork", ads::NetworkBehaviour{});
    std::atomic<int> delivered{0};
    ads::SdkEvent<> event;
    int heard = 0;
    event.Add([&heard] { ++heard; });
    const long long made = testing_support::AllocationsDuring([&] {
        for (int i = 0; i < 20; ++i) network->After(0.01 * i, [&delivered] { ++delivered; });
        network->AdvanceTo(network->Now() + 1);  // lockstep: delivered (on the SDK's thread) before it returns
        for (int i = 0; i < 5; ++i) event.Raise();
    });
    EXPECT_EQ(made, 0);  // on this thread: the schedule has room and the raise copies no handler
    EXPECT_EQ(delivered.load(), 20);
    EXPECT_EQ(heard, 5);
    ads::SimulatedNetwork::ShutdownAll();
}

TEST(SimulatedSdk, ALoadHandsOutAKeptAdNobodyHoldsAsGoodAsNewWithoutAllocating) {
    ads::NetworkBehaviour behaviour;
    behaviour.loadSecondsMin = behaviour.loadSecondsMax = 0.1f;
    behaviour.fillRate = 1;
    behaviour.interstitialSeconds = 1;
    auto network = ads::SimulatedNetwork::OpenWith(admob::k_NetworkName, behaviour);
    admob::MobileAds::SetRaiseAdEventsOnMainThread(false);  // answers on the SDK's thread, with no world
    std::shared_ptr<admob::InterstitialAd> loaded;
    auto request = [&](const std::string& unit) {
        admob::InterstitialAd::Load(unit, {}, [&loaded](std::shared_ptr<admob::InterstitialAd> ad,
                                                        const std::optional<admob::LoadAdError>&) { loaded = ad; });
    };
    auto deliver = [&] { network->AdvanceTo(network->Now() + 0.2); };  // lockstep: the answer came on return

    request("unit-a");
    deliver();
    std::shared_ptr<admob::InterstitialAd> shown = std::move(loaded);
    ASSERT_TRUE(shown);
    int oldHandlerCalls = 0;
    shown->OnAdFullScreenContentClosed.Add([&oldHandlerCalls] { ++oldHandlerCalls; });
    shown->Show();
    network->AdvanceTo(network->Now() + 1.5);
    EXPECT_EQ(oldHandlerCalls, 1);
    EXPECT_FALSE(shown->CanShowAd());

    request("unit-b");  // the shown ad is still held here: another one answers
    deliver();
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded, shown);
    shown.reset();
    loaded.reset();

    const long long made = testing_support::AllocationsDuring([&] { request("unit-c"); });
    EXPECT_EQ(made, 0) << "one of the two ads let go is renewed";
    deliver();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->adUnitId(), "unit-c");
    EXPECT_TRUE(loaded->CanShowAd()) << "a kept ad starts again unshown";
    loaded->Show();
    network->AdvanceTo(network->Now() + 1.5);
    EXPECT_EQ(oldHandlerCalls, 1) << "a kept ad starts again with no handlers";
    ads::SimulatedNetwork::ShutdownAll();
}

}  // namespace
