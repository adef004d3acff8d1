#pragma once
// Every allocation of a benchmark program, counted, so a bench can report allocations per iteration.
// Including this header (and using the counter) links the counting operator new into the program.
#include <atomic>

#include <benchmark/benchmark.h>

namespace bench {
extern std::atomic<long long> gAllocations;

// Runs body once to warm up, then once per iteration, and reports the allocations per iteration
// ("allocs/iter"). A benchmark that promised none fails when it allocated; items > 0 also reports items.
template <class Body>
void SteadyState(benchmark::State& state, Body&& body, bool mustNotAllocate = true, int items = 0) {
    body();
    const long long before = gAllocations.load();
    for (auto _ : state) body();
    const long long made = gAllocations.load() - before;
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    if (mustNotAllocate && made != 0) state.SkipWithError("allocated in steady state");
    if (items > 0) state.SetItemsProcessed(state.iterations() * items);
}
}  // namespace bench
