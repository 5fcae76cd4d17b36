/*
 * Counts allocations by replacing the global operator new and delete for the whole program. The
 * replaced news go through two helpers that add one to a per-thread counter and then take memory
 * from the C heap; the engine's component slots reach the same counter through a hook. No delete
 * lowers the count, so callers compare two readings.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#include "platform/engine/ComponentHeap.h"

namespace {

// Constant-initialised, so allocations made during static initialisation can count too; one per
// thread, so no locking is needed.
thread_local long long t_testAllocations = 0;

// Components made from the engine's slots count as allocations too (a component made in play is one).
[[maybe_unused]] const bool s_testCountsComponentSlots = [] {
    engine::detail::ComponentHeap::SetSlotCounter([] { ++t_testAllocations; });
    return true;
}();

void* CountedAllocation(std::size_t size) {
    ++t_testAllocations;
    // malloc(0) may return null, which would pass for a failure, so an empty request takes one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAlignedAllocation(std::size_t size, std::align_val_t align) {
    ++t_testAllocations;
    // The size is rounded up below: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace testing_support {

long long AllocationsOnThisThread() { return t_testAllocations; }

}  // namespace testing_support

// Kept out of line so the compiler does not pair the malloc/free inside with callers' new/delete.
[[gnu::noinline]] void* operator new(std::size_t size) { return CountedAllocation(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return CountedAllocation(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // This form must report failure as null; an exception leaving a noexcept function would end
    // the program.
    try {
        return CountedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    return CountedAlignedAllocation(size, align);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) {
    return CountedAlignedAllocation(size, align);
}
// free releases memory from both malloc and aligned_alloc, so the delete forms can ignore size and
// alignment.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
