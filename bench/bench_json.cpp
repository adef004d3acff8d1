// Cost of the shared JSON reader's nesting pre-scan next to the parse itself, on the largest shipped scene
// and string table, and of reading a whole scene file through it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/content/JsonText.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {
// Times three ways to turn the same shipped content into JSON values. BM_LibraryParse and
// BM_SharedReader load the text through Text before their loops and parse it from memory, so the
// gap between them on one file is what the shared reader adds. BM_ReadJsonFile starts from the
// path instead, which puts the file access inside the timed loop.
std::string Text(const char* file) {
    std::string text, error;
    content::ReadTextFile(std::string(KAVRI_SOURCE_DIR "/content/") + file, text, error);
    return text;
}

void BM_LibraryParse(benchmark::State& state, const char* file) {
    const std::string text = Text(file);
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
    // Counting bytes gives a throughput, which lets the scene and the table be compared despite
    // their different sizes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_SharedReader(benchmark::State& state, const char* file) {
    const std::string text = Text(file);
    for (auto _ : state) benchmark::DoNotOptimize(content::ParseJsonText(text, file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadJsonFile(benchmark::State& state, const char* file) {
    const std::string path = std::string(KAVRI_SOURCE_DIR "/content/") + file;
    for (auto _ : state) benchmark::DoNotOptimize(content::ReadJsonFile(path));
}

const char* kScene = "scenes/5_Main_Menu.json";
const char* kTable = "Resources/Localization/StringTableForLocalization_en.json";
}  // namespace

// The second argument becomes the name's suffix, as in BM_LibraryParse/scene.
BENCHMARK_CAPTURE(BM_LibraryParse, scene, kScene)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SharedReader, scene, kScene)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LibraryParse, table, kTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SharedReader, table, kTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadJsonFile, scene, kScene)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
