/*
 * Exercises object pools from plain integers up to pooled engine components and whole game
 * objects. The integer tests use a counting factory, so an item's value tells when it was made and
 * a result such as 2, 3, 5 reveals the order the pool works in. The engine tests build a
 * TestWorld, pass a template object or a factory to the pool, and watch the active state of the
 * objects as they are taken and returned. Errors are compared by their text, which includes the
 * pool's total and available counts at that moment.
 */
#include "core/pools/Pool.h"

#include <gtest/gtest.h>

#include "core/pools/EngineComponentPool.h"
#include "core/pools/GameObjectPool.h"
#include "platform/audio/Audio.h"
#include "support/TestWorld.h"

using namespace Core::Utilities;

namespace {

// Items are the numbers 1, 2, 3, ... in order of creation.
struct Numbers {
    int made = 0;
    // The returned factory captures this object's address, so a Numbers must outlive the pool that
    // uses it and stay where it is. The tests declare it before the pool for that reason.
    Pool<int>::Factory Factory() {
        return [this] { return ++made; };
    }
};

// Gives the fallback text when nothing is thrown, so a missing exception shows up as a mismatch in
// the comparison. Exceptions not derived from std::exception pass through.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// A pool that cannot make more than `cap` items.
class CappedPool : public Pool<int> {
public:
    CappedPool(Factory factory, int cap) : Pool<int>(std::move(factory)), m_Cap(cap) {}

protected:
    // Zero stands for a failed attempt here, since the counting factory starts at 1. Once the cap
    // is reached the factory is not called at all, and Get reports the failure as an error.
    int AddNewElement() override { return CountAll() < m_Cap ? Pool<int>::AddNewElement() : 0; }

private:
    int m_Cap;
};

class Marker : public engine::Component {
public:
    int initialized = 0;
    int resets = 0;
};
BW_COMPONENT(Marker, "PoolTestMarker") {}

}  // namespace

TEST(PoolTest, AnEmptyFactoryIsRefused) {
    try {
        // The braces make an empty std::function. If the constructor accepted it, the next line
        // would fail the test.
        Pool<int> pool{Pool<int>::Factory{}};
        ADD_FAILURE() << "constructed";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.parameter(), "factory");
        EXPECT_NE(std::string(e.what()).find("factory"), std::string::npos);
    }
}

TEST(PoolTest, GetGrowsByOneWhenEmptyAndReusesLastInFirstOut) {
    Numbers n;
    Pool<int> pool(n.Factory());
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(pool.Get(), 1);
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.Get(), 2);
    pool.Return(1);
    pool.Return(2);
    // 1 went back before 2, so 2 lies on top and comes out first. The factory count stays at 2
    // because both requests are met from returned items.
    EXPECT_EQ(pool.Get(), 2);
    EXPECT_EQ(pool.Get(), 1);
    EXPECT_EQ(n.made, 2);
    EXPECT_TRUE(pool.Contains(1));  // handed out or not
    EXPECT_FALSE(pool.Contains(3));

    Numbers m;
    Pool<int> warm(m.Factory(), 3);
    EXPECT_EQ(m.made, 3);
    // The three items are made up front as 1, 2, 3, and the last one made is the first one handed
    // out.
    EXPECT_EQ(warm.Get(), 3);
    // Growing by zero or by a negative amount is accepted and leaves the pool at three items.
    warm.Grow(0);
    warm.Grow(-2);
    EXPECT_EQ(warm.CountAll(), 3);
}

TEST(PoolTest, ResetRunsOnEveryGetUnlessOverridden) {
    Numbers n;
    std::vector<std::string> calls;
    // The pool starts with item 1, which the first Get passes to the default reset. The second Get
    // has to make item 2, and its own callback replaces the default instead of running after it.
    Pool<int> pool(n.Factory(), [&](const int& i) { calls.push_back("reset " + std::to_string(i)); }, 1);
    pool.Get();
    pool.Get([&](const int& i) { calls.push_back("override " + std::to_string(i)); });
    EXPECT_EQ(calls, (std::vector<std::string>{"reset 1", "override 2"}));
}

TEST(PoolTest, ReturnErrors) {
    Numbers n, m;
    Pool<int> pool(n.Factory());
    Pool<int> other(m.Factory());
    const int item = pool.Get();
    const int foreign = other.Get();
    pool.Return(item);
    const std::string prefix = "Trying to return an item to a pool that does not contain it: ";
    // A second return of the same item fails with the same text as an unknown item, although the
    // pool did make it. Being available already is enough to refuse it.
    EXPECT_EQ(ErrorOf([&] { pool.Return(item); }), prefix + "1, Pool (1 items, 1 available)");
    // Both factories count from 1, so foreign equals item. Adding 5 gives 6, a value this pool has
    // not made.
    EXPECT_EQ(ErrorOf([&] { pool.Return(foreign + 5); }), prefix + "6, Pool (1 items, 1 available)");
    // The refused returns left nothing behind: a duplicate entry would make this 2 and let one
    // item be handed out twice.
    EXPECT_EQ(pool.CountAvailable(), 1);
    EXPECT_THROW(other.Return(item + 1), InvalidOperationError);

    // The cap counts this pool's own items, so it does not matter that the shared factory has
    // already made one. The first Get grows it from 0 to 1, and the second finds 1 < 1 false and
    // fails.
    CappedPool capped(n.Factory(), 1);
    capped.Get();
    EXPECT_EQ(ErrorOf([&] { capped.Get(); }), "Failed to grow pool");
}

