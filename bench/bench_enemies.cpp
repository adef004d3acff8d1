// One frame of the stand-in Goblins Cave with 0, 5, 20 and 40 club goblins engaged with the hero, half on
// each side of him: their frame and physics steps (registries, senses, bars, the countdown, turning, slot
// following), the melee slots, the physics world, their animators, the render pass. The frame with none
// is the baseline; items per second count enemy-frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "Scripts/GameModule.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/enemies/enemyController.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"
#include "support/BootedGame.h"

using namespace engine;

namespace {
using bench::kFrame;

void BM_GoblinsCaveFrameEngagedEnemies(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::BootedGame game;
    Runtime& rt = game.rt();
    bench::EnterTheEmptyCave(rt);  // the counted enemies are the only ones
    SceneObject* goblin = Resources::LoadTemplate("Enemies/Goblin_Club");
    int engaged = 0;
    for (int i = 0; i < count; ++i) {
        float side = i % 2 ? 1.f : -1.f;
        float x = side * (2.f + static_cast<float>(i / 2) * 1.1f);
        Instantiate(*goblin, {x, 0.05f, 0}, Quaternion::Euler(0, side > 0 ? 270.f : 90.f, 0));
    }
    rt.Frame(kFrame);
    // Engaged as the gate siege engages its attackers: after their set-up, which starts them unaware.
    for (enemyController* e : FindAllOfType<enemyController>()) e->onplayer = true;
    rt.RunFrames(240, kFrame);  // landed, in their slots or standing by
    for (enemyController* e : FindAllOfType<enemyController>())
        if (e->onplayer && e->isgrounded) ++engaged;
    if (engaged != count) {
        state.SkipWithError("not every enemy landed engaged");
    } else {
        for (auto _ : state) rt.Frame(kFrame);
        state.SetItemsProcessed(state.iterations() * count);
        state.counters["enemies"] = count;
    }
}
BENCHMARK(BM_GoblinsCaveFrameEngagedEnemies)->Arg(0)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
