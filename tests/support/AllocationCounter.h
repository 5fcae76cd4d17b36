#pragma once
// Counts the heap allocations (every operator new) each thread makes, so a test can say that something
// allocates nothing. Part of the test program: it replaces the global operator new and delete.
#include <utility>

namespace testing_support {

// Allocations the calling thread has made since it started.
long long AllocationsOnThisThread();

// The allocations the calling thread makes while fn runs (other threads' are not counted).
template <typename Fn>
long long AllocationsDuring(Fn&& fn) {
    const long long before = AllocationsOnThisThread();
    std::forward<Fn>(fn)();
    return AllocationsOnThisThread() - before;
}

}  // namespace testing_support
