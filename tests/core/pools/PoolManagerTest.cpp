#include "core/pools/PoolManager.h"

#include <gtest/gtest.h>

#include "core/pools/SerializableInterface.h"
#include "platform/packages/creature/Dragon.h"
#include "platform/packages/creature/Fireball.h"
#include "platform/packages/creature/Health.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ReservesStorage.h"
#include "platform/render/ParticleSystem.h"
#include "support/AllocationCounter.h"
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

namespace {

// Counts the times its object was switched on (the creation and enable hooks of a pooled copy).
class EnableCounter : public engine::Component {
public:
    inline static int enables = 0;
    void OnEnable() override { ++enables; }
};
BW_COMPONENT(EnableCounter, "PoolManagerTestEnableCounter") {}

// Counts the storage calls and creations of its kind of component.
class StorageMaker : public engine::Component, public engine::ReservesStorage {
public:
    inline static int reserved = 0;
    inline static int created = 0;
    void ReserveStorage() override { ++reserved; }
    void OnCreate() override { ++created; }
};
BW_COMPONENT(StorageMaker, "PoolManagerTestStorageMaker") {}

// A fireball template as the story levels have one: the ball, a switched-off-until-taken Poolable, and a
// trailing flame whose burst starts every launch.
engine::GameObject* MakeFireballTemplate(TestWorld& w, int capacity) {
    engine::GameObject* ball = w.Create("Ball");
    ball->AddComponent<creature::Fireball>();
    ball->AddComponent<EnableCounter>();
    auto* poolable = ball->AddComponent<Poolable>();
    poolable->initialPoolCapacity = capacity;
    poolable->startInactive = true;
    auto* flame = w.Create("Flame", &ball->transform())->AddComponent<engine::ParticleSystem>();
    flame->loop = true;
    flame->emission.rateOverTime = 0;
    flame->emission.burstCount = 5;
    flame->startLifetime = 1;  // gone before the ball expires: a ball launched again shows only a new burst
    ball->SetActive(false);
    return ball;
}

}  // namespace

TEST_F(PoolManagerTest, DragonFireballsComeFromThePoolAndGoBackOnExpiryAndOnAHit) {
    engine::GameObject* ballTemplate = MakeFireballTemplate(w, 2);
    auto* manager = w.Create("Pools")->AddComponent<PoolManager>();
    manager->poolables = {engine::Ref<Poolable>(ballTemplate->GetComponent<Poolable>())};
    engine::GameObject* shooter = w.Create("Shooter");
    shooter->transform().SetPosition({0, 5, 0});
    auto* dragon = shooter->AddComponent<creature::Dragon>();
    dragon->gravity = 0;
    dragon->fireballTemplate = ballTemplate;
    EnableCounter::enables = 0;
    w.Step();
    PoolManager::PoolType* pool = manager->FindPool(*ballTemplate->GetComponent<Poolable>());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountAll(), 2);
    EXPECT_EQ(EnableCounter::enables, 0) << "filling the pool switches nothing on (no sound, no flame)";

    // Launched: taken from the pool at the muzzle; expired: back in the pool, switched off, not destroyed.
    ASSERT_TRUE(dragon->Fire());
    auto balls = w->FindObjectsOfType<creature::Fireball>();
    ASSERT_EQ(balls.size(), 1u);
    engine::Ref<engine::GameObject> first(&balls[0]->gameObject());
    EXPECT_EQ(first->transform().parent(), &manager->transform());
    EXPECT_NEAR(engine::Vector3::Distance(first->transform().position(),
                                          shooter->transform().TransformPoint(dragon->muzzleOffset)),
                0, 1e-4f);
    EXPECT_EQ(EnableCounter::enables, 1);
    w.StepSeconds(dragon->fireballLifetime + 0.1f);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->CountAvailable(), 2);

    // The next shot reuses that ball, its flame started afresh as a new copy's would be.
    ASSERT_TRUE(dragon->Fire());
    balls = w->FindObjectsOfType<creature::Fireball>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(&balls[0]->gameObject(), first.get());
    EXPECT_EQ(first->GetComponentInChildren<engine::ParticleSystem>()->particleCount(), 5);

    // A hit also gives the ball back; the pool never grew.
    engine::GameObject* foe = w.Create("Foe");
    foe->transform().SetPosition(first->transform().position() + shooter->transform().forward() * 3);
    auto* health = foe->AddComponent<creature::Health>();
    w.StepSeconds(0.5f);
    EXPECT_LT(health->currentHealth(), health->maxHealth);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool->CountAvailable(), 2);
    EXPECT_EQ(pool->CountAll(), 2);
    EXPECT_TRUE(w->FindObjectsOfType<creature::Fireball>().empty());
}

