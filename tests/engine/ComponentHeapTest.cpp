// Where components live: those of one class made one after another lie together whatever else the program
// allocates between them, a freed slot is handed to exactly one new component, alignment and size limits are
// kept, and a component made from a slot still counts as an allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/ComponentHeap.h"
#include "platform/engine/Engine.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

namespace {

class HeapTestMover : public engine::Component {
public:
    float speed = 1;
    int calls = 0;
    void OnUpdate() override { ++calls; }
};
BW_COMPONENT(HeapTestMover, "HeapTestMover") {}

class HeapTestLooker : public engine::Component {
public:
    double heading = 0;
};
BW_COMPONENT(HeapTestLooker, "HeapTestLooker") {}

// Records its number on every update.
std::vector<int>* s_heapTestCalls = nullptr;
class HeapTestCounted : public engine::Component {
public:
    int number = 0;
    void OnUpdate() override {
        if (s_heapTestCalls) s_heapTestCalls->push_back(number);
    }
};

// From its update, destroys some components further on in the walk and makes as many new ones, which take the
// freed slots (the same addresses).
class HeapTestRemaker : public engine::Component {
public:
    std::vector<HeapTestCounted*> victims;
    int next = 100;
    void OnUpdate() override {
        for (HeapTestCounted* v : victims) {
            engine::GameObject& go = v->gameObject();
            engine::World::Current().DestroyImmediate(v);
            go.AddComponent<HeapTestCounted>()->number = next++;
        }
        victims.clear();
    }
};

class HeapTestAligned : public engine::Component {
public:
    alignas(64) float lanes[16] = {};
};

class HeapTestLarge : public engine::Component {
public:
    char bytes[engine::detail::ComponentHeap::k_largestSlot + 512] = {};
};

std::uintptr_t HeapTestAddress(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

TEST(ComponentHeap, ComponentsOfOneClassMadeInARowLieTogether) {
    if (!engine::detail::ComponentHeap::Enabled()) GTEST_SKIP() << "components come from the global heap in this build";
    testing_support::TestWorld w;
    // Each object's components are made among other blocks of the heap (names, lists, settings), 4 KiB each.
    std::vector<std::unique_ptr<char[]>> between;
    std::vector<const HeapTestMover*> movers;
    std::vector<const HeapTestLooker*> lookers;
    constexpr int k_count = 100;
    for (int i = 0; i < k_count; ++i) {
        engine::GameObject* go = w.Create("walker " + std::to_string(i));
        between.push_back(std::make_unique<char[]>(4096));
        movers.push_back(go->AddComponent<HeapTestMover>());
        between.push_back(std::make_unique<char[]>(4096));
        lookers.push_back(go->AddComponent<HeapTestLooker>());
    }
    // Spread: from the lowest to the highest address of each class. Among the other blocks it would be at least
    // k_count * 8 KiB; kept together it is the class's slots plus at most one block's change of place.
    auto spread = [](const auto& list) {
        auto [low, high] = std::minmax_element(list.begin(), list.end(),
                                               [](const auto* a, const auto* b) { return HeapTestAddress(a) < HeapTestAddress(b); });
        return HeapTestAddress(*high) - HeapTestAddress(*low);
    };
    EXPECT_LT(spread(movers), k_count * sizeof(HeapTestMover) + 64 * 1024);
    EXPECT_LT(spread(lookers), k_count * sizeof(HeapTestLooker) + 64 * 1024);
}

TEST(ComponentHeap, AFreedSlotGoesToOneNewComponentAndOldHandlesStayAbsent) {
    testing_support::TestWorld w;
    engine::GameObject* go = w.Create("holder");
    std::vector<HeapTestMover*> first;
    for (int i = 0; i < 40; ++i) first.push_back(go->AddComponent<HeapTestMover>());
    std::vector<engine::Ref<HeapTestMover>> gone;
    for (int i = 0; i < 40; i += 2) {
        gone.emplace_back(first[i]);
        w->DestroyImmediate(first[i]);
    }
    std::vector<HeapTestMover*> second;
    for (int i = 0; i < 30; ++i) {
        second.push_back(go->AddComponent<HeapTestMover>());
        second.back()->speed = static_cast<float>(100 + i);
    }
    for (const auto& ref : gone) EXPECT_FALSE(ref) << "a destroyed component's handle finds the one in its slot";
    // Every live component has a place of its own and keeps its own values.
    std::set<const void*> places;
    for (int i = 1; i < 40; i += 2) {
        EXPECT_TRUE(places.insert(first[i]).second);
        EXPECT_EQ(first[i]->speed, 1.0f);
    }
    for (int i = 0; i < 30; ++i) {
        EXPECT_TRUE(places.insert(second[i]).second) << "slot handed out twice";
        EXPECT_EQ(second[i]->speed, static_cast<float>(100 + i));
    }
    EXPECT_EQ(go->GetComponents<HeapTestMover>().size(), 50u);
}

TEST(ComponentHeap, OverAlignedAndLargeComponentsWorkAndMakingOneCountsAsAnAllocation) {
    testing_support::TestWorld w;
    engine::GameObject* go = w.Create("holder");
    for (int i = 0; i < 4; ++i) {
        auto* aligned = go->AddComponent<HeapTestAligned>();
        EXPECT_EQ(HeapTestAddress(aligned->lanes) % 64, 0u);
    }
    auto* large = go->AddComponent<HeapTestLarge>();
    large->bytes[sizeof(large->bytes) - 1] = 7;
    w->DestroyImmediate(large);
    // Benchmarks and tests that say "allocates nothing" still see a component made in play.
    EXPECT_GE(testing_support::AllocationsDuring([&] { go->AddComponent<HeapTestLooker>(); }), 1);
    EXPECT_GE(testing_support::AllocationsDuring([&] { go->AddComponent<HeapTestLarge>(); }), 1);
}

TEST(ComponentHeap, AWalkCallsNeitherTheComponentsDestroyedInItNorTheNewOnesInTheirSlots) {
    testing_support::TestWorld w;
    std::vector<int> calls;
    s_heapTestCalls = &calls;
    auto* remaker = w.Create("remaker")->AddComponent<HeapTestRemaker>();
    std::vector<HeapTestCounted*> counted;
    for (int i = 0; i < 40; ++i) {
        counted.push_back(w.Create("counted")->AddComponent<HeapTestCounted>());
        counted.back()->number = i;
    }
    w.Step();
    std::set<const void*> before(counted.begin(), counted.end());
    for (int i = 10; i < 30; ++i) remaker->victims.push_back(counted[i]);
    calls.clear();
    w.Step();
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i)
        if (i < 10 || i >= 30) expected.push_back(i);
    EXPECT_EQ(calls, expected);
    // The new ones start in the next frame, after the others, in the order they were made, wherever they live.
    calls.clear();
    w.Step();
    for (int i = 100; i < 120; ++i) expected.push_back(i);
    EXPECT_EQ(calls, expected);
    int reused = 0;
    for (auto* c : w->FindObjectsOfType<HeapTestCounted>()) reused += before.count(c) && c->number >= 100;
    if (engine::detail::ComponentHeap::Enabled()) {
        EXPECT_GT(reused, 0) << "the new components did not take the freed slots";
    }
    s_heapTestCalls = nullptr;
}
