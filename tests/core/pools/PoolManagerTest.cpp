#include "core/pools/PoolManager.h"

#include <gtest/gtest.h>

#include "core/pools/SerializableInterface.h"
#include "support/TestWorld.h"

using namespace Core::Utilities;
using testing_support::TestWorld;

namespace {

class Enemy : public engine::Component {};
BW_COMPONENT(Enemy, "PoolManagerTestEnemy") {}

// A template object with a Poolable of the given capacity, kept in the template store (never live).
engine::GameObject* MakeTemplate(TestWorld& w, const std::string& name, int capacity, bool poolable = true) {
    engine::GameObject* go = w.Create(name);
    go->AddComponent<Enemy>();
    if (poolable) go->AddComponent<Poolable>()->initialPoolCapacity = capacity;
    go->SetActive(false);  // a template is not part of the play
    return go;
}

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetPrinting(false); }
    void TearDown() override { engine::Log::SetPrinting(true); }
    TestWorld w;
};

}  // namespace

TEST_F(PoolManagerTest, PoolsOfListedTemplatesAreMadeAtSceneStart) {
    engine::GameObject* grunt = MakeTemplate(w, "Grunt", 3);
    engine::GameObject* brute = MakeTemplate(w, "Brute", 2);
    auto* manager = w.Create("Pools")->AddComponent<PoolManager>();
    manager->poolables = {engine::Ref<Poolable>(grunt->GetComponent<Poolable>()), nullptr,
                          engine::Ref<Poolable>(brute->GetComponent<Poolable>())};
    w.Step();
    ASSERT_NE(manager->FindPool(*grunt->GetComponent<Poolable>()), nullptr);
    EXPECT_EQ(manager->FindPool(*grunt->GetComponent<Poolable>())->CountAll(), 3);
    EXPECT_EQ(manager->FindPool(*brute->GetComponent<Poolable>())->CountAll(), 2);
    EXPECT_EQ(manager->transform().childCount(), 5);

    // Taken and put back through the static entry points.
    engine::GameObject* enemy = Poolable::TryGetPoolable(*grunt);
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->activeSelf());
    EXPECT_FALSE(enemy->GetComponent<Poolable>()->pool.expired());
    enemy->transform().SetParent(nullptr);
    Poolable::TryPool(*enemy);
    w.Step();
    ASSERT_TRUE(engine::Ref<engine::GameObject>(enemy));  // returned, not destroyed
    EXPECT_FALSE(enemy->activeSelf());
    EXPECT_EQ(enemy->transform().parent(), &manager->transform());
    EXPECT_EQ(Poolable::TryGetPoolable<Enemy>(*grunt), enemy->GetComponent<Enemy>());
}

TEST_F(PoolManagerTest, AnUnlistedTemplateGetsItsPoolOnFirstUse) {
    engine::GameObject* bat = MakeTemplate(w, "Bat", 4);
    auto* manager = w.Create("Pools")->AddComponent<PoolManager>();
    w.Step();
    auto* prefab = bat->GetComponent<Poolable>();
    EXPECT_EQ(manager->FindPool(*prefab), nullptr);
    Poolable* first = manager->GetPoolable(*prefab);
    ASSERT_NE(manager->FindPool(*prefab), nullptr);
    EXPECT_EQ(manager->FindPool(*prefab)->CountAll(), 4);
    EXPECT_EQ(manager->FindPool(*prefab)->CountAvailable(), 3);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), &manager->transform());
    manager->ReturnPoolable(*first);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_THROW(manager->ReturnPoolable(*first), InvalidOperationError);
    // A template has no pool of its own.
    EXPECT_TRUE(prefab->pool.expired());
    EXPECT_THROW(prefab->Repool(), InvalidOperationError);
}

TEST_F(PoolManagerTest, ATemplateListedTwiceFailsAtTheSecondEntry) {
    engine::GameObject* a = MakeTemplate(w, "A", 1);
    engine::GameObject* b = MakeTemplate(w, "B", 1);
    auto* manager = w.Create("Pools")->AddComponent<PoolManager>();
    engine::Ref<Poolable> pa(a->GetComponent<Poolable>()), pb(b->GetComponent<Poolable>());
    manager->poolables = {pa, pa, pb};
    engine::LogCapture log;
    w.Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_NE(manager->FindPool(*pa), nullptr);
    EXPECT_EQ(manager->FindPool(*pb), nullptr);  // the loop ended
}

TEST_F(PoolManagerTest, WithoutAPoolCopiesArePlainAndDestroyed) {
    engine::GameObject* poolable = MakeTemplate(w, "Orc", 2);
    engine::GameObject* plain = MakeTemplate(w, "Rock", 0, false);
    // No pool manager: a plain copy, not pooled.
    engine::GameObject* orc = Poolable::TryGetPoolable(*poolable);
    ASSERT_NE(orc, nullptr);
    EXPECT_NE(orc, poolable);
    EXPECT_TRUE(orc->GetComponent<Poolable>()->pool.expired());
    engine::Ref<engine::GameObject> orcRef(orc);

    w.Create("Pools")->AddComponent<PoolManager>();
    w.Step();
    engine::Ref<engine::GameObject> rock(Poolable::TryGetPoolable(*plain));
    ASSERT_TRUE(rock);
    Poolable::TryPool(*rock);   // not poolable
    Poolable::TryPool(*orc);    // poolable but taken from no pool
    w.Step();
    EXPECT_FALSE(rock);
    EXPECT_FALSE(orcRef);
}

namespace {

class IHealer {
public:
    virtual ~IHealer() = default;
    virtual int Heal() const = 0;
};

class Healer : public engine::Component, public ISerializableInterface, public IHealer {
public:
    int Heal() const override { return 7; }
};
BW_COMPONENT(Healer, "PoolManagerTestHealer") {}

class NotMarked : public engine::Component, public IHealer {
public:
    int Heal() const override { return 0; }
};
BW_COMPONENT(NotMarked, "PoolManagerTestNotMarked") {}

}  // namespace

TEST(PoolSerializableInterfaceTest, CastsOnceAndCaches) {
    TestWorld w;
    auto* healer = w.Create("healer")->AddComponent<Healer>();
    auto* other = w.Create("other")->AddComponent<Healer>();
    SerializableInterface<IHealer> ref;
    EXPECT_EQ(ref.GetInterface(), nullptr);
    ref.engineObjectReference = healer;
    ASSERT_NE(ref.GetInterface(), nullptr);
    EXPECT_EQ(ref.GetInterface()->Heal(), 7);
    ref.engineObjectReference = other;
    EXPECT_EQ(ref.GetInterface(), static_cast<IHealer*>(healer));  // cached
    w->DestroyImmediate(&healer->gameObject());
    EXPECT_EQ(ref.GetInterface(), nullptr);  // never a dangling pointer

    SerializableInterface<IHealer> bad;
    bad.engineObjectReference = w.Create("unmarked")->AddComponent<NotMarked>();
    EXPECT_THROW(bad.GetInterface(), InvalidOperationError);
    bad.engineObjectReference = w.Create("plain");
    EXPECT_THROW(bad.GetInterface(), InvalidOperationError);
}
