// Physics costs in a level-like strip: ray casts, sphere casts and sphere overlaps among 100, 1,000 and
// 10,000 colliders, and steps with moving bodies among them.
//
// `bench_physics --fixed KIND COLLIDERS COUNT [BODIES]` runs COUNT queries (KIND raycast, spherecast,
// overlap) or steps (KIND step, with BODIES moving bodies, 30 unless given) without the benchmark library's timing loop, all inside one function, so
// that `valgrind --tool=callgrind --toggle-collect='*RunFixed*'` counts their instructions alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/GameModule.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

using namespace engine;

namespace {

// A small generator of our own, so the scenes are the same with every standard library.
struct Lcg {
    uint64_t s;
    explicit Lcg(uint64_t seed) : s(seed * 2654435761u + 1) {}
    float Next() {  // [0, 1)
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(s >> 40) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// "C12": built by appending, which spares GCC 12's false -Wrestrict alarm on a literal plus a string.
std::string Named(const char* prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

// A level as long as its collider count asks (half a metre of strip per collider, so the density stays
// the same): ground tiles 20 m long, then boxes, spheres and capsules of 0.5 to 2 m scattered up to 10 m
// high and 2 m either side of the play plane; one in ten a trigger, one in four on layer 8.
struct Level {
    std::unique_ptr<Runtime> rt;
    float length = 0;
    std::vector<Rigidbody*> bodies;
};

Level MakeLevel(int colliders, int bodies) {
    Log::SetEcho(false);
    auto options = GameRuntimeOptions(KAVRI_SOURCE_DIR "/content");
    options.modules.push_back(RegisterPhysics);
    Level level;
    level.rt = std::make_unique<Runtime>(options);
    Runtime& rt = *level.rt;
    level.length = static_cast<float>(colliders) * 0.5f;
    int tiles = static_cast<int>(level.length / 20.f) + 1;
    for (int i = 0; i < tiles; ++i) {
        SceneObject* g = rt.CreateObject(Named("Ground", i));
        g->transform().setPosition({static_cast<float>(i) * 20.f + 10.f, -0.5f, 0});
        g->AddComponent<BoxCollider>()->setSize({20, 1, 6});
    }
    Lcg rng(static_cast<uint64_t>(colliders));
    for (int i = tiles; i < colliders; ++i) {
        SceneObject* o = rt.CreateObject(Named("C", i));
        o->transform().setPosition({rng.Range(0, level.length), rng.Range(0, 10), rng.Range(-2, 2)});
        o->transform().setEulerAngles({0, rng.Range(0, 90), rng.Range(0, 30)});
        o->setLayer(i % 4 == 0 ? 8 : 0);
        float size = rng.Range(0.5f, 2.f);
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto* b = o->AddComponent<BoxCollider>();
                b->setSize({size, rng.Range(0.5f, 2.f), rng.Range(0.5f, 2.f)});
                c = b;
                break;
            }
            case 1: {
                auto* s = o->AddComponent<SphereCollider>();
                s->setRadius(size * 0.5f);
                c = s;
                break;
            }
            default: {
                auto* k = o->AddComponent<CapsuleCollider>();
                k->setRadius(size * 0.25f);
                k->setHeight(size);
                c = k;
                break;
            }
        }
        c->setIsTrigger(i % 10 == 0);
    }
    for (int i = 0; i < bodies; ++i) {
        SceneObject* o = rt.CreateObject(Named("Body", i));
        o->AddComponent<SphereCollider>()->setRadius(0.4f);
        level.bodies.push_back(o->AddComponent<Rigidbody>());
    }
    return level;
}

// Bodies spread along the strip, falling, bouncing and rolling; dropped again every 200 steps.
void Drop(Level& level) {
    float n = static_cast<float>(level.bodies.size());
    for (size_t i = 0; i < level.bodies.size(); ++i) {
        float f = static_cast<float>(i);
        level.bodies[i]->setPosition({(f + 0.5f) * level.length / n, 3 + static_cast<float>(i % 5),
                                      static_cast<float>(i % 3) - 1});
        level.bodies[i]->setVelocity({1.5f, 0, 0.5f * (static_cast<float>(i % 3) - 1)});
    }
}

struct Query {
    Vector3 origin, direction;
    float distance;
};

// What a level casts in a frame: ground checks straight down, sight lines along the strip and pointer
// rays into the screen, from anywhere along the strip.
std::vector<Query> MakeRays(const Level& level) {
    Lcg rng(7);
    std::vector<Query> out;
    for (int i = 0; i < 256; ++i) {
        float x = rng.Range(0, level.length);
        switch (i % 3) {
            case 0: out.push_back({{x, 12, rng.Range(-2, 2)}, {0, -1, 0}, 20}); break;
            case 1: out.push_back({{x, rng.Range(0.5f, 6), rng.Range(-1, 1)}, {i % 2 ? 1.f : -1.f, 0, 0}, 20}); break;
            default: out.push_back({{x, rng.Range(0, 8), -15}, {0, -0.05f, 1}, 40}); break;
        }
    }
    return out;
}

std::vector<Vector3> MakeSpots(const Level& level) {
    Lcg rng(11);
    std::vector<Vector3> out;
    for (int i = 0; i < 256; ++i) out.push_back({rng.Range(0, level.length), rng.Range(0, 6), rng.Range(-2, 2)});
    return out;
}

int CastRay(const Query& q) {
    RaycastHit hit;
    return Physics::Raycast(q.origin, q.direction, hit, q.distance, Physics::DefaultRaycastLayers,
                            QueryTriggerInteraction::Ignore);
}
int CastSphere(const Query& q) {
    RaycastHit hit;
    return Physics::SphereCast(q.origin, 0.3f, q.direction, hit, q.distance, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore);
}
int Overlap(const Vector3& p) {
    std::array<Collider*, 32> buffer{};
    return Physics::OverlapSphereNonAlloc(p, 1.5f, buffer);
}

void BM_Raycast(benchmark::State& state) {
    Level level = MakeLevel(static_cast<int>(state.range(0)), 0);
    std::vector<Query> rays = MakeRays(level);
    size_t k = 0;
    int hits = 0;
    for (auto _ : state) hits += CastRay(rays[k++ % rays.size()]);
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->ArgName("colliders")->Arg(100)->Arg(1000)->Arg(10000);

void BM_SphereCast(benchmark::State& state) {
    Level level = MakeLevel(static_cast<int>(state.range(0)), 0);
    std::vector<Query> rays = MakeRays(level);
    size_t k = 0;
    int hits = 0;
    for (auto _ : state) hits += CastSphere(rays[k++ % rays.size()]);
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCast)->ArgName("colliders")->Arg(1000)->Arg(10000);

void BM_OverlapSphere(benchmark::State& state) {
    Level level = MakeLevel(static_cast<int>(state.range(0)), 0);
    std::vector<Vector3> spots = MakeSpots(level);
    size_t k = 0;
    int found = 0;
    for (auto _ : state) found += Overlap(spots[k++ % spots.size()]);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->ArgName("colliders")->Arg(100)->Arg(1000)->Arg(10000);

void BM_PhysicsStep(benchmark::State& state) {
    Level level = MakeLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PhysicsWorld& world = level.rt->system<PhysicsWorld>();
    Drop(level);
    long steps = 0;
    for (auto _ : state) {
        world.Simulate(0.02f);
        if (++steps % 200 == 0) {
            state.PauseTiming();
            Drop(level);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->ArgNames({"colliders", "bodies"})->Args({1000, 30})->Args({10000, 50})->Unit(benchmark::kMicrosecond);

// ---- the fixed-count driver for instruction counts ----
__attribute__((noinline)) long RunFixed(const std::string& kind, Level& level, long count) {
    long sum = 0;
    if (kind == "step") {
        PhysicsWorld& world = level.rt->system<PhysicsWorld>();
        for (long i = 0; i < count; ++i) {
            if (i % 200 == 0) Drop(level);
            world.Simulate(0.02f);
        }
        return count;
    }
    std::vector<Query> rays = MakeRays(level);
    std::vector<Vector3> spots = MakeSpots(level);
    for (long i = 0; i < count; ++i) {
        size_t k = static_cast<size_t>(i) % rays.size();
        if (kind == "raycast") sum += CastRay(rays[k]);
        else if (kind == "spherecast") sum += CastSphere(rays[k]);
        else sum += Overlap(spots[k]);
    }
    return sum;
}

int Fixed(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s --fixed raycast|spherecast|overlap|step COLLIDERS COUNT [BODIES]\n", argv[0]);
        return 2;
    }
    std::string kind = argv[2];
    int colliders = std::atoi(argv[3]);
    long count = std::atol(argv[4]);
    int bodies = argc == 6 ? std::atoi(argv[5]) : 30;
    if (colliders <= 0 || count <= 0 || bodies < 0 ||
        (kind != "raycast" && kind != "spherecast" && kind != "overlap" && kind != "step")) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }
    Level level = MakeLevel(colliders, kind == "step" ? bodies : 0);
    level.rt->system<PhysicsWorld>().Simulate(0.02f);  // whatever is built lazily is built before counting
    long result = RunFixed(kind, level, count);
    std::printf("%s among %d colliders: %ld done, result %ld\n", kind.c_str(), colliders, count, result);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--fixed") == 0) return Fixed(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
