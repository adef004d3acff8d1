// One frame of the stand-in Goblins Cave with the hero walking to and fro: his steps, the physics, the
// animator with its foot events and footsteps, the level's music, the render pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "Scripts/GameModule.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/player/playerController.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"
#include "support/BootedGame.h"

using namespace engine;

namespace {
using bench::kFrame;

void BM_GoblinsCaveFrameHeroWalking(benchmark::State& state) {
    bench::BootedGame game;
    Runtime& rt = game.rt();
    rt.LoadScene(3);
    rt.RunFrames(90, kFrame);  // set up, standing
    auto* hero = FindObject("Player")->GetComponent<playerController>();
    if (!hero || !hero->isloaded) {
        state.SkipWithError("the hero did not set up");
    } else {
        long frame = 0;
        for (auto _ : state) {
            // Two seconds each way, so he keeps to the gravel and turns now and then.
            hero->inputvalue = (frame++ / 120) % 2 ? 1.f : -1.f;
            GameProgressHandler::playerData()->playerStamina = 100;
            rt.Frame(kFrame);
        }
        state.SetItemsProcessed(state.iterations());
    }
}
BENCHMARK(BM_GoblinsCaveFrameHeroWalking)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
