// Frame cost of the loop and the cost of loading a large scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Scripts/GameModule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"

using namespace engine;

namespace {
class Spinner : public Behaviour {
public:
    static constexpr const char* TypeName = "BenchSpinner";
    float speed = 1;
    float angle = 0;
    static void Describe(TypeTable<Spinner>& t) { t.Field("speed", &Spinner::speed); }
    void Update() override { angle += speed * Time::deltaTime(); }
};

Routine Waiter() {
    for (;;) co_await WaitForSeconds(1000.f);
}

void BM_Frame1000Behaviours200Routines(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime rt(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
    for (int i = 0; i < 1000; ++i) {
        auto* s = rt.CreateObject("obj" + std::to_string(i))->AddComponent<Spinner>();
        if (i < 200) s->StartRoutine(Waiter());
    }
    rt.Frame(1.f / 60.f);
    for (auto _ : state) rt.Frame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame1000Behaviours200Routines)->Unit(benchmark::kMicrosecond);

std::string MakeBigScene() {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/kavri-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    fs::create_directories(dir + "/scenes");
    std::ofstream out(dir + "/scenes/0_Big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < 100; ++i) {
        if (i) out << ",";
        out << "{\"name\": \"Group" << i << "\", \"position\": [" << i << ", 0, 0], \"components\": [{\"type\": "
            << "\"BenchSpinner\", \"fields\": {\"speed\": 2}}], \"children\": [";
        for (int k = 0; k < 4; ++k) {
            if (k) out << ",";
            out << "{\"name\": \"Child" << k << "\", \"components\": [{\"type\": \"BenchSpinner\"}]}";
        }
        out << "]}";
    }
    out << "]}";
    return dir;
}

void BM_LoadScene500Objects(benchmark::State& state) {
    Log::SetEcho(false);
    static std::string dir = MakeBigScene();
    auto options = GameRuntimeOptions(dir);
    options.modules.push_back([](Runtime&) { TypeRegistry::Add<Spinner>(); });
    Runtime rt(options);
    rt.Boot(0);
    for (auto _ : state) {
        rt.LoadScene(0);
        rt.Frame(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
