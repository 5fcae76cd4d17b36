// Queries by type answer from the world's lists by type: they must stay exactly what a scan of every component
// would say, through every change of membership and activity.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

namespace {

class IndexMark {
public:
    virtual ~IndexMark() = default;
};

class IndexBase : public engine::Component {};
class IndexLeaf : public IndexBase, public IndexMark {};
class IndexOther : public engine::Component {};

BW_COMPONENT(IndexBase, "ComponentIndexTest.Base") {}
BW_COMPONENT(IndexLeaf, "ComponentIndexTest.Leaf") { t.Base<IndexBase>(); }
BW_COMPONENT(IndexOther, "ComponentIndexTest.Other") {}

// What the lists must agree with: every component of every live object, in creation order, by dynamic_cast.
template <typename T>
std::vector<T*> ScanAll(engine::World& w, bool includeInactive) {
    std::vector<std::pair<std::uint64_t, T*>> found;
    for (engine::Scene* scene : {&w.activeScene(), &w.persistentScene()})
        for (const auto& o : scene->objects())
            for (const auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || o->activeInHierarchy()))
                    found.emplace_back(c->GetInstanceID(), t);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    for (auto& [id, t] : found) out.push_back(t);
    return out;
}

template <typename T>
void ExpectAgrees(engine::World& w, const char* when) {
    for (bool inactive : {false, true}) {
        EXPECT_EQ(w.FindObjectsOfType<T>(inactive), ScanAll<T>(w, inactive)) << when << ", inactive " << inactive;
        auto all = ScanAll<T>(w, inactive);
        EXPECT_EQ(w.FindFirstObjectOfType<T>(inactive), all.empty() ? nullptr : all.front()) << when;
    }
}

void ExpectAllAgree(engine::World& w, const char* when) {
    ExpectAgrees<IndexBase>(w, when);
    ExpectAgrees<IndexLeaf>(w, when);
    ExpectAgrees<IndexMark>(w, when);
    ExpectAgrees<IndexOther>(w, when);
    ExpectAgrees<engine::Transform>(w, when);
}

}  // namespace

TEST(ComponentIndex, QueriesByTypeMatchAFullScanThroughEveryChange) {
    testing_support::TestWorld w;
    w.Load(R"({"objects": [
        {"id": "a", "components": [{"type": "ComponentIndexTest.Leaf"}, {"type": "ComponentIndexTest.Other"}]},
        {"id": "b", "parent": "a", "components": [{"type": "ComponentIndexTest.Base"}]},
        {"id": "c", "active": false, "components": [{"type": "ComponentIndexTest.Leaf"}]}]})");
    // Lists are built on first use: ask before and after each change.
    ExpectAllAgree(w.world(), "loaded");
    w.Step();

    engine::GameObject* d = w.Create("d");
    d->AddComponent<IndexLeaf>();
    ExpectAllAgree(w.world(), "added at run time");

    w.Find("a")->SetActive(false);
    ExpectAllAgree(w.world(), "parent deactivated");
    w.Find("a")->SetActive(true);
    w.Find("c")->SetActive(true);
    ExpectAllAgree(w.world(), "reactivated");

    engine::GameObject* copy = w->Instantiate(*w.Find("a"));
    ExpectAllAgree(w.world(), "copied");

    w->Destroy(copy->GetComponent<IndexLeaf>());
    ExpectAllAgree(w.world(), "component destruction requested");
    w.Step();
    ExpectAllAgree(w.world(), "component destroyed");

    w->DestroyImmediate(w.Find("b"));
    ExpectAllAgree(w.world(), "child destroyed at once");

    w->DontDestroyOnLoad(*d);
    w.Load(R"({"objects": [{"id": "e", "components": [{"type": "ComponentIndexTest.Other"}]}]})", "Next");
    ExpectAllAgree(w.world(), "next scene loaded, persistent object kept");
    ASSERT_EQ(w->FindObjectsOfType<IndexLeaf>().size(), 1u);
    EXPECT_EQ(&w->FindObjectsOfType<IndexLeaf>().front()->gameObject(), d);
    w.Step();
    ExpectAllAgree(w.world(), "after the frame");
}

