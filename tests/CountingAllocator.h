#pragma once
// A counting global allocator for the one test binary (operator new can be replaced only once per program,
// so it lives here for every test that promises not to allocate). It counts only while the flag is up.
#include <atomic>

namespace test {
extern std::atomic<bool> g_countAllocations;
extern std::atomic<long> g_allocations;

// Counts the allocations made between construction and count().
class AllocationCount {
public:
    AllocationCount() {
        g_allocations = 0;
        g_countAllocations = true;
    }
    ~AllocationCount() { g_countAllocations = false; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    // Stops counting and returns the count.
    long count() {
        g_countAllocations = false;
        return g_allocations.load();
    }
};
}  // namespace test
