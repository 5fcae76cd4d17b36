/*
 * Replaces the global operator new and delete with malloc-based versions that count each
 * allocation in one process-wide atomic. The plain and over-aligned forms, and the engine's
 * component slots through a registered callback, all meet in CountAllocation, which adds one and
 * then, while tracing is on, calls the breakpoint function and the optional hook. Frees are not
 * counted.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/engine/ComponentHeap.h"

namespace {

// Constant-initialized, so allocations made by other files' static initializers count correctly
// even before this file's own have run.
std::atomic<long long> s_benchAllocations{0};
std::atomic<bool> s_benchAllocationTrace{false};
std::atomic<void (*)()> s_benchAllocationTraceHook{nullptr};

}  // namespace

namespace bench {

long long AllocationCount() { return s_benchAllocations.load(std::memory_order_relaxed); }

void CountAllocation() {
    s_benchAllocations.fetch_add(1, std::memory_order_relaxed);
    if (s_benchAllocationTrace.load(std::memory_order_relaxed)) {
        AllocationTraced();
        // Loaded once into a local, so a hook cleared by another thread cannot turn null between
        // the test and the call.
        if (auto hook = s_benchAllocationTraceHook.load(std::memory_order_relaxed)) hook();
    }
}

// Components made from the engine's slots count as allocations too (a component made in play is one).
[[maybe_unused]] const bool s_benchCountsComponentSlots = [] {
    engine::detail::ComponentHeap::SetSlotCounter(&CountAllocation);
    return true;
}();

void SetAllocationTraceHook(void (*hook)()) { s_benchAllocationTraceHook.store(hook, std::memory_order_relaxed); }

void TraceAllocations(bool on) { s_benchAllocationTrace.store(on, std::memory_order_relaxed); }

// The empty volatile asm counts as a side effect, which keeps calls to this otherwise empty
// function from being optimized away.
[[gnu::noinline]] void AllocationTraced() { asm volatile(""); }

}  // namespace bench

// Kept out of line so the compiler does not pair the malloc/free inside with callers' new/delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
    bench::CountAllocation();
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Over-aligned types (tables of cache-line entries) come through these.
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    bench::CountAllocation();
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at 64 give 163 / 64 * 64 = 128, and 0 bytes give 64.
    if (void* p = std::aligned_alloc(a, ((size ? size : 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
