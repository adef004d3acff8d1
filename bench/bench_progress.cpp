// Cost of writing and reading the progress record (200 owned items) through the temp/backup scheme.
#include <benchmark/benchmark.h>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/GameModule.h"
#include "engine/content/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/content/MemoryFileSystem.h"

using namespace engine;

namespace {
std::unique_ptr<PlayerData> BigRecord() {
    auto d = std::make_unique<PlayerData>();
    d->activeQuestIndex = 12;
    // The last two values vary by item: i runs 0 to 199 and i % 7 + 1 cycles through 1 to 7, so
    // item 6 gets 7 and item 7 gets 1 again.
    for (int i = 0; i < 200; ++i)
        d->inventoryContainer.push_back(std::make_unique<playerItem>(playerItem{ItemType::Potion, ItemRarity::Rare, i, i % 7 + 1}));
    return d;
}

template <class FS>
void SaveLoad(benchmark::State& state, FS& fs, bool save) {
    Log::SetEcho(false);
    SetFiles(&fs);
    Runtime rt(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
    auto d = BigRecord();
    // One untimed save first: the load runs then have a record to read, and the timed saves start
    // with one already written.
    GameProgressHandler::SaveLocal(*d);
    for (auto _ : state) {
        if (save) GameProgressHandler::SaveLocal(*d);
        else benchmark::DoNotOptimize(GameProgressHandler::LoadLocal());
    }
    // fs is a local of the calling benchmark and dies soon after this returns, so the global file
    // system must stop pointing at it.
    SetFiles(nullptr);
}

void BM_SaveLocal200Items_Memory(benchmark::State& s) { MemoryFileSystem fs; SaveLoad(s, fs, true); }
void BM_LoadLocal200Items_Memory(benchmark::State& s) { MemoryFileSystem fs; SaveLoad(s, fs, false); }
void BM_SaveLocal200Items_Disk(benchmark::State& s) { DiskFileSystem fs("/tmp/kavri-bench-progress"); SaveLoad(s, fs, true); }
// Shares its directory with the save benchmark but does not need that one to run first, since
// SaveLoad writes the record itself.
void BM_LoadLocal200Items_Disk(benchmark::State& s) { DiskFileSystem fs("/tmp/kavri-bench-progress"); SaveLoad(s, fs, false); }
BENCHMARK(BM_SaveLocal200Items_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLocal200Items_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLocal200Items_Disk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLocal200Items_Disk)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