TEST(ComponentIndex, AVisitMayStopEarlyAndSkipsWhatItDestroys) {
    testing_support::TestWorld w;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 4; ++i) {
        objects.push_back(w.Create("o" + std::to_string(i)));
        objects.back()->AddComponent<IndexOther>();
    }
    int visited = 0;
    w->ForEachObjectOfType<IndexOther>([&](IndexOther& o) {
        ++visited;
        // Destroying the next one before its turn: it is not visited.
        if (&o.gameObject() == objects[0]) w->DestroyImmediate(objects[1]);
        return &o.gameObject() != objects[2];
    });
    EXPECT_EQ(visited, 2) << "o0, then o2 (o1 destroyed), where the visit stops";
}

namespace {
// A second base ahead of Component, so the component's Component part is not at its start.
class IndexFirstBase {
public:
    virtual ~IndexFirstBase() = default;
    int padding[3] = {1, 2, 3};
};
class IndexShifted : public IndexFirstBase, public IndexLeaf {};
}  // namespace

// Component::Cast (behind GetComponent and the queries by type) answers from a table per class after the first
// time: it must give what dynamic_cast gives, the adjusted pointer included, for every class and type, asked
// in any order.
TEST(ComponentIndex, CastsAgreeWithDynamicCastForEveryClassAndType) {
    testing_support::TestWorld w;
    engine::GameObject* go = w.Create("casts");
    std::vector<engine::Component*> components = {&go->transform(), go->AddComponent<IndexBase>(),
                                                  go->AddComponent<IndexLeaf>(), go->AddComponent<IndexOther>(),
                                                  go->AddComponent<IndexShifted>()};
    auto agree = [&](const char* when) {
        for (engine::Component* c : components) {
            const std::string what = std::string(when) + ", " + typeid(*c).name();
            EXPECT_EQ(c->Cast<IndexBase>(), dynamic_cast<IndexBase*>(c)) << what;
            EXPECT_EQ(c->Cast<IndexLeaf>(), dynamic_cast<IndexLeaf*>(c)) << what;
            EXPECT_EQ(c->Cast<IndexMark>(), dynamic_cast<IndexMark*>(c)) << what;
            EXPECT_EQ(c->Cast<IndexFirstBase>(), dynamic_cast<IndexFirstBase*>(c)) << what;
            EXPECT_EQ(c->Cast<IndexShifted>(), dynamic_cast<IndexShifted*>(c)) << what;
            EXPECT_EQ(c->Cast<engine::Transform>(), dynamic_cast<engine::Transform*>(c)) << what;
            EXPECT_EQ(c->Cast<engine::Component>(), c) << what;
        }
    };
    agree("first time");
    agree("from the tables");
    EXPECT_EQ(go->GetComponent<IndexFirstBase>(), static_cast<IndexFirstBase*>(components[4]->Cast<IndexShifted>()));
    EXPECT_EQ(go->GetComponents<IndexLeaf>().size(), 2u);
}

namespace {
class IndexLate : public engine::Component {};
class IndexLateMark {
public:
    virtual ~IndexLateMark() = default;
};
BW_COMPONENT(IndexLate, "ComponentIndexTest.Late") {}
}  // namespace

// A class's first component makes the class's table with a column for every type the program casts to, so the
// casts decided later in play (the first time that class meets each type) allocate nothing.
TEST(ComponentIndex, ACastDecidedForTheFirstTimeAllocatesNothing) {
    testing_support::TestWorld w;
    auto* late = w.Create("late")->AddComponent<IndexLate>();
    engine::Component* component = late;
    EXPECT_EQ(testing_support::AllocationsDuring([&] {
                  EXPECT_EQ(component->Cast<IndexLateMark>(), nullptr);
                  EXPECT_EQ(component->Cast<IndexLate>(), late);
                  EXPECT_EQ(component->Cast<IndexBase>(), nullptr);
              }),
              0);
}
