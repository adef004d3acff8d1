// Frame cost of the loop, of a canvas, of the shipped main menu, and the cost of loading a large scene.
//
// `bench_frame --fixed KIND N COUNT [ROUTINES]` runs COUNT frames without the benchmark library's timing loop,
// all inside one function, so that `valgrind --tool=callgrind --toggle-collect='*RunFixed*'` counts their
// instructions alone (divide by COUNT):
//   loop N COUNT [ROUTINES]   N behaviours with a per-frame step, ROUTINES of them (200 unless given) waiting
//   canvas N COUNT            a canvas of N elements, nothing changing
//   canvas-text N COUNT       the same with one text changing each frame
//   menu 0 COUNT              the shipped main menu, from a record past the tutorial
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Scripts/GameModule.h"
#include "Scripts/app/GameProgressHandler.h"
#include "engine/content/FileSystem.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {
// Measures what a runtime frame costs under different scenes, and what a scene load costs.
// MakeLoop, MakeCanvas and Menu build a runtime and run its first frames themselves, so their
// callers measure a scene that is already up. main hands a --fixed command line to Fixed, which
// passes the chosen scene to RunFixed; otherwise the benchmark library runs the BM_ functions.
// Both ways step by the same 1/60 s, so simulated time follows the number of frames and not the
// machine's speed.
constexpr float kFrame = 1.f / 60.f;

class Spinner : public Behaviour {
public:
    // MakeBigScene writes this name into its JSON, so the two strings must stay equal for the
    // scene's components to resolve.
    static constexpr const char* TypeName = "BenchSpinner";
    float speed = 1;
    float angle = 0;
    static void Describe(TypeTable<Spinner>& t) { t.Field("speed", &Spinner::speed); }
    void Update() override { angle += speed * Time::deltaTime(); }
};

// At 1/60 s a frame the wait spans about 60,000 frames, so shorter runs measure routines that stay
// asleep; in longer ones they wake and go straight back to waiting.
Routine Waiter() {
    for (;;) co_await WaitForSeconds(1000.f);
}

