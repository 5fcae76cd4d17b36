/*
 * Checks the list helpers and the position and velocity averages against small fixed inputs. The
 * weighted picks are random, so their tests seed a generator, read the draw that is coming, seed
 * it again with the same value and then expect the selection to land on the element that draw
 * stands for. The error test uses the same trick the other way round, to see whether a failing
 * call used up an engine draw. Most tests open a TestWorld first, which supplies the seeding and
 * the objects to average.
 */
#include "core/collections/IListExtensions.h"
#include "core/collections/VectorHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>

#include "support/TestWorld.h"

namespace lists = Core::Utilities::IListExtensions;
using Core::Utilities::ArgumentError;
using Core::Utilities::InvalidOperationError;
using testing_support::TestWorld;

namespace {

// Shared by the integer and the float row, so both kinds of weight must report a sum that is too
// large in the same words.
const char* const k_Exceeded = "Weighted selection exceeded indexable range. Is your weightSum correct?";

// Turns the outcome of a call into text, so one comparison covers both a wrong message and a
// missing exception: a call that returns normally gives "(no error)", which matches none of the
// expected messages.
template <typename F>
std::string ErrorOf(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(CollectionsTest, NextAndPrevStepWithOrWithoutWrap) {
    const std::vector<int> three{10, 20, 30};
    const std::vector<int> none;
    // At an end without wrap the step returns false and leaves the index alone: Next from 2 in
    // three elements stays at 2, while with wrap it goes to 0. An empty list refuses even with
    // wrap and keeps a meaningless start such as 5 or -3 as it was.
    struct Case {
        bool next;
        const std::vector<int>* list;
        int start;
        bool wrap;
        int index;
        bool result;
    } cases[] = {
        {true, &three, 0, false, 1, true},  {true, &three, 2, true, 0, true},   {true, &three, 2, false, 2, false},
        {false, &three, 2, false, 1, true}, {false, &three, 0, true, 2, true},  {false, &three, 0, false, 0, false},
        {true, &none, 5, true, 5, false},   {false, &none, -3, true, -3, false},
    };
    for (const Case& c : cases) {
        int index = c.start;
        const bool result = c.next ? lists::Next(*c.list, index, c.wrap) : lists::Prev(*c.list, index, c.wrap);
        EXPECT_EQ(result, c.result) << (c.next ? "Next" : "Prev") << " from " << c.start << " wrap " << c.wrap;
        EXPECT_EQ(index, c.index) << (c.next ? "Next" : "Prev") << " from " << c.start << " wrap " << c.wrap;
    }
    // Any indexed container will do.
    std::array<char, 2> pair{'a', 'b'};
    int i = 1;
    EXPECT_TRUE(lists::Next(pair, i, true));
    EXPECT_EQ(i, 0);
}

TEST(CollectionsTest, ShuffleIsAPermutationAndLeavesTheListAlone) {
    TestWorld w;
    const std::deque<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    const auto shuffled = lists::Shuffle(list);
    EXPECT_EQ(std::deque<int>(list), (std::deque<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The order is random and not checked. Sorting a copy back to 1..8 shows that no element was
    // lost or doubled.
    std::vector<int> sorted(shuffled.begin(), shuffled.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(lists::Shuffle(std::vector<int>{}).empty());
    EXPECT_EQ(lists::Shuffle(std::vector<int>{42}), std::vector<int>{42});
}

TEST(CollectionsTest, WholeNumberWeightsMapEachDrawToItsElement) {
    const std::vector<int> weights{1, 0, 3};
    auto weight = [](int w) { return w; };
    // Draw 0 is element 0; draws 1, 2 and 3 are element 2; element 1 (weight 0) never comes.
    const int expected[] = {0, 2, 2, 2};
    // Many seeds are tried so that different draws come up, each in a fresh world.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        TestWorld w;
        w->SetSeed(seed);
        const int draw = engine::Random::Range(0, 4);
        // Reading the draw used it up, so the seed is set again to give the selection the same
        // one. This holds only while the selection's first engine draw is a Range from 0 to the
        // weight sum.
        w->SetSeed(seed);
        EXPECT_EQ(lists::WeightedSelectionIndex(weights, 4, weight), expected[draw]) << "draw " << draw;
        w->SetSeed(seed);
        // This variant returns the element, not its index: draw 2 gives index 2 and so the value
        // 3.
        EXPECT_EQ(lists::WeightedSelection(weights, 4, weight), weights[static_cast<std::size_t>(expected[draw])]);
    }
}

TEST(CollectionsTest, FloatWeightsMapEachDrawToItsElement) {
    const std::vector<float> weights{0.5f, 0.0f, 1.5f};
    auto weight = [](float w) { return w; };
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        lists::SeedSharedRandom(seed);
        // Float weights are drawn from the shared generator, scaled by the weight sum of 2. The
        // running sums are 0.5, 0.5 and 2.0, so a double of 0.2 gives 0.4 and picks element 0,
        // while 0.6 gives 1.2 and picks element 2. Element 1 has no width to land in.
        const double r = lists::NextSharedDouble() * 2.0;
        lists::SeedSharedRandom(seed);
        EXPECT_EQ(lists::WeightedSelectionIndex(weights, 2.0f, weight), r < 0.5 ? 0 : 2) << r;
    }
}

TEST(CollectionsTest, WeightedSelectionErrorsInTheirOrder) {
    TestWorld w;
    const std::vector<int> zeros{0, 0};
    const std::vector<int> empty;
    auto weight = [](int v) { return v; };
    auto fweight = [](int v) { return static_cast<float>(v); };
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
        // A sum that is not positive is refused before anything is drawn; an empty list or a sum
        // that is too large is noticed only after the engine's generator has moved on.
        bool drawsFromTheEngine;
    } cases[] = {
        {"int sum 0", [&] { lists::WeightedSelectionIndex(zeros, 0, weight); }, "WeightSum should be a positive value", false},
        {"float sum 0", [&] { lists::WeightedSelectionIndex(zeros, 0.0f, fweight); }, "WeightSum should be a positive value", false},
        {"float sum < 0", [&] { lists::WeightedSelection(zeros, -1.0f, fweight); }, "WeightSum should be a positive value", false},
        {"empty int", [&] { lists::WeightedSelectionIndex(empty, 3, weight); }, "Cannot perform selection on an empty collection", true},
        {"empty float", [&] { lists::WeightedSelectionIndex(empty, 3.0f, fweight); }, "Cannot perform selection on an empty collection", true},
        {"sum too large", [&] { lists::WeightedSelection(zeros, 5, weight); }, k_Exceeded, true},
        {"float sum too large", [&] { lists::WeightedSelectionIndex(zeros, 5.0f, fweight); }, k_Exceeded, true},
    };
    for (const Case& c : cases) {
        w->SetSeed(7);
        // The first number after seed 7. If the failing call drew nothing, the same number comes
        // again below; if it drew, a later one comes instead.
        const int undisturbed = engine::Random::Range(0, 1000000);
        w->SetSeed(7);
        EXPECT_EQ(ErrorOf(c.call), c.message) << c.what;
        EXPECT_EQ(engine::Random::Range(0, 1000000) != undisturbed, c.drawsFromTheEngine) << c.what;
    }
    // The first row above already requires this call to throw; here the error must also name the
    // argument at fault.
    try {
        lists::WeightedSelectionIndex(zeros, 0, weight);
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.parameter(), "weightSum");
    }
    EXPECT_THROW(lists::WeightedSelectionIndex(empty, 1, weight), InvalidOperationError);
}

TEST(CollectionsTest, AveragesCountEmptyEntries) {
    TestWorld w;
    auto* a = &w.Create("a")->transform();
    auto* b = &w.Create("b")->transform();
    a->SetPosition({2, 0, 0});
    b->SetPosition({4, 0, 6});
    // The null entry adds nothing to the sum but still counts in the divisor: x is (2 + 4) / 3 = 2
    // and z is 6 / 3 = 2. In the array below, the empty Ref halves x from 2 to 1.
    const std::vector<engine::Transform*> list{a, nullptr, b};
    EXPECT_EQ(Core::Utilities::VectorHelper::FindAveragePosition(list), engine::Vector3(2, 0, 2));
    const std::array<engine::Ref<engine::Transform>, 2> array{engine::Ref<engine::Transform>(a), {}};
    EXPECT_EQ(Core::Utilities::VectorHelper::FindAveragePosition(array), engine::Vector3(1, 0, 0));

    // Only this object gets a body. The one without and the null entry count as standing still, so
    // 3 / 3 gives 1 and -3 / 3 gives -1.
    auto* body = a->gameObject().AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({3, 0, -3});
    EXPECT_EQ(Core::Utilities::VectorHelper::FindAverageVelocity(list), engine::Vector3(1, 0, -1));
}
