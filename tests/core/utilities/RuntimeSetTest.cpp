// Runtime sets: members join on enable and leave on disable, deactivation and destruction; one shared asset.
#include <gtest/gtest.h>

#include <vector>

#include "core/utilities/Star.h"
#include "core/utilities/Thing.h"
#include "support/TestWorld.h"

using namespace engine;
using Core::Utilities::Star;
using Core::Utilities::StarsRuntimeSet;
using Core::Utilities::Thing;
using Core::Utilities::ThingRuntimeSet;
using testing_support::TestWorld;

namespace {

// Copies the members out as raw pointers in the set's own order, so the comparisons below check
// order and duplicates as well as presence.
template <typename T>
std::vector<T*> Members(const Core::Utilities::RuntimeSet<T>& set) {
    std::vector<T*> out;
    for (const auto& r : set.Items) out.push_back(r.get());
    return out;
}

// A member that knows its set before it is first enabled, as one loaded from a scene does.
Thing* MakeThing(TestWorld& w, const char* name, ThingRuntimeSet* set) {
    GameObject* go = w.Create(name);
    // Adding the component to an active object would enable it before its set is assigned.
    // Switching the object off first puts off the joining until the reactivation below.
    go->SetActive(false);
    auto* thing = go->AddComponent<Thing>();
    thing->RuntimeSet = set;
    go->SetActive(true);
    return thing;
}

// Neither thing is given a RuntimeSet, so membership here comes from the direct calls alone.
TEST(RuntimeSetTest, AddIsIdempotentAndRemovingANonMemberChangesNothing) {
    TestWorld w;
    auto* set = w->assets().Create<ThingRuntimeSet>("things");
    auto* a = w.Create("a")->AddComponent<Thing>();
    auto* b = w.Create("b")->AddComponent<Thing>();
    set->Add(a);
    set->Add(a);
    // b is not in the set yet, so this must leave a in place and must not stop b from being added
    // next.
    set->Remove(b);
    set->Add(b);
    EXPECT_EQ(Members(*set), (std::vector<Thing*>{a, b}));
}

TEST(RuntimeSetTest, MembershipFollowsEnableDeactivateAndDestroy) {
    TestWorld w;
    auto* set = w->assets().Create<ThingRuntimeSet>("things");
    Thing* a = MakeThing(w, "a", set);
    Thing* b = MakeThing(w, "b", set);
    EXPECT_EQ(Members(*set), (std::vector<Thing*>{a, b}));

    a->SetEnabled(false);
    EXPECT_EQ(Members(*set), (std::vector<Thing*>{b}));
    a->SetEnabled(true);
    // A member that is enabled again joins at the end, so the order turns from a, b into b, a.
    EXPECT_EQ(Members(*set), (std::vector<Thing*>{b, a}));
    // This switches off the object, not the component, and the member has to leave all the same.
    b->gameObject().SetActive(false);
    EXPECT_EQ(Members(*set), (std::vector<Thing*>{a}));
    // Destroy takes effect at the end of the frame, so the set is checked after a step.
    w->Destroy(&a->gameObject());
    w.Step();
    EXPECT_TRUE(set->Items.empty());
}

TEST(RuntimeSetTest, SceneMembersShareOneAssetAndLeaveWithTheirScene) {
    TestWorld w;
    // The asset is created before the load so that "@level/stars" in the scene text can refer to
    // it.
    auto* stars = w->assets().Create<StarsRuntimeSet>("level/stars");
    w.Load(R"({ "objects": [
        { "id": "s1", "components": [ { "type": "Star", "RuntimeSet": "@level/stars" } ] },
        { "id": "s2", "active": false, "components": [ { "type": "Star", "RuntimeSet": "@level/stars" } ] },
        { "id": "s3", "components": [ { "type": "Star", "RuntimeSet": "@level/stars" } ] } ] })");
    // s2 sits on an inactive object and has not joined; it does so when activated below, which
    // brings the count to 3.
    EXPECT_EQ(Members(*stars), (std::vector<Star*>{w.Find<Star>("s1"), w.Find<Star>("s3")}));
    w.Find("s2")->SetActive(true);
    EXPECT_EQ(Reflect::Get(*stars, "Count"), 3) << "watchable by headless runs";

    // Loading the next scene removes the three old stars, while the asset lives on and takes the
    // new one. A star that failed to leave would show up here as an extra entry.
    w.Load(R"({ "objects": [ { "id": "next", "components": [ { "type": "Star", "RuntimeSet": "@level/stars" } ] } ] })");
    EXPECT_EQ(Members(*stars), (std::vector<Star*>{w.Find<Star>("next")}));
}

}  // namespace
