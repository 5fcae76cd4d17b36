// Counts the program's heap allocations (every operator new) so a benchmark can report allocations per frame.
// Linking this file replaces the global operator new and delete of the whole program.
#pragma once

namespace bench {

// Allocations made since the program started.
long long AllocationCount();

// Counts one allocation made outside operator new (a library's own allocator hook).
void CountAllocation();

// While on, every allocation also calls AllocationTraced(), where a debugger can stop on it, and the hook set
// with SetAllocationTraceHook (if any). The hook runs inside operator new: it must not allocate.
void TraceAllocations(bool on);
void AllocationTraced();
void SetAllocationTraceHook(void (*hook)());

}  // namespace bench
