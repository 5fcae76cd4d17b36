// Routes Bullet's own allocator hooks through the benchmarks' allocation counter: including this header in a
// benchmark makes every Bullet allocation count as one.
#pragma once

#include <cstddef>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

#include "bench/support/AllocationCounter.h"

namespace bench::bullet_counter {

inline void* AlignedAlloc(std::size_t size, int alignment) {
    CountAllocation();
    void* p = nullptr;
    const std::size_t align = static_cast<std::size_t>(alignment) < sizeof(void*) ? sizeof(void*) : alignment;
    if (posix_memalign(&p, align, size) != 0) return nullptr;
    return p;
}
inline void Free(void* p) { std::free(p); }
inline void* Alloc(std::size_t size) {
    CountAllocation();
    return std::malloc(size);
}

inline bool Install() {
    btAlignedAllocSetCustomAligned(AlignedAlloc, Free);
    btAlignedAllocSetCustom(Alloc, Free);
    return true;
}
// Installed once per program, before main, by whichever benchmark includes this header.
inline const bool k_installed = Install();
}  // namespace bench::bullet_counter
