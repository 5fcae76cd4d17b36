#pragma once
// Index stepping, shuffling and weighted random selection over any indexed list (std::vector, std::array,
// std::deque, a span...): free function templates in namespace Core::Utilities::IListExtensions.
//
// Random draws come from the run's one seeded generator (engine::Random, and for the floating-point weighted
// selection the same generator's 53-bit draws). Outside a running world the floating-point selection falls back
// to SharedRandom(), which starts from a fixed seed (SeedSharedRandom resets it), so it stays repeatable.
//
// Weighted selection errors (checked in this order, so a bad weight sum consumes no random number while an
// empty list does):
// - weightSum below 1 (whole numbers) or not above 0 (floating point): ArgumentError for "weightSum",
//   "WeightSum should be a positive value";
// - an empty list: InvalidOperationError("Cannot perform selection on an empty collection");
// - a weightSum larger than the true sum running past the last element: ArgumentError for "weightSum",
//   "Weighted selection exceeded indexable range. Is your weightSum correct?".
#include <cstdint>
#include <random>
#include <vector>

#include "core/collections/Errors.h"
#include "platform/engine/Random.h"

namespace Core::Utilities::IListExtensions {

// The generator of the floating-point weighted selection.
std::mt19937_64& SharedRandom();
void SeedSharedRandom(std::uint64_t seed);
// The next value of SharedRandom() in [0, 1), 53 bits.
double NextSharedDouble();

// Advances currentIndex by one. Past the end: with wrap it becomes 0 (true), without it stays on the last
// element (false). An empty list returns false and leaves currentIndex alone.
template <typename List>
bool Next(const List& elements, int& currentIndex, bool wrap) {
    const auto count = static_cast<std::int64_t>(elements.size());
    if (count == 0) return false;
    const std::int64_t next = static_cast<std::int64_t>(currentIndex) + 1;
    if (next < count) {
        currentIndex = static_cast<int>(next);
        return true;
    }
    currentIndex = wrap ? 0 : static_cast<int>(count - 1);
    return wrap;
}

// Moves currentIndex back by one. Before the start: with wrap it becomes the last index (true), without it
// stays 0 (false). An empty list returns false and leaves currentIndex alone.
template <typename List>
bool Prev(const List& elements, int& currentIndex, bool wrap) {
    const auto count = static_cast<std::int64_t>(elements.size());
    if (count == 0) return false;
    const std::int64_t prev = static_cast<std::int64_t>(currentIndex) - 1;
    if (prev >= 0) {
        currentIndex = static_cast<int>(prev);
        return true;
    }
    currentIndex = wrap ? static_cast<int>(count - 1) : 0;
    return wrap;
}

// A shuffled copy (inside-out Fisher-Yates); the list itself is not changed.
template <typename List>
auto Shuffle(const List& list) {
    using T = std::decay_t<decltype(list[0])>;
    std::vector<T> array(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
        if (j != i) array[i] = array[j];
        array[j] = list[i];
    }
    return array;
}

// A random index, each element's chance proportional to its whole-number weight; weightSum must be the sum.
template <typename List, typename WeightFn>
int WeightedSelectionIndex(const List& elements, int weightSum, WeightFn getElementWeight) {
    if (weightSum < 1) throw ArgumentError("weightSum", "WeightSum should be a positive value");
    std::int64_t r = engine::Random::Range(0, weightSum);
    if (elements.size() == 0) throw InvalidOperationError("Cannot perform selection on an empty collection");
    std::size_t i = 0;
    std::int64_t w = static_cast<int>(getElementWeight(elements[0]));
    while (r >= w) {
        ++i;
        if (i >= elements.size())
            throw ArgumentError("weightSum", "Weighted selection exceeded indexable range. Is your weightSum correct?");
        r -= w;
        w = static_cast<int>(getElementWeight(elements[i]));
    }
    return static_cast<int>(i);
}

// The same with floating-point weights; r = NextSharedDouble() * weightSum, compared in double precision.
template <typename List, typename WeightFn>
int WeightedSelectionIndex(const List& elements, float weightSum, WeightFn getElementWeight) {
    if (!(weightSum > 0.0f)) throw ArgumentError("weightSum", "WeightSum should be a positive value");
    double r = NextSharedDouble() * static_cast<double>(weightSum);
    if (elements.size() == 0) throw InvalidOperationError("Cannot perform selection on an empty collection");
    std::size_t i = 0;
    double w = static_cast<float>(getElementWeight(elements[0]));
    while (r >= w) {
        ++i;
        if (i >= elements.size())
            throw ArgumentError("weightSum", "Weighted selection exceeded indexable range. Is your weightSum correct?");
        r -= w;
        w = static_cast<float>(getElementWeight(elements[i]));
    }
    return static_cast<int>(i);
}

// The element at the index WeightedSelectionIndex picks.
template <typename List, typename WeightFn>
auto WeightedSelection(const List& elements, int weightSum, WeightFn getElementWeight) {
    using T = std::decay_t<decltype(elements[0])>;
    return T(elements[static_cast<std::size_t>(WeightedSelectionIndex(elements, weightSum, getElementWeight))]);
}

template <typename List, typename WeightFn>
auto WeightedSelection(const List& elements, float weightSum, WeightFn getElementWeight) {
    using T = std::decay_t<decltype(elements[0])>;
    return T(elements[static_cast<std::size_t>(WeightedSelectionIndex(elements, weightSum, getElementWeight))]);
}

}  // namespace Core::Utilities::IListExtensions
