#pragma once
// Every allocation of a benchmark program, counted, so a bench can report allocations per iteration.
// Including this header (and using the counter) links the counting operator new into the program.
#include <atomic>

namespace bench {
extern std::atomic<long long> gAllocations;
}  // namespace bench
