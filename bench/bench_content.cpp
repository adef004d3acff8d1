// Cost of loading a scene whose objects hold references: paths to other objects, a record with a path
// inside, and a packed template. The time per object should stay flat as the scene grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"

using namespace engine;

namespace {
struct BenchSlot {
    Ref<SceneObject> target;
    static void Describe(TypeTable<BenchSlot>& t) { t.Field("target", &BenchSlot::target); }
};

class BenchLink : public Behaviour {
public:
    static constexpr const char* TypeName = "BenchLink";
    Ref<SceneObject> next;
    BenchSlot slot;
    Ref<SceneObject> prop;
    static void Describe(TypeTable<BenchLink>& t) {
        t.Field("next", &BenchLink::next).Field("slot", &BenchLink::slot).Field("prop", &BenchLink::prop);
    }
};

// A content folder with one scene of `objects` objects: roots with one child each, every object with a
// reference to another root, every root also with one inside a record and one to a template.
std::string WriteContent(int objects) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / ("kavri-bench-content-" + std::to_string(objects))).string();
    fs::create_directories(dir + "/scenes");
    fs::create_directories(dir + "/Resources");
    std::ofstream(dir + "/Resources/Prop.json") << R"({"template": {"name": "Prop", "components": [{"type": "BenchLink"}]}})";
    std::ofstream scene(dir + "/scenes/0_Big.json");
    int roots = objects / 2;
    scene << "{\"objects\": [\n";
    for (int i = 0; i < roots; ++i) {
        std::string me = "O_" + std::to_string(i), next = "O_" + std::to_string((i + 1) % roots);
        scene << (i ? ",\n" : "") << "{\"name\": \"" << me << "\", \"components\": [{\"type\": \"BenchLink\", \"fields\": {"
              << "\"next\": \"" << next << "\", \"slot\": {\"target\": \"" << next << "/C\"}, \"prop\": {\"resource\": \"Prop\"}}}],"
              << " \"children\": [{\"name\": \"C\", \"components\": [{\"type\": \"BenchLink\", \"fields\": {\"next\": \"" << me
              << "\"}}]}]}";
    }
    scene << "\n]}\n";
    std::ofstream(dir + "/scenes/1_Empty.json") << R"({"objects": []})";
    return dir;
}

template <class Body>
void WithContent(benchmark::State& state, Body body) {
    Log::SetEcho(false);
    int objects = static_cast<int>(state.range(0));
    std::string dir = WriteContent(objects);
    {
        Runtime::Options o;
        o.contentDir = dir;
        o.modules.push_back([](Runtime&) { TypeRegistry::Add<BenchLink>(); });
        Runtime rt(std::move(o));
        rt.Boot(0);
        if (rt.contentErrors() > 0) state.SkipWithError("the bench scene did not load");
        body(rt, dir);
        state.SetItemsProcessed(state.iterations() * objects);
    }
    std::filesystem::remove_all(dir);
}

// Reading the file, building its objects and resolving every reference; the teardown is not timed.
void BM_LoadSceneFile(benchmark::State& state) {
    WithContent(state, [&](Runtime& rt, const std::string& dir) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(content::LoadSceneFile(rt, dir + "/scenes/0_Big.json", 0));
            state.PauseTiming();
            rt.LoadScene(1);
            rt.Frame(1.f / 60.f);
            state.ResumeTiming();
        }
    });
}

// A whole scene change as the game makes it: the old scene goes, the new one loads and takes a frame.
void BM_SceneChange(benchmark::State& state) {
    WithContent(state, [&](Runtime& rt, const std::string&) {
        for (auto _ : state) {
            rt.LoadScene(0);
            rt.Frame(1.f / 60.f);
        }
    });
}
BENCHMARK(BM_LoadSceneFile)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneChange)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
