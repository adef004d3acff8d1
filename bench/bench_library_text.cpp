// The library's number text against the standard library's: digit fills into a character array, the shared
// builder's number appends and a cached format, beside std::to_chars into a reused std::string. Every
// operator new of this program is counted: once warm, none of them may allocate (allocs/iter).
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>

#include "packages/core/FastString.h"
#include "packages/core/FloatExtension.h"
#include "packages/core/IntExtension.h"
#include "packages/core/StringExtension.h"

#include "support/CountingNew.h"

namespace {

constexpr int kValues[] = {7, -42, 999, 1000, 123456, -2147483647, 65535, 31};
constexpr float kFloats[] = {0.5f, -2.25f, 3.14159f, 1234.5f, 0.0625f, 99.999f, -0.001f, 42.0f};

template <class Body>
void SteadyState(benchmark::State& state, Body&& body) {
    bench::SteadyState(state, body, true, 8);
}

void BM_IntFill(benchmark::State& state) {
    std::array<char16_t, 256> table{};
    SteadyState(state, [&] {
        int p = 0;
        for (int v : kValues) p = zorv::IntExtension::Fill(v, table, p);
        benchmark::DoNotOptimize(p);
    });
}
BENCHMARK(BM_IntFill);

void BM_IntToCharsIntoString(benchmark::State& state) {
    std::string out;
    out.reserve(256);
    SteadyState(state, [&] {
        out.clear();
        for (int v : kValues) {
            char buffer[16];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
            out.append(buffer, r.ptr);
        }
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_IntToCharsIntoString);

void BM_FloatFill(benchmark::State& state) {
    std::array<char16_t, 256> table{};
    SteadyState(state, [&] {
        int p = 0;
        for (float v : kFloats) p = zorv::FloatExtension::Fill(v, table, p);
        benchmark::DoNotOptimize(p);
    });
}
BENCHMARK(BM_FloatFill);

// Three fixed decimals, the closest standard form to the fill's up-to-three.
void BM_FloatToCharsIntoString(benchmark::State& state) {
    std::string out;
    out.reserve(256);
    SteadyState(state, [&] {
        out.clear();
        for (float v : kFloats) {
            char buffer[32];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
            out.append(buffer, r.ptr);
        }
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_FloatToCharsIntoString);

void BM_FastStringAppends(benchmark::State& state) {
    SteadyState(state, [&] {
        zorv::FastString& b = zorv::FastString::Get();
        for (int i = 0; i < 8; ++i) b.Append(kValues[i]).Append(' ').Append(kFloats[i]);
        benchmark::DoNotOptimize(b.Buffer());
    });
}
BENCHMARK(BM_FastStringAppends);

void BM_CachedFormat(benchmark::State& state) {
    SteadyState(state, [&] {
        for (int v : {1, 2, 3, 4, 5, 6, 7, 8}) benchmark::DoNotOptimize(zorv::StringExtension::Format("{0:D3}", v));
    });
}
BENCHMARK(BM_CachedFormat);

}  // namespace

BENCHMARK_MAIN();