TEST(PoolTest, ReturnAllGivesBackExactlyTheHandedOutItemsInCreationOrder) {
    Numbers n;
    Pool<int> pool(n.Factory(), 5);
    std::vector<int> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool.Get());  // 5, 4, 3, 2, 1
    pool.Return(4);
    pool.Return(1);
    std::vector<int> returned;
    pool.ReturnAll([&](const int& i) { returned.push_back(i); });
    // With 4 and 1 already back, 5, 3 and 2 are still out. They come back as 2, 3, 5, the order
    // they were made in, not the order they were taken in.
    EXPECT_EQ(returned, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(pool.CountAvailable(), 5);
    pool.ReturnAll();  // nothing handed out: nothing happens
    EXPECT_EQ(pool.CountAvailable(), 5);
}

TEST(PoolTest, ComponentPoolsSwitchObjectsOffWhilePooled) {
    testing_support::TestWorld w;
    engine::GameObject* templateObject = w.Create("Spark");
    auto* prefab = templateObject->AddComponent<Marker>();
    int resets = 0;
    // The arguments are the template, a callback run on each new copy, a callback run on each Get,
    // and the number of copies to make at once.
    AutoComponentPrefabPool<Marker> pool(
        engine::Ref<Marker>(prefab), [](const engine::Ref<Marker>& m) { ++m->initialized; },
        [&](const engine::Ref<Marker>&) { ++resets; }, 2);
    ASSERT_EQ(pool.CountAll(), 2);  // made with the template factory, never the placeholder
    engine::Ref<Marker> item = pool.Get();
    ASSERT_TRUE(item);
    // The pool hands out a copy; the template itself stays outside the pool and remains active.
    EXPECT_NE(item.get(), prefab);
    EXPECT_EQ(item->initialized, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_TRUE(templateObject->activeSelf());
    pool.Return(item);
    EXPECT_FALSE(item->gameObject().activeSelf());
    // The returned item is on top, so it comes straight back. It stays out from here on, which is
    // why the message below counts 2 items but 1 available.
    EXPECT_EQ(pool.Get(), item);

    // Yields the error text, or an empty string if nothing is thrown, so the check below fails in
    // that case too.
    const std::string message = [&] {
        try {
            pool.Return(engine::Ref<Marker>(prefab));
        } catch (const InvalidOperationError& e) {
            return std::string(e.what());
        }
        return std::string();
    }();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and allows more text after it.
    EXPECT_EQ(message.rfind("Trying to return an item to a pool that does not contain it: Spark (PoolTestMarker), "
                            "AutoComponentPrefabPool of Spark (PoolTestMarker) (2 items, 1 available)",
                            0),
              0u)
        << message;

    // Plain component pools deactivate what their factory makes from the first item on.
    std::vector<engine::Ref<Marker>> made;
    // The factory keeps its own reference to each marker, so the test can look at objects that are
    // still waiting in the pool.
    EngineComponentPool<Marker> plain(
        [&] {
            made.emplace_back(w.Create("made")->AddComponent<Marker>());
            return made.back();
        },
        2);
    ASSERT_EQ(made.size(), 2u);
    for (const auto& m : made) EXPECT_FALSE(m->gameObject().activeSelf());
    EXPECT_TRUE(plain.Get()->gameObject().activeSelf());
}

TEST(PoolTest, APooledSoundThatPlaysOnAwakePlaysEachTimeItIsTaken) {
    testing_support::TestWorld w;
    auto* clip = w->assets().Create<engine::AudioClip>("whoosh");
    clip->length = 1;
    engine::GameObject* prefab = w.Create("Whoosh");
    auto* sound = prefab->AddComponent<engine::AudioSource>();
    sound->clip = clip;
    sound->playOnAwake = true;
    AutoGameObjectPrefabPool pool(engine::Ref<engine::GameObject>(prefab), {}, {}, 1);
    std::size_t plays = 0;
    for (int take = 1; take <= 3; ++take) {
        engine::Ref<engine::GameObject> whoosh = pool.Get();
        auto* source = whoosh->GetComponent<engine::AudioSource>();
        EXPECT_TRUE(source->isPlaying()) << "take " << take;
        // The first take has no earlier count to compare with. From the second on, each Get must
        // add exactly one entry to the play log of the same reused source.
        if (take > 1) {
            EXPECT_EQ(source->playLog().size(), plays + 1) << "take " << take;
        }
        plays = source->playLog().size();
        w.Step();
        pool.Return(whoosh);
        EXPECT_FALSE(source->isPlaying()) << "returned after take " << take;
    }
    EXPECT_EQ(pool.CountAll(), 1) << "one object, taken three times";
}

TEST(PoolTest, GameObjectPoolsCopyTheTemplateObject) {
    testing_support::TestWorld w;
    engine::GameObject* prefab = w.Create("Rock");
    int initialized = 0;
    AutoGameObjectPrefabPool pool(engine::Ref<engine::GameObject>(prefab),
                                  [&](const engine::Ref<engine::GameObject>&) { ++initialized; }, {}, 3);
    // The first callback runs once per copy while the pool is being built, before anything is
    // taken.
    EXPECT_EQ(initialized, 3);
    engine::Ref<engine::GameObject> rock = pool.Get();
    EXPECT_TRUE(rock->activeSelf());
    EXPECT_EQ(rock->name(), "Rock");
    pool.Return(rock);
    EXPECT_FALSE(rock->activeSelf());
    EXPECT_THROW(pool.Return(rock), InvalidOperationError);
}
