#pragma once
// Where components live: runs of equal-sized slots, one run per size class, so components of one class (which
// all have one size) lie next to each other in the order they were made, and a frame's hook walk, which visits
// them in that order, reads memory in a few forward streams instead of all over the heap.
//
// Component's own operator new and delete come here. A slot freed is taken again first by the next component of
// its size class (last freed, first taken). Blocks are kept for the program's whole life and reused; components
// larger than the biggest class, and over-aligned ones, go to the global heap. Main thread only, as the object
// table is. In address-sanitizer builds every component goes to the global heap, so that a use after free is
// still caught.
#include <cstddef>

namespace engine::detail {

class ComponentHeap {
public:
    // The biggest size kept in slots; larger components come from the global heap.
    static constexpr std::size_t k_largestSlot = 2048;
    // Slots are this far apart (and aligned to it): what the global heap guarantees.
    static constexpr std::size_t k_slotStep = 16;

    static void* Allocate(std::size_t size);
    static void Free(void* memory, std::size_t size) noexcept;

    // Blocks taken from the global heap so far (for tests and benchmarks).
    static std::size_t BlockCount();
    // Called for every component made from a slot: the allocation counters of the benchmarks and tests count
    // those as allocations, as they counted them when every component came from the global heap.
    static void SetSlotCounter(void (*count)());
    // Whether components are kept in slots in this build (false under the address sanitizer).
    static bool Enabled();
};

}  // namespace engine::detail
