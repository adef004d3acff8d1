// One frame of the level HUD: the shipped Canvas template with its coordinator and the stick, grown to 40
// panels with slides, ten of them sliding at any time (each turned round as it arrives).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/GameModule.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/world/Level_Generator.h"
#include "engine/content/FileSystem.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;
constexpr int kPanels = 40;
constexpr int kSliding = 10;

// wholeFrame: the runtime's frame (the UI layout pass and pointer routing included); else only the HUD's own
// steps, the coordinator's frame loop and the 40 slides, called as the frame would.
void HudFrame(benchmark::State& state, bool wholeFrame) {
    Log::SetEcho(false);
    MemoryFileSystem fs;
    IFileSystem* previous = SetFiles(&fs);
    {
        Runtime rt(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
        GameProgressHandler::SetPlayerDataForTests(std::make_unique<PlayerData>());
        CreateObject("Level_Generator")->AddComponent<Level_Generator>();
        SceneObject* tpl = Resources::LoadTemplate("Canvas");
        SceneObject* canvas = tpl ? Instantiate(*tpl) : nullptr;
        if (canvas) canvas->setName("Canvas");
        GUIcontroller* gui = canvas ? canvas->GetComponent<GUIcontroller>() : nullptr;
        if (!gui) {
            state.SkipWithError("no HUD template");
        } else {
            // Grow the HUD to 40 panels that slide.
            std::vector<GUIMover*> movers = canvas->GetComponentsInChildren<GUIMover>(true);
            for (int i = static_cast<int>(movers.size()); i < kPanels; ++i) {
                SceneObject* o = CreateObject("Extra_Panel_" + std::to_string(i));
                o->SetActive(false);
                o->transform().SetParent(&canvas->transform(), false);
                o->AddComponent<RectTransform>()->setAnchoredPosition({0, 0});
                GUIMover* m = o->AddComponent<GUIMover>();
                m->HidePosition_Y = 300;
                m->MoveTime = 0.2f;
                o->SetActive(true);
                movers.push_back(m);
            }
            rt.RunFrames(10, kFrame);
            // Ten of them turn round whenever they arrive; the others stand.
            std::vector<GUIMover*> sliding(movers.end() - kSliding, movers.end());
            for (GUIMover* m : sliding) m->GuiHide();
            for (auto _ : state) {
                for (GUIMover* m : sliding)
                    if (!m->ismoving) {
                        m->sceneObject().SetActive(true);
                        m->hiding ? m->GuiUnHide() : m->GuiHide();
                    }
                if (wholeFrame) {
                    rt.Frame(kFrame);
                } else {
                    gui->Update();
                    for (GUIMover* m : movers)
                        if (m->sceneObject().activeInHierarchy()) m->Update();
                }
            }
            state.counters["panels"] = static_cast<double>(movers.size());
            state.SetItemsProcessed(state.iterations());
        }
    }
    SetFiles(previous);
}
void BM_HudFrame40Panels10Sliding(benchmark::State& state) { HudFrame(state, true); }
void BM_HudSteps40Panels10Sliding(benchmark::State& state) { HudFrame(state, false); }
BENCHMARK(BM_HudFrame40Panels10Sliding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudSteps40Panels10Sliding)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
