// The gameplay camera's own steps, called one at a time on a camera rig: its frame step (the occluder ray
// toward the hero, the shake, the subject) with 0 or 500 colliders along the level and with or without an
// occluder in the way, and its physics step with the follow alone or with the dialogue and boss framings.
#include <benchmark/benchmark.h>

#include <memory>

#include "Scripts/GameModule.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/ObjectFader.h"
#include "engine/content/FileSystem.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/Rendering.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;

struct Rig {
    MemoryFileSystem fs;
    IFileSystem* previous = nullptr;
    std::unique_ptr<Runtime> rt;
    CameraFollower* follower = nullptr;
    SceneObject* hero = nullptr;

    // colliders: boxes along a strip of level, half a metre apart, behind and around the hero's path;
    // occluded: a fading pillar between the camera and the hero.
    Rig(int colliders, bool occluded) {
        Log::SetEcho(false);
        previous = SetFiles(&fs);
        rt = std::make_unique<Runtime>(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
        for (int i = 0; i < colliders; ++i) {
            SceneObject* o = rt->CreateObject("Prop");
            const float x = -125 + 0.5f * static_cast<float>(i);
            o->transform().setPosition(Vector3(x, 1 + static_cast<float>(i % 5), 2 + static_cast<float>(i % 3)));
            o->AddComponent<BoxCollider>()->setSize(Vector3(0.4f, 1, 0.4f));
        }
        hero = rt->CreateObject("Player");
        hero->AddComponent<CapsuleCollider>()->setCenter(Vector3(0, 0.9f, 0));
        if (occluded) {
            SceneObject* pillar = rt->CreateObject("Pillar");
            pillar->transform().setPosition(Vector3(0, 3, -2));
            pillar->AddComponent<BoxCollider>()->setSize(Vector3(2, 6, 1));
            Material* m = Material::Create("Bench/Fade", {"_Alpha"}, true);
            m->SetFloat("_Alpha", 0.6f);
            pillar->AddComponent<MeshRenderer>()->setSharedMaterial(m);
            pillar->AddComponent<ObjectFader>();
        }
        SceneObject* cam = rt->CreateObject("Main Camera", false);
        cam->setTag("MainCamera");
        cam->transform().setPosition(Vector3(0, 2.5f, -10));
        cam->AddComponent<Camera>();
        follower = cam->AddComponent<CameraFollower>();
        follower->PlayerTransform = hero;
        follower->directionOffset = 1.5f;
        follower->DialoqueVector = Vector3(0, -0.4f, 3.5f);
        follower->BossVector = Vector3(0, 1, -4);
        follower->X_rotation = 8;
        follower->Light = rt->CreateObject("Camera_Light");
        cam->SetActive(true);
        rt->RunFrames(10, kFrame);
    }
    ~Rig() {
        rt.reset();
        SetFiles(previous);
    }
};

void BM_CameraFrameStep(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) rig.follower->Update();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CameraFrameStep)
    ->ArgNames({"colliders", "occluder"})
    ->Args({0, 0})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kNanosecond);

void BM_CameraPhysicsStep(benchmark::State& state) {
    Rig rig(0, false);
    rig.follower->dialoque = state.range(0) != 0;
    rig.follower->boss = state.range(0) != 0;
    float x = 0;
    for (auto _ : state) {
        // The hero keeps moving, so the camera always has a way to go.
        x = x > 10 ? 0 : x + 0.01f;
        rig.hero->transform().setPosition(Vector3(x, 0, 0));
        rig.follower->FixedUpdate();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CameraPhysicsStep)->ArgNames({"framings"})->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);
}  // namespace

BENCHMARK_MAIN();
