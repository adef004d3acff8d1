// The library's reusable containers in steady use: a buffered list filled and cleared again and again, and
// lists taken from and given back to the list pool. Neither should allocate once warm; every operator new in
// this program is counted so the benchmark can say so (allocs/iter) and fail when it does not hold.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Math.h"
#include "packages/core/BufferedList.h"
#include "packages/core/BufferedListPool.h"
#include "packages/core/ListPool.h"
#include "packages/core/VaryingVector3List.h"

#include "support/CountingNew.h"

namespace {

using bench::SteadyState;

void BM_BufferedListAddAndClear(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    zorv::BufferedList<int> list;
    SteadyState(state, [&] {
        for (int i = 0; i < items; ++i) list.Add(i);
        benchmark::DoNotOptimize(list.Buffer->data());
        list.Clear();
    });
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_BufferedListAddAndClear)->Arg(16)->Arg(256)->Arg(4096);

// The vertex builder's way of emptying a list: Length back to 0, slots left as they are.
void BM_Vector3ListAddAndReset(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    zorv::VaryingVector3List list;
    SteadyState(state, [&] {
        for (int i = 0; i < items; ++i) list.Add(engine::Vector3(static_cast<float>(i), 0, 1));
        benchmark::DoNotOptimize(list.Buffer->data());
        list.Length = 0;
    });
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_Vector3ListAddAndReset)->Arg(256)->Arg(4096);

void BM_ListPoolGetAndRelease(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    SteadyState(state, [&] {
        auto list = zorv::ListPool<int>::Get();
        for (int i = 0; i < items; ++i) list->push_back(i);
        benchmark::DoNotOptimize(list->data());
        zorv::ListPool<int>::Release(std::move(list));
    });
}
BENCHMARK(BM_ListPoolGetAndRelease)->Arg(8)->Arg(64);

void BM_BufferedListPoolGetAndRelease(benchmark::State& state) {
    SteadyState(state, [&] {
        auto list = zorv::BufferedListPool<int>::Get(100);
        for (int i = 0; i < 100; ++i) list->Add(i);
        zorv::BufferedListPool<int>::Release(std::move(list));
    });
}
BENCHMARK(BM_BufferedListPoolGetAndRelease);

// For comparison: a fresh std::vector each time, which the counter sees allocate as it grows.
void BM_FreshVectorEachTime(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    SteadyState(
        state,
        [&] {
            std::vector<int> list;
            for (int i = 0; i < items; ++i) list.push_back(i);
            benchmark::DoNotOptimize(list.data());
        },
        false);
}
BENCHMARK(BM_FreshVectorEachTime)->Arg(8)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
