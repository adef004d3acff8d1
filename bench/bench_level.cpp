// The level build of a deep Spiders Nest (counter 61: 24 or 25 pieces, quest 48: a budget of 30): the
// generator's creation and build, from a fresh copy to the rocks; and one frame of that level with 30
// goblins placed on its floor, engaged with the hero. Every operator new is counted (allocs/iter).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "Scripts/GameModule.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/world/Level_Generator.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/World.h"
#include "support/BootedGame.h"

#include "support/CountingNew.h"
using bench::gAllocations;

using namespace engine;

namespace {
using bench::kFrame;

// A runtime in the Spiders Nest at counter 61, quest 48, its level built.
struct DeepNest {
    bench::BootedGame game;
    Runtime* rt = &game.rt();
    Level_Generator* generator = nullptr;

    DeepNest() {
        PlayerData* d = GameProgressHandler::playerData();
        d->activeQuestIndex = 48;
        d->tutorialIndex = 8;
        d->spiderLevel = 61;
        Random::InitState(61);
        rt->LoadScene(6);
        for (int i = 0; i < 4; ++i) rt->Frame(kFrame);
        SceneObject* g = FindObject("Level_Generator");
        generator = g ? g->GetComponent<Level_Generator>() : nullptr;
    }
};

void BM_LevelCreationAndBuild(benchmark::State& state) {
    DeepNest nest;
    if (!nest.generator || !nest.generator->built()) {
        state.SkipWithError("the nest did not build");
        return;
    }
    long long allocations = 0;
    int pieces = 0, budget = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh generator from the scene's own, its first frame next.
        SceneObject* shipped = FindObject("Level_Generator");
        SceneObject* copy = Instantiate(*shipped);
        copy->SetActive(false);
        auto* g = copy->GetComponent<Level_Generator>();
        state.ResumeTiming();
        long long before = gAllocations.load();
        copy->SetActive(true);    // creation step
        nest.rt->Frame(kFrame);  // first frame: the build
        allocations += gAllocations.load() - before;
        state.PauseTiming();
        pieces = g->MaxElementCount;
        budget = g->MaxEnemyCount;
        if (!g->built()) state.SkipWithError("a copy did not build");
        // The built objects go with a new scene.
        nest.rt->LoadScene(6);
        nest.rt->Frame(kFrame);
        state.ResumeTiming();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["pieces"] = pieces;
    state.counters["budget"] = budget;
}
BENCHMARK(BM_LevelCreationAndBuild)->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_DeepLevelFrameWith30Enemies(benchmark::State& state) {
    DeepNest nest;
    if (!nest.generator || !nest.generator->built()) {
        state.SkipWithError("the nest did not build");
        return;
    }
    // The build's own floor enemies make way for thirty on the level's floor around the hero.
    for (enemyController* e : FindAllOfType<enemyController>()) Destroy(&e->sceneObject());
    nest.rt->Frame(kFrame);
    SceneObject* goblin = Resources::LoadTemplate("Enemies/Goblin_Club");
    SceneObject* hero = FindObject("Player");
    float x0 = hero ? hero->transform().position().x : 0;
    for (int i = 0; i < 30; ++i) {
        float side = i % 2 ? 1.f : -1.f;
        Instantiate(*goblin, {x0 + side * (2.f + static_cast<float>(i / 2) * 0.7f), 0.05f, 0},
                    Quaternion::Euler(0, side > 0 ? 270.f : 90.f, 0));
    }
    nest.rt->Frame(kFrame);
    for (enemyController* e : FindAllOfType<enemyController>()) e->onplayer = true;
    nest.rt->RunFrames(240, kFrame);
    int enemies = static_cast<int>(FindAllOfType<enemyController>().size());
    long long before = gAllocations.load();
    for (auto _ : state) nest.rt->Frame(kFrame);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["enemies"] = enemies;
    state.counters["objects"] = static_cast<double>(Runtime::current().allObjects().size());
}
BENCHMARK(BM_DeepLevelFrameWith30Enemies)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
