// The library's per-frame geometry: a 1,000-point trajectory preview through the three batch forms, and a
// 10,000-vertex builder moved through a matrix. Both must reuse the caller's arrays; every operator new of
// this program is counted (allocs/iter) and a benchmark that allocates once warm fails.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Math.h"
#include "packages/core/PhysicsExtension.h"
#include "packages/core/VertexHelper.h"

#include "support/CountingNew.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using zorv::PhysicsExtension;

constexpr int kPoints = 1000;
constexpr int kVertices = 10000;

template <class Body>
void SteadyState(benchmark::State& state, int items, Body&& body) {
    bench::SteadyState(state, body, true, items);
}

// Time steps and horizontal distances of a throw at 14 m/s, 50 degrees.
struct Trajectory {
    std::vector<float> deltas, distances;
    std::vector<Vector3> points;
    std::vector<Vector2> directions;
    std::vector<float> heights;
    Trajectory() : points(kPoints), directions(kPoints), heights(kPoints) {
        for (int i = 0; i < kPoints; ++i) {
            deltas.push_back(static_cast<float>(i) * 0.002f);
            distances.push_back(static_cast<float>(i) * 0.02f);
        }
    }
};

constexpr float kSpeed = 14, kAngle = 0.87266463f, kGravity = 9.81f;

void BM_TrajectoryPositions(benchmark::State& state) {
    Trajectory t;
    SteadyState(state, kPoints, [&] {
        PhysicsExtension::PositionAtTimeDeltaNonAlloc(t.deltas, kSpeed, Vector2(0, 1), kAngle, -kGravity, t.points,
                                                      kPoints);
        benchmark::DoNotOptimize(t.points.data());
    });
}
BENCHMARK(BM_TrajectoryPositions);

void BM_TrajectoryDirections(benchmark::State& state) {
    Trajectory t;
    PhysicsExtension::PositionAtTimeDeltaNonAlloc(t.deltas, kSpeed, Vector2(0, 1), kAngle, -kGravity, t.points, kPoints);
    SteadyState(state, kPoints, [&] {
        PhysicsExtension::DirectionAtXNonAlloc(t.points, kSpeed, kAngle, kGravity, t.directions, kPoints);
        benchmark::DoNotOptimize(t.directions.data());
    });
}
BENCHMARK(BM_TrajectoryDirections);

void BM_TrajectoryHeights(benchmark::State& state) {
    Trajectory t;
    SteadyState(state, kPoints, [&] {
        PhysicsExtension::HeightAtX(t.distances, kSpeed, 1, kAngle, kGravity, t.heights, kPoints);
        benchmark::DoNotOptimize(t.heights.data());
    });
}
BENCHMARK(BM_TrajectoryHeights);

// The same preview one point at a time through the single forms, for comparison.
void BM_TrajectoryPositionsOneByOne(benchmark::State& state) {
    Trajectory t;
    SteadyState(state, kPoints, [&] {
        for (int i = 0; i < kPoints; ++i)
            PhysicsExtension::PositionAtTimeDelta3DNonAlloc(kSpeed, Vector2(0, 1), kAngle, t.deltas[static_cast<size_t>(i)],
                                                            -kGravity, t.points[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(t.points.data());
    });
}
BENCHMARK(BM_TrajectoryPositionsOneByOne);

// A turn one way and its inverse, so the positions stay bounded however long the run.
void BM_VertexHelperTranslate(benchmark::State& state) {
    zorv::Helpers::VertexHelper vh;
    for (int i = 0; i < kVertices; ++i)
        vh.AddVertFast(Vector3(static_cast<float>(i % 100), static_cast<float>(i / 100), 0.5f), Vector2(0, 0));
    const engine::Matrix4x4 there = engine::Matrix4x4::TRS({1, 2, 3}, engine::Quaternion::Euler(10, 20, 30), {1, 1, 1});
    const engine::Matrix4x4 back = there.inverse();
    SteadyState(state, 2 * kVertices, [&] {
        vh.Translate(there);
        vh.Translate(back);
        benchmark::DoNotOptimize(vh.m_Positions->Buffer->data());
    });
}
BENCHMARK(BM_VertexHelperTranslate);

}  // namespace

BENCHMARK_MAIN();
