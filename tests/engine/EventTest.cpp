// Code-level events: keyed member subscriptions, weak component subscribers, changes during a raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneEvent.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Listener : public Component {
public:
    int hits = 0;
    void OnHit(int n) { hits += n; }
};

TEST(EventTest, MemberSubscriptionIsKeyedByObjectAndMember) {
    TestWorld w;
    auto* a = w.Create()->AddComponent<Listener>();
    Event<int> e;
    e.Raise(1);  // no subscribers: nothing happens
    e.Subscribe(a, &Listener::OnHit);
    e.Subscribe(a, &Listener::OnHit);  // the same pair once
    e.Raise(2);
    EXPECT_EQ(a->hits, 2);
    e.Unsubscribe(a, &Listener::OnHit);
    e.Raise(2);
    EXPECT_EQ(a->hits, 2);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, DestroyedComponentSubscriberIsSkippedAndDropped) {
    TestWorld w;
    GameObject* go = w.Create();
    auto* a = go->AddComponent<Listener>();
    Event<int> e;
    e.Subscribe(a, &Listener::OnHit);
    w->DestroyImmediate(go);
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(1);  // must not touch the destroyed listener
}

TEST(EventTest, SubscribersChangedDuringRaiseAreSafe) {
    Event<> e;
    std::vector<std::string> calls;
    Event<>::Subscription second = 0;
    e.Subscribe([&] {
        calls.push_back("first");
        e.Unsubscribe(second);                          // removed before its turn: not called
        e.Subscribe([&] { calls.push_back("late"); });  // added during the raise: next raise
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

// Scene events hold the lists they started with while invoking: a handler may change the event or destroy it.
TEST(EventTest, SceneEventChangedCopiedOrDestroyedDuringInvokeIsSafe) {
    std::vector<std::string> calls;
    SceneEvent e;
    e.AddListener([&] {
        calls.push_back("first");
        e.RemoveAllListeners();
        e.AddListener([&] { calls.push_back("added"); });
    });
    e.AddListener([&] { calls.push_back("second"); });
    SceneEvent copy = e;  // a copy keeps its own lists
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << "the lists the invoke started with";
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
    EXPECT_EQ(copy.listenerCount(), 2u) << "changing the event left its copy alone";

    auto* owned = new SceneEvent;
    owned->AddListener([&] { delete owned; });
    owned->AddListener([&] { calls.push_back("after the delete"); });
    owned->Invoke();  // the sanitizer build stops here if the invoke reads the freed event
    EXPECT_EQ(calls.back(), "after the delete");
}

}  // namespace