// ---- the bare loop ----
std::unique_ptr<Runtime> MakeLoop(int behaviours, int routines) {
    auto rt = std::make_unique<Runtime>(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
    for (int i = 0; i < behaviours; ++i) {
        auto* s = rt->CreateObject("obj" + std::to_string(i))->AddComponent<Spinner>();
        // With 1000 behaviours and 200 routines, objects 0 to 199 get a waiter and the other 800
        // just update.
        if (i < routines) s->StartRoutine(Waiter());
    }
    rt->Frame(kFrame);
    return rt;
}

void BM_Frame(benchmark::State& state) {
    Log::SetEcho(false);
    auto rt = MakeLoop(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) rt->Frame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
// The 0/0 case is the baseline: subtract it to get the cost of the behaviours and routines.
BENCHMARK(BM_Frame)
    ->ArgNames({"behaviours", "routines"})
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({1000, 200})
    ->Args({10000, 200})
    ->Unit(benchmark::kMicrosecond);

// ---- a canvas ----
// A screen-space canvas with a scaler, panels with vertical layout groups and, in each, images, texts and
// buttons; elements counts every UI object under the canvas.
struct CanvasScene {
    // Owns the scene that ticker points into, so ticker is valid only while rt lives. Returning
    // the struct moves this pointer and not the Runtime, so ticker stays good.
    std::unique_ptr<Runtime> rt;
    Text* ticker = nullptr;
};

// For 200 elements this makes 10 panels of 19 items. In each, k from 1 to 19 gives 7 texts, 6
// images and 6 buttons, so the total is 10 + 190.
CanvasScene MakeCanvas(int elements) {
    CanvasScene s;
    s.rt = std::make_unique<Runtime>(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
    Runtime& rt = *s.rt;
    SceneObject* root = rt.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = 1;
    scaler->referenceResolution = {1920, 1080};
    const int perPanel = 20;
    int made = 0;
    for (int p = 0; made < elements; ++p) {
        SceneObject* panel = rt.CreateObject("Panel" + std::to_string(p));
        panel->transform().SetParent(&root->transform(), false);
        panel->AddComponent<RectTransform>()->setSizeDelta({300, 900});
        panel->AddComponent<Image>();
        auto* group = panel->AddComponent<VerticalLayoutGroup>();
        group->spacing = 4;
        group->childControlHeight = true;
        ++made;
        // The panel itself is element one of its 20, hence k starts at 1. The second bound cuts
        // the last panel short: 25 elements give a full panel, then one with 4 items.
        for (int k = 1; k < perPanel && made < elements; ++k, ++made) {
            SceneObject* e = rt.CreateObject("Item" + std::to_string(made));
            e->transform().SetParent(&panel->transform(), false);
            e->AddComponent<RectTransform>()->setSizeDelta({280, 40});
            switch (k % 3) {
                case 0: e->AddComponent<Image>(); break;
                case 1: {
                    auto* t = e->AddComponent<Text>();
                    t->setText("Item " + std::to_string(made));
                    t->setFontSize(24);
                    // Keeps the first text, which is element 2; a canvas of 0 or 1 elements leaves
                    // ticker null.
                    if (!s.ticker) s.ticker = t;
                    break;
                }
                default:
                    e->AddComponent<Image>();
                    e->AddComponent<Button>();
                    break;
            }
        }
    }
    rt.RunFrames(10, kFrame);  // laid out and settled
    return s;
}

void BM_Canvas(benchmark::State& state) {
    Log::SetEcho(false);
    CanvasScene s = MakeCanvas(static_cast<int>(state.range(0)));
    for (auto _ : state) s.rt->Frame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Canvas)->ArgNames({"elements"})->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CanvasTextChanging(benchmark::State& state) {
    Log::SetEcho(false);
    CanvasScene s = MakeCanvas(static_cast<int>(state.range(0)));
    long n = 0;
    for (auto _ : state) {
        // The growing number makes each frame's string differ from the one before, so the text
        // really changes.
        s.ticker->setText("Score " + std::to_string(n++));
        s.rt->Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanvasTextChanging)->ArgNames({"elements"})->Arg(200)->Unit(benchmark::kMicrosecond);

// ---- the shipped main menu ----
struct Menu {
    MemoryFileSystem fs;
    IFileSystem* previous = nullptr;
    std::unique_ptr<Runtime> rt;
    Menu() {
        previous = SetFiles(&fs);
        std::ifstream in(KAVRI_SOURCE_DIR "/tests/fixtures/records/quest3_tutorial8.json");
        std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The record must be in place before the runtime is created and booted, so that the game
        // starts from it and not from an empty store.
        fs.Put("playerdata.json", record);
        rt = std::make_unique<Runtime>(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
        rt->Boot(0);
        // Gives the menu up to 3600 frames, a simulated minute, to come up. Running out is not
        // reported here, so callers must ask ok() before measuring.
        for (int i = 0; i < 3600 && rt->activeScene().name != "Main_Menu"; ++i) rt->Frame(kFrame);
        rt->RunFrames(120, kFrame);  // settled
    }
    ~Menu() {
        // The runtime goes first, while fs is still installed, so nothing in its teardown meets
        // the other file system; fs itself outlives both steps.
        rt.reset();
        SetFiles(previous);
    }
    bool ok() const { return rt->activeScene().name == "Main_Menu"; }
};

void BM_MainMenuFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Menu menu;
    if (!menu.ok()) {
        state.SkipWithError("the main menu did not come up");
        return;
    }
    for (auto _ : state) menu.rt->Frame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// ---- loading ----
std::string MakeBigScene() {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/kavri-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    fs::create_directories(dir + "/scenes");
    std::ofstream out(dir + "/scenes/0_Big.json");
    out << "{\"objects\": [";
    // 100 groups with 4 children each make the 500 objects that BM_LoadScene500Objects multiplies
    // its item count by.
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
    // The library may call this function several times while it settles on an iteration count;
    // static writes the scene once per process.
    static std::string dir = MakeBigScene();
    auto options = GameRuntimeOptions(dir);
    options.modules.push_back([](Runtime&) { TypeRegistry::Add<Spinner>(); });
    Runtime rt(options);
    rt.Boot(0);
    for (auto _ : state) {
        // Each pass replaces the scene left by the one before and runs a frame on the new one, so
        // the time covers more than reading the file.
        rt.LoadScene(0);
        rt.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMicrosecond);

// ---- the fixed-count driver for instruction counts ----
__attribute__((noinline)) void RunFixed(Runtime& rt, Text* ticker, long count) {
    // This function has to remain a real call: inlined into Fixed, it would leave no symbol for
    // the toggle pattern to match. Scene set-up stays in the caller and so out of the count.
    for (long i = 0; i < count; ++i) {
        if (ticker) ticker->setText("Score " + std::to_string(i));
        rt.Frame(kFrame);
    }
}

// Returns 2 for a bad command line, 1 if the menu fails to come up and 0 after a full run.
int Fixed(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s --fixed loop|canvas|canvas-text|menu N COUNT [ROUTINES]\n", argv[0]);
        return 2;
    }
    Log::SetEcho(false);
    std::string kind = argv[2];
    int n = std::atoi(argv[3]);
    long count = std::atol(argv[4]);
    int routines = argc == 6 ? std::atoi(argv[5]) : 200;
    if (n < 0 || count <= 0 || routines < 0 ||
        (kind != "loop" && kind != "canvas" && kind != "canvas-text" && kind != "menu")) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }
    if (kind == "loop") {
        // Caps the default of 200, so N = 50 means 50 waiting routines.
        auto rt = MakeLoop(n, std::min(n, routines));
        RunFixed(*rt, nullptr, count);
    } else if (kind == "menu") {
        Menu menu;
        if (!menu.ok()) {
            std::fprintf(stderr, "the main menu did not come up\n");
            return 1;
        }
        RunFixed(*menu.rt, nullptr, count);
    } else {
        CanvasScene s = MakeCanvas(n);
        RunFixed(*s.rt, kind == "canvas-text" ? s.ticker : nullptr, count);
    }
    std::printf("%s %d: %ld frames\n", kind.c_str(), n, count);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    // Tested before the library sees the arguments, since it would report --fixed as unrecognized.
    if (argc >= 2 && std::strcmp(argv[1], "--fixed") == 0) return Fixed(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
