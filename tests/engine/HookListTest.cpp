// The per-hook lists of the frame loop: walked in serial order through any change their calls make, and holding
// no entry for a component once it is out and the list is settled.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/HookList.h"
#include "support/AllocationCounter.h"

namespace {

struct HookListCase {
    const char* label;
    std::vector<int> listed;  // serials added before the walk, in this order
    int at;                   // the serial whose call makes the change
    std::function<void(engine::HookList&, const std::function<engine::Component&(int)>&)> change;
    std::vector<int> walked;     // serials called by the walk with limit 1000
    std::vector<int> nextWalk;   // and by the walk after it, once settled
};

}  // namespace

TEST(HookList, WalksInSerialOrderThroughChangesItsCallsMake) {
    std::vector<std::unique_ptr<engine::Component>> storage;
    std::map<const engine::Component*, int> serialOf;
    std::map<int, engine::Component*> bySerial;
    auto component = [&](int serial) -> engine::Component& {
        if (!bySerial.count(serial)) {
            storage.push_back(std::make_unique<engine::Component>());
            bySerial[serial] = storage.back().get();
            serialOf[storage.back().get()] = serial;
        }
        return *bySerial[serial];
    };
    auto add = [](int s) {
        return [s](engine::HookList& l, const std::function<engine::Component&(int)>& c) {
            l.Add(c(s), static_cast<std::uint64_t>(s));
        };
    };
    auto remove = [](int s) {
        return [s](engine::HookList& l, const std::function<engine::Component&(int)>&) {
            l.Remove(static_cast<std::uint64_t>(s));
        };
    };
    using Change = std::function<void(engine::HookList&, const std::function<engine::Component&(int)>&)>;
    auto both = [](Change a, Change b) {
        return [a, b](engine::HookList& l, const std::function<engine::Component&(int)>& c) {
            a(l, c);
            b(l, c);
        };
    };
    const HookListCase cases[] = {
        {"added in any order, walked by serial", {5, 1, 3}, 1, [](auto&, auto&) {}, {1, 3, 5}, {1, 3, 5}},
        {"taken out before its turn", {1, 2, 3}, 1, remove(3), {1, 2}, {1, 2}},
        {"taking itself out", {1, 2, 3}, 2, remove(2), {1, 2, 3}, {1, 3}},
        {"added further along (the side list)", {1, 4}, 1, add(3), {1, 3, 4}, {1, 3, 4}},
        {"added further along (at the end)", {1, 4}, 1, add(7), {1, 4, 7}, {1, 4, 7}},
        {"added behind the walk", {2, 4}, 4, add(1), {2, 4}, {1, 2, 4}},
        {"out and back in before its turn", {1, 2, 3}, 1, both(remove(2), add(2)), {1, 2, 3}, {1, 2, 3}},
        {"registered after the walk began", {1, 2}, 1, add(1500), {1, 2}, {1, 2, 1500}},
        {"settled during the walk", {1, 3, 5}, 3,
         both(both(remove(1), add(4)), [](engine::HookList& l, auto&) { l.Settle(); }), {1, 3, 4, 5}, {3, 4, 5}},
        {"a side list long enough to be merged at once", {400}, 400,
         [](engine::HookList& l, const std::function<engine::Component&(int)>& c) {
             for (int s = 399; s >= 1; --s) l.Add(c(s), static_cast<std::uint64_t>(s));
             l.Remove(50);
         },
         {400}, {}},
    };
    for (const HookListCase& test : cases) {
        engine::HookList list;
        for (int s : test.listed) list.Add(component(s), static_cast<std::uint64_t>(s));
        std::vector<int> walked;
        const std::function<engine::Component&(int)> get = component;
        list.Walk(1000, [&](engine::Component& c) {
            walked.push_back(serialOf[&c]);
            if (serialOf[&c] == test.at) test.change(list, get);
        });
        EXPECT_EQ(walked, test.walked) << test.label;
        list.Settle();
        EXPECT_EQ(list.entries(), list.size()) << test.label << ": holes left after settling";
        walked.clear();
        list.Walk(2000, [&](engine::Component& c) { walked.push_back(serialOf[&c]); });
        std::vector<int> expected = test.nextWalk;
        if (expected.empty()) {  // the long case: 1..400 but 50
            for (int s = 1; s <= 400; ++s)
                if (s != 50) expected.push_back(s);
        }
        EXPECT_EQ(walked, expected) << test.label << ", next walk";
    }
}

// Most components of a pooled field are switched off: once settled the list holds only the others.
TEST(HookList, ComponentsTakenOutLeaveNoEntryOnceSettled) {
    std::vector<std::unique_ptr<engine::Component>> components;
    engine::HookList list;
    for (int i = 0; i < 1000; ++i) {
        components.push_back(std::make_unique<engine::Component>());
        list.Add(*components.back(), static_cast<std::uint64_t>(i + 1));
    }
    for (int i = 0; i < 1000; ++i)
        if (i % 100 != 7) list.Remove(static_cast<std::uint64_t>(i + 1));
    EXPECT_EQ(list.size(), 10u);
    list.Settle();
    EXPECT_EQ(list.entries(), 10u);
    std::vector<engine::Component*> walked;
    list.Walk(2000, [&](engine::Component& c) { walked.push_back(&c); });
    ASSERT_EQ(walked.size(), 10u);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(walked[static_cast<std::size_t>(k)], components[static_cast<std::size_t>(k * 100 + 7)].get());
}

// A list told of its registered components keeps room for all of them: listing them for the first time (pooled
// copies switched on in play), in any order, unlisting and settling allocate nothing.
TEST(HookList, RoomForItsRegisteredComponentsMeansListingThemAllocatesNothing) {
    constexpr int k_components = 1000;
    std::vector<engine::Component> components(k_components);
    engine::HookList list;
    for (int i = 0; i < k_components; ++i) list.Registered();
    const long long made = testing_support::AllocationsDuring([&] {
        for (int round = 0; round < 3; ++round) {
            // Every third from the end first (the side list), then the rest in order (the main list's end).
            for (int i = k_components - 1; i >= 0; i -= 3) list.Add(components[i], static_cast<std::uint64_t>(i));
            for (int i = 0; i < k_components; ++i) list.Add(components[i], static_cast<std::uint64_t>(i));
            list.Settle();
            for (int i = round; i < k_components; i += 2) list.Remove(static_cast<std::uint64_t>(i));
            list.Settle();
            for (int i = 0; i < k_components; ++i) list.Remove(static_cast<std::uint64_t>(i));
            list.Settle();
        }
    });
    EXPECT_EQ(made, 0);
    for (int i = 0; i < k_components; ++i) list.Add(components[i], static_cast<std::uint64_t>(i));
    EXPECT_EQ(list.size(), static_cast<std::size_t>(k_components));
}
