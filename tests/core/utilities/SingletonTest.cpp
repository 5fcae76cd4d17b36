// Single-instance bases: the first registration wins, duplicates remove their object, destroyed reads absent,
// and the persistent kind keeps its first copy across scene loads.
#include <gtest/gtest.h>

#include "core/utilities/PersistentSingleton.h"
#include "core/utilities/Singleton.h"
#include "support/TestWorld.h"

using namespace engine;
using Core::Utilities::PersistentSingleton;
using Core::Utilities::Singleton;
using testing_support::TestWorld;

namespace {

// The class passes itself as the template argument, so instance() returns its own type.
class SoloProbe : public Singleton<SoloProbe> {};
BW_COMPONENT(SoloProbe, "SingletonTest.SoloProbe") {}

// Hides the destruction hook, so nothing ever clears the registration.
class StubbornProbe : public Singleton<StubbornProbe> {
public:
    void OnDestroy() override {}
};

class KeeperProbe : public PersistentSingleton<KeeperProbe> {
public:
    int value = 0;
};
// The type name lets scene text create the component, and the setting lets that text fill in
// value.
BW_COMPONENT(KeeperProbe, "SingletonTest.KeeperProbe") { t.Setting("value", &KeeperProbe::value); }

// Both probes arrive in one load; the one listed first holds the registration and the second
// becomes the duplicate.
TEST(SingletonTest, SecondInSceneRemovesItsWholeObjectAtEndOfFrame) {
    TestWorld w;
    w.Load(R"({ "objects": [
        { "id": "first", "components": [ { "type": "SingletonTest.SoloProbe" } ] },
        { "id": "second", "components": [ { "type": "SingletonTest.SoloProbe" } ] },
        { "id": "child", "parent": "second" } ] })");
    SoloProbe* first = w.Find<SoloProbe>("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SoloProbe::instance(), first);
    EXPECT_NE(w.Find("second"), nullptr) << "a duplicate goes at the end of the frame, not at once";

    w.Step();
    EXPECT_EQ(w.Find("second"), nullptr);
    // The child has no probe of its own. It goes because its parent does, which shows that the
    // whole object is removed and not just the component.
    EXPECT_EQ(w.Find("child"), nullptr);
    // The duplicate's destruction must not clear a registration that belongs to the first probe.
    EXPECT_EQ(SoloProbe::instance(), first);
    EXPECT_TRUE(SoloProbe::instanceExists());
}

TEST(SingletonTest, DestroyedInstanceReadsAbsentAndFreesTheSlot) {
    TestWorld w;
    GameObject* a = w.Create("a");
    a->AddComponent<SoloProbe>();
    // Immediate destruction needs no step, so the slot must read empty on the very next line.
    w->DestroyImmediate(a);
    EXPECT_FALSE(SoloProbe::instanceExists());
    EXPECT_EQ(SoloProbe::instance(), nullptr);

    auto* next = w.Create("b")->AddComponent<SoloProbe>();
    EXPECT_EQ(SoloProbe::instance(), next);
}

TEST(SingletonTest, HiddenDestructionHookStillReadsAbsentOnceDestroyed) {
    TestWorld w;
    GameObject* a = w.Create("a");
    a->AddComponent<StubbornProbe>();
    ASSERT_TRUE(StubbornProbe::instanceExists());
    w->Destroy(a);
    w.Step();
    // With the hook hidden, the registration is not cleared on destruction. Absence therefore has
    // to be worked out when the instance is read, by noticing that the registered object is gone.
    EXPECT_FALSE(StubbornProbe::instanceExists());
    EXPECT_EQ(StubbornProbe::instance(), nullptr);
}

TEST(SingletonTest, PersistentKeepsFirstCopyAcrossLoadsAndLaterCopyRemovesItself) {
    TestWorld w;
    w.Load(R"({ "objects": [ { "id": "keeper", "components": [ { "type": "SingletonTest.KeeperProbe", "value": 1 } ] } ] })",
           "First");
    KeeperProbe* original = KeeperProbe::instance();
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(w->IsPersistent(original->gameObject()));
    // 7 differs from the 1 and 2 in the scene texts, so finding it later proves that the object
    // itself survived and was not loaded again or overwritten.
    original->value = 7;

    // The second scene brings a copy with the same id and another value, as happens when a scene
    // holding a persistent object is loaded again.
    w.Load(R"({ "objects": [
        { "id": "keeper", "components": [ { "type": "SingletonTest.KeeperProbe", "value": 2 } ] },
        { "id": "other" } ] })",
           "Second");
    // The later copy leaves at the end of the frame, so the objects are counted after a step.
    w.Step();
    ASSERT_EQ(w->FindObjectsOfType<KeeperProbe>().size(), 1u);
    EXPECT_EQ(KeeperProbe::instance(), original);
    EXPECT_EQ(original->value, 7);
    // Removing the copy leaves the rest of its scene alone.
    EXPECT_NE(w.Find("other"), nullptr);
}

}  // namespace