TEST_F(PoolManagerTest, WithoutAPoolManagerSpawnInstantiatesAndDespawnDestroys) {
    engine::GameObject* ballTemplate = MakeFireballTemplate(w, 2);
    w.Step();
    engine::GameObject* copy = w->Spawn(*ballTemplate, {1, 2, 3}, engine::Quaternion::identity());
    engine::Ref<engine::GameObject> ref(copy);
    EXPECT_NE(copy, ballTemplate);
    EXPECT_EQ(copy->GetComponent<Poolable>()->pool.lock(), nullptr);
    EXPECT_EQ(copy->transform().position(), engine::Vector3(1, 2, 3));
    w->Despawn(*copy);
    EXPECT_TRUE(ref);  // destroyed at the end of the frame, as Destroy does
    w.Step();
    EXPECT_FALSE(ref);
}

TEST_F(PoolManagerTest, PooledCopiesMakeTheirStorageWhenThePoolFillsNotAtTheirFirstTake) {
    struct Case {
        const char* name;
        bool startInactive;
        bool templateActive;
        int createdByTheFill;  // per copy: the object and its child each have a StorageMaker
    };
    for (const Case& c : {Case{"switched off until taken", true, false, 0},
                          Case{"copied from a switched-off template", false, false, 0},
                          Case{"copied from a live template", false, true, 2}}) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        engine::GameObject* effect = world.Create("Effect");
        effect->AddComponent<StorageMaker>();
        auto* poolable = effect->AddComponent<Poolable>();
        poolable->initialPoolCapacity = 3;
        poolable->startInactive = c.startInactive;
        world.Create("Spark", &effect->transform())->AddComponent<StorageMaker>();
        effect->SetActive(c.templateActive);
        auto* manager = world.Create("Pools")->AddComponent<PoolManager>();
        manager->poolables = {engine::Ref<Poolable>(poolable)};
        world.Step();
        StorageMaker::reserved = StorageMaker::created = 0;
        manager->FindPool(*poolable)->Grow(3);
        EXPECT_EQ(StorageMaker::reserved, 3 * 2);
        EXPECT_EQ(StorageMaker::created, 3 * c.createdByTheFill);
        // A take creates what waited; the storage is not made again.
        StorageMaker::reserved = StorageMaker::created = 0;
        ASSERT_NE(Poolable::TryGetPoolable(*effect), nullptr);
        EXPECT_EQ(StorageMaker::reserved, 0);
        EXPECT_EQ(StorageMaker::created, c.createdByTheFill ? 0 : 2);
    }
}

TEST_F(PoolManagerTest, TheFirstTakeOfAnEffectCopyFilledSwitchedOffAllocatesNothing) {
    // An explosion as the levels have one: a sound and a burst of sparks, switched off until taken.
    engine::GameObject* explosion = w.Create("Explosion");
    explosion->AddComponent<engine::AudioSource>();
    auto* poolable = explosion->AddComponent<Poolable>();
    poolable->initialPoolCapacity = 2;
    poolable->startInactive = true;
    auto* sparks = w.Create("Sparks", &explosion->transform())->AddComponent<engine::ParticleSystem>();
    sparks->emission.burstCount = 30;
    sparks->emission.rateOverTime = 10;
    sparks->startLifetime = 2;
    explosion->SetActive(false);
    auto* manager = w.Create("Pools")->AddComponent<PoolManager>();
    manager->poolables = {engine::Ref<Poolable>(poolable)};
    w.Step();
    // The engine's own lists (components waiting for their start) grow at the first activation of a frame.
    engine::GameObject* first = Poolable::TryGetPoolable(*explosion);
    w.Step();
    engine::GameObject* copy = nullptr;
    const long long made = testing_support::AllocationsDuring([&] { copy = Poolable::TryGetPoolable(*explosion); });
    EXPECT_EQ(made, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first);  // a copy never taken before
    EXPECT_GT(copy->GetComponentInChildren<engine::ParticleSystem>()->particleCount(), 0);
}
