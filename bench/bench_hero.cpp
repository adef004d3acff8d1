// One frame of the stand-in Goblins Cave with the hero walking to and fro: his steps, the physics, the
// animator with its foot events and footsteps, the level's music, the render pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "Scripts/GameModule.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/player/playerController.h"
#include "engine/content/FileSystem.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/core/Log.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;

void BM_GoblinsCaveFrameHeroWalking(benchmark::State& state) {
    Log::SetEcho(false);
    MemoryFileSystem fs;
    IFileSystem* previous = SetFiles(&fs);
    {
        Runtime rt(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
        Task<void> login = GameProgressHandler::Login();  // offline: a new record
        for (int i = 0; i < 600 && !GameProgressHandler::IsLoaded(); ++i) rt.Frame(kFrame);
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
    SetFiles(previous);
}
BENCHMARK(BM_GoblinsCaveFrameHeroWalking)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
