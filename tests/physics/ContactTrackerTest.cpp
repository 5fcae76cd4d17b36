// The enter/exit bookkeeping of contacts, step by step, without Bullet: what a pair that begins, lasts, ends,
// or loses a collider reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/ContactTracker.h"

using namespace engine;

namespace {

TouchPair Pair(std::uint32_t a, std::uint32_t b, bool trigger) {
    TouchPair p;
    p.serialA = a;
    p.serialB = b;
    p.slotA = static_cast<int>(a) * 10;
    p.slotB = static_cast<int>(b) * 10;
    p.trigger = trigger;
    return p;
}

// "enter 1-2", "exit 1-2", "hit 1-2" for one step's reports; the colliders in `gone` have left the world.
std::vector<std::string> StepWith(ContactTracker& tracker, const std::vector<TouchPair>& found,
                                  const std::vector<std::uint32_t>& gone = {}) {
    tracker.BeginStep();
    for (const TouchPair& p : found) tracker.AddFound(p);
    std::vector<PairReport> out;
    auto left = [&](std::uint32_t serial) { return std::find(gone.begin(), gone.end(), serial) != gone.end(); };
    tracker.Diff(out, [&](const TouchPair& p) { return !left(p.serialA) && !left(p.serialB); });
    std::vector<std::string> lines;
    for (const PairReport& r : out) {
        const char* kind = r.kind == ReportKind::TriggerEnter ? "enter" : r.kind == ReportKind::TriggerExit ? "exit" : "hit";
        lines.push_back(std::string(kind) + " " + std::to_string(r.pair.serialA) + "-" + std::to_string(r.pair.serialB));
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(ContactTracker, ReportsWhatBeganAndEndedStepByStep) {
    ContactTracker t;
    const TouchPair trigger12 = Pair(1, 2, true), solid13 = Pair(1, 3, false), trigger24 = Pair(2, 4, true);
    // Duplicates (several contact points of one pair) and any order count once, reported by serials.
    EXPECT_EQ(StepWith(t, {trigger24, solid13, trigger12, solid13, trigger24}),
              (Lines{"enter 1-2", "hit 1-3", "enter 2-4"}));
    EXPECT_EQ(t.touching().size(), 3u);
    // Lasting pairs report nothing.
    EXPECT_EQ(StepWith(t, {trigger12, solid13, trigger24}), Lines{});
    // A solid pair ends silently; a trigger pair reports its exit.
    EXPECT_EQ(StepWith(t, {trigger24}), (Lines{"exit 1-2"}));
    // Touching again is a new enter.
    EXPECT_EQ(StepWith(t, {trigger12, trigger24, solid13}), (Lines{"enter 1-2", "hit 1-3"}));
    EXPECT_EQ(StepWith(t, {}), (Lines{"exit 1-2", "exit 2-4"}));
    EXPECT_TRUE(t.touching().empty());
}

TEST(ContactTracker, AColliderThatLeavesIsForgottenAndARebuiltOneKeepsItsPairs) {
    ContactTracker t;
    StepWith(t, {Pair(1, 2, true), Pair(2, 3, true), Pair(3, 4, true)});
    // Collider 2 leaves the world: no exit is ever reported for its pairs.
    EXPECT_EQ(StepWith(t, {Pair(3, 4, true)}, {2}), Lines{});
    EXPECT_EQ(StepWith(t, {Pair(3, 4, true)}), Lines{}) << "and they are gone for good";
    // Collider 3 is rebuilt into another entry: its pair goes on, and names the new entry.
    t.Rebind(3, 77);
    ASSERT_EQ(t.touching().size(), 1u);
    EXPECT_EQ(t.touching()[0].slotA, 77);
    EXPECT_EQ(t.touching()[0].slotB, 40);
    EXPECT_EQ(StepWith(t, {Pair(3, 4, true)}), Lines{});
    // The contact source of a step does not outlive the step.
    TouchPair withContacts = Pair(3, 4, true);
    withContacts.contacts = &t;
    StepWith(t, {withContacts});
    EXPECT_EQ(t.touching()[0].contacts, nullptr);
}

}  // namespace
