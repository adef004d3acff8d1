// The library's scene helpers in steady use: the canvas-group walk over a deep UI branch and a template pool
// handing out and taking back 16 rows (neither may allocate once warm), and the lazy depth-first walk over 911
// transforms beside a plain recursive visit. Every operator new of this program is counted (allocs/iter); a
// benchmark that promises not to allocate fails when it does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "Scripts/GameModule.h"
#include "engine/loop/Runtime.h"
#include "engine/ui/UICanvas.h"
#include "packages/core/SceneObjectExtension.h"
#include "packages/core/TemplatePool.h"
#include "packages/core/TransformExtension.h"
#include "packages/core/UIExtension.h"

#include "support/CountingNew.h"

namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::Transform;

template <class Body>
void Counted(benchmark::State& state, int items, bool mustNotAllocate, Body&& body) {
    bench::SteadyState(state, body, mustNotAllocate, items);
}

std::unique_ptr<Runtime> MakeRuntime() {
    auto rt = std::make_unique<Runtime>(GameRuntimeOptions(KAVRI_SOURCE_DIR "/tests/fixtures/content"));
    return rt;
}

// 8 levels, two interactable groups on each: the walk reads every level up to the top.
void BM_IsCanvasGroupInteractable(benchmark::State& state) {
    auto rt = MakeRuntime();
    SceneObject* parent = nullptr;
    for (int level = 0; level < 8; ++level) {
        SceneObject* o = rt->CreateObject("Level" + std::to_string(level));
        if (parent) o->transform().SetParent(&parent->transform());
        o->AddComponent<engine::CanvasGroup>();
        o->AddComponent<engine::CanvasGroup>();
        parent = o;
    }
    Transform* leaf = &parent->transform();
    Counted(state, 1, true, [&] { benchmark::DoNotOptimize(zorv::UIExtension::IsCanvasGroupInteractable(leaf)); });
}
BENCHMARK(BM_IsCanvasGroupInteractable);

// 16 rows of a list on a canvas handed out, then all given back by Reset. (Off a canvas each toggle is noted
// for the next frame's layout pass, and no frame runs here.)
void BM_TemplatePoolCycle(benchmark::State& state) {
    auto rt = MakeRuntime();
    SceneObject* list = rt->CreateObject("List");
    list->AddComponent<engine::Canvas>();
    SceneObject* row = rt->CreateObject("Row");
    row->transform().SetParent(&list->transform());
    zorv::TemplatePool pool;
    pool.Template = row;
    Counted(state, 16, true, [&] {
        for (int i = 0; i < 16; ++i) benchmark::DoNotOptimize(pool.Get<Transform>());
        pool.Reset();
    });
}
BENCHMARK(BM_TemplatePoolCycle);

// A tree of 1,000 transforms: 10 branches of 10 of 9 leaves.
SceneObject* Tree(Runtime& rt) {
    SceneObject* root = rt.CreateObject("Root");
    for (int a = 0; a < 10; ++a) {
        SceneObject* b = rt.CreateObject("B");
        b->transform().SetParent(&root->transform());
        for (int c = 0; c < 10; ++c) {
            SceneObject* d = rt.CreateObject("C");
            d->transform().SetParent(&b->transform());
            for (int e = 0; e < 8; ++e) rt.CreateObject("L")->transform().SetParent(&d->transform());
        }
    }
    return root;
}

void BM_IterateTransformRecursive(benchmark::State& state) {
    auto rt = MakeRuntime();
    Transform* root = &Tree(*rt)->transform();
    Counted(state, 911, false, [&] {
        int n = 0;
        for (Transform* t : zorv::TransformExtension::IterateTransformRecursive(root)) n += t != nullptr;
        benchmark::DoNotOptimize(n);
    });
}
BENCHMARK(BM_IterateTransformRecursive);

void BM_ForEachRecursive(benchmark::State& state) {
    auto rt = MakeRuntime();
    Transform* root = &Tree(*rt)->transform();
    int n = 0;
    const std::function<void(Transform*)> count = [&n](Transform*) { ++n; };
    Counted(state, 911, true, [&] {
        zorv::Extensions::SceneObjectExtension::ForEach(root, count);
        benchmark::DoNotOptimize(n);
    });
}
BENCHMARK(BM_ForEachRecursive);

}  // namespace

BENCHMARK_MAIN();
