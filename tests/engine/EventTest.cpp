// Code-level events: keyed member subscriptions, weak component subscribers, changes during a raise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/SceneEvent.h"
#include "support/AllocationCounter.h"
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

// A component subscriber that writes its name into a shared list.
class Caller : public Component {
public:
    std::string name;
    std::vector<std::string>* calls = nullptr;
    void OnHit(int) { calls->push_back(name); }
    void OnHit0() { calls->push_back(name); }
};

// Subscribers are called in subscription order, whatever was removed before; a pair subscribed again moves to
// the end, and those added during a raise follow the others from the next raise on.
TEST(EventTest, SubscribersAreCalledInTheOrderTheySubscribed) {
    TestWorld w;
    std::vector<std::string> calls;
    Caller* members[2];
    for (int i = 0; i < 2; ++i) {
        members[i] = w.Create()->AddComponent<Caller>();
        members[i]->name = i == 0 ? "a" : "b";
        members[i]->calls = &calls;
    }
    Event<int> e;
    std::vector<Event<int>::Subscription> ids;
    auto named = [&](std::string name) { return e.Subscribe([&calls, name](int) { calls.push_back(name); }); };
    bool added = false;
    struct Case {
        const char* label;
        std::function<void()> change;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"three in order", [&] { for (const char* n : {"1", "2", "3"}) ids.push_back(named(n)); }, {"1", "2", "3"}},
        {"the middle one out, a new one last", [&] {
             e.Unsubscribe(ids[1]);
             ids.push_back(named("4"));
         }, {"1", "3", "4"}},
        {"members between them", [&] {
             e.Subscribe(members[0], &Caller::OnHit);
             ids.push_back(named("5"));
             e.Subscribe(members[1], &Caller::OnHit);
         }, {"1", "3", "4", "a", "5", "b"}},
        {"a member subscribed again goes last", [&] { e.Subscribe(members[0], &Caller::OnHit); },
         {"1", "3", "4", "5", "b", "a"}},
        {"one added while raising", [&] {
             e.Unsubscribe(ids[0]);
             e.Subscribe([&](int) {
                 calls.push_back("6");
                 if (!std::exchange(added, true)) named("7");
             });
         }, {"3", "4", "5", "b", "a", "6"}},
        {"is last from the next raise on", [] {}, {"3", "4", "5", "b", "a", "6", "7"}},
        {"a member unsubscribed", [&] { e.Unsubscribe(members[1], &Caller::OnHit); },
         {"3", "4", "5", "a", "6", "7"}},
    };
    for (const Case& c : cases) {
        c.change();
        calls.clear();
        e.Raise(1);
        EXPECT_EQ(calls, c.calls) << c.label;
    }
}

// A raise from inside a handler calls the subscribers present when it began, those added during the outer raise
// included; whatever it removes is not called by the outer raise after it, and what it adds waits for the next.
TEST(EventTest, NestedRaisesSeeTheChangesOfTheRaisesAroundThem) {
    TestWorld w;
    struct Case {
        const char* label;
        std::vector<std::string> first, second;  // the calls of two raises from outside
    };
    std::vector<std::string> calls;
    Event<> e;
    int depth = 0;   // 1 inside the outer raise, 2 inside a nested one
    bool acting = true;  // handlers act during the first raise only
    auto raise = [&] {
        ++depth;
        e.Raise();
        --depth;
    };
    // Subscribes a handler that records its name and, acting at `atDepth`, runs `act`.
    auto named = [&](std::string name, int atDepth, std::function<void()> act) {
        return e.Subscribe([&, name, atDepth, act] {
            calls.push_back(name);
            if (acting && depth == atDepth && act) act();
        });
    };
    Event<>::Subscription b = 0, d = 0;
    auto* x = w.Create()->AddComponent<Caller>();
    x->name = "X";
    x->calls = &calls;
    const std::vector<std::pair<Case, std::function<void()>>> cases = {
        {{"a handler raising again", {"A", "A", "B", "B"}, {"A", "B"}}, [&] {
             named("A", 1, raise);
             named("B", 0, nullptr);
         }},
        {{"added by the outer raise, seen by the nested one", {"A", "A", "B", "C", "B"}, {"A", "B", "C"}}, [&] {
             named("A", 1, [&] {
                 named("C", 0, nullptr);
                 raise();
             });
             named("B", 0, nullptr);
         }},
        {{"removed by the nested raise, skipped by the outer", {"A", "A", "B", "C", "C"}, {"A", "C"}}, [&] {
             named("A", 1, raise);
             b = named("B", 0, nullptr);
             named("C", 2, [&] { e.Unsubscribe(b); });
         }},
        {{"added and removed inside the nested raise", {"A", "B", "A", "B"}, {"A", "B"}}, [&] {
             named("A", 2, [&] { d = named("D", 0, nullptr); });
             named("B", 2, [&] { e.Unsubscribe(d); });
             e.Subscribe([&] {
                 if (acting && depth == 1) raise();
             });
         }},
        {{"a member subscriber destroyed by the nested raise", {"A", "A", "X", "B", "B"}, {"A", "B"}}, [&] {
             named("A", 1, raise);
             e.Subscribe(x, &Caller::OnHit0);
             named("B", 2, [&] { w->DestroyImmediate(&x->gameObject()); });
         }},
    };
    for (const auto& [c, subscribe] : cases) {
        e.Clear();
        acting = true;
        subscribe();
        calls.clear();
        raise();
        EXPECT_EQ(calls, c.first) << c.label;
        acting = false;
        calls.clear();
        raise();
        EXPECT_EQ(calls, c.second) << c.label << ", the next raise";
    }
}

// Once an event has held its subscribers, subscribing, raising and unsubscribing allocate nothing, nor does
// making an event.
TEST(EventTest, WarmEventsAllocateNothing) {
    TestWorld w;
    auto* listener = w.Create()->AddComponent<Listener>();
    int calls = 0;
    Event<int> e;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"making an event", [] { Event<int> fresh; }},
        {"a member subscribed, raised and unsubscribed",
         [&] {
             e.Subscribe(listener, &Listener::OnHit);
             e.Raise(1);
             e.Unsubscribe(listener, &Listener::OnHit);
         }},
        {"a small function subscribed, raised and unsubscribed",
         [&] {
             const auto id = e.Subscribe([&calls](int n) { calls += n; });
             e.Raise(1);
             e.Unsubscribe(id);
         }},
        {"a raise whose handler subscribes another and a nested raise unsubscribes it",
         [&] {
             // One pointer captured, so the function needs no storage of its own.
             struct Nested {
                 Event<int>& e;
                 Listener* listener;
                 Event<int>::Subscription added = 0;
             } nested{e, listener};
             const auto id = e.Subscribe([&nested](int depth) {
                 if (depth == 0) {
                     nested.added = nested.e.Subscribe(nested.listener, &Listener::OnHit);
                     nested.e.Raise(1);
                 } else {
                     nested.e.Unsubscribe(nested.added);
                 }
             });
             e.Raise(0);
             e.Unsubscribe(id);
         }},
    };
    for (const auto& [label, use] : cases) {
        use();  // warm
        EXPECT_EQ(testing_support::AllocationsDuring(use), 0) << label;
    }
    EXPECT_GT(listener->hits, 0);
    EXPECT_GT(calls, 0);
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
