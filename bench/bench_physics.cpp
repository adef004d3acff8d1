// Physics costs: ray casts and sphere overlaps against 500 colliders, and one step with 50 moving bodies.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/GameModule.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

using namespace engine;

namespace {

// 500 static colliders on a 25 x 20 grid, 2 units apart: boxes, spheres and capsules in turn, some on
// layer 8 and a few triggers, over a ground box.
std::unique_ptr<Runtime> MakeField() {
    Log::SetEcho(false);
    auto options = GameRuntimeOptions(KAVRI_SOURCE_DIR "/content");
    options.modules.push_back(RegisterPhysics);
    auto rt = std::make_unique<Runtime>(options);
    SceneObject* ground = rt->CreateObject("Ground");
    ground->transform().setPosition({24, -0.5f, 19});
    ground->AddComponent<BoxCollider>()->setSize({60, 1, 50});
    for (int i = 0; i < 500; ++i) {
        SceneObject* o = rt->CreateObject("C" + std::to_string(i));
        o->transform().setPosition({static_cast<float>(i % 25) * 2.f, 0.5f, static_cast<float>(i / 25) * 2.f});
        o->transform().setEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
        o->setLayer(i % 4 == 0 ? 8 : 0);
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: c = o->AddComponent<BoxCollider>(); break;
            case 1: c = o->AddComponent<SphereCollider>(); break;
            default: c = o->AddComponent<CapsuleCollider>(); break;
        }
        c->setIsTrigger(i % 10 == 0);
    }
    return rt;
}

void BM_Raycast500Colliders(benchmark::State& state) {
    auto rt = MakeField();
    // Rays down onto the field and rays along its rows, which pass many colliders' bounds.
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 64; ++i) {
        float f = static_cast<float>(i);
        if (i % 2 == 0) rays.push_back({{f * 0.77f, 10, f * 0.61f}, {0, -1, 0}});
        else rays.push_back({{-5, 0.5f, f * 0.6f}, {1, 0, 0.05f}});
    }
    RaycastHit hit;
    size_t k = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto& r = rays[k++ % rays.size()];
        hits += Physics::Raycast(r.first, r.second, hit, 100.f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast500Colliders);

void BM_OverlapSphere500Colliders(benchmark::State& state) {
    auto rt = MakeField();
    std::array<Collider*, 32> buffer{};
    size_t k = 0;
    int found = 0;
    for (auto _ : state) {
        float f = static_cast<float>(k++ % 97);
        found += Physics::OverlapSphereNonAlloc({f * 0.49f, 0.5f, f * 0.39f}, 1.5f, buffer);
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapSphere500Colliders);

void BM_PhysicsStep50Bodies(benchmark::State& state) {
    auto rt = MakeField();
    PhysicsWorld& world = rt->system<PhysicsWorld>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = rt->CreateObject("Body" + std::to_string(i));
        o->AddComponent<SphereCollider>()->setRadius(0.4f);
        bodies.push_back(o->AddComponent<Rigidbody>());
    }
    auto drop = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            float f = static_cast<float>(i);
            bodies[i]->setPosition({1 + f * 0.9f, 3 + static_cast<float>(i % 5), 1 + f * 0.7f});
            bodies[i]->setVelocity({1.5f, 0, static_cast<float>(i % 3) - 1});
        }
    };
    drop();
    long steps = 0;
    for (auto _ : state) {
        world.Simulate(0.02f);
        if (++steps % 200 == 0) {  // falling, bouncing and rolling, then again from the top
            state.PauseTiming();
            drop();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep50Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
