// The hero's medium sweep over 16 on-screen enemies in the stand-in Goblins Cave (the target list filled and
// the damage shared out), and one push of the respawn blast over the bodies around him. Neither should
// allocate once set up; every operator new in this program is counted (allocs/iter) and the benchmark fails
// when one is made. The lunge is left out of the sweep: each blow that strikes starts a new timed routine.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Scripts/GameModule.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Item.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Level_Generator.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"
#include "support/BootedGame.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include "support/CountingNew.h"

using namespace engine;

namespace {
using bench::kFrame;
using bench::SteadyState;

// The cave with its own enemies away and the hero settled; body runs with the runtime live.
template <class Body>
void InTheCave(benchmark::State& state, Body&& body) {
    bench::BootedGame game;
    Runtime& rt = game.rt();
    bench::EnterTheEmptyCave(rt);
    rt.RunFrames(60, kFrame);
    SceneObject* player = FindObject("Player");
    playerController* hero = player ? player->GetComponent<playerController>() : nullptr;
    if (!hero) state.SkipWithError("no hero in the cave");
    else body(rt, *hero);
}

void BM_MediumSweepOver16OnScreenEnemies(benchmark::State& state) {
    InTheCave(state, [&](Runtime& rt, playerController& hero) {
        SceneObject* w = CreateObject("Bench_Weapon");
        Item* weapon = w->AddComponent<Item>();
        weapon->hit_damage = 20;
        hero.GetComponent<Equip>()->equipedWeapon = weapon;
        if (GUIcontroller* gui = hero.guiController.get()) gui->attackstrenght = 0.6f;
        Level_Generator::OnScreenEnemies.clear();
        float x = hero.transform().position().x;
        for (int i = 0; i < 16; ++i) {
            SceneObject* o = CreateObject("Bench_Enemy");
            o->setTag("Enemy");
            o->transform().setPosition({x + static_cast<float>(i % 2 ? 1 : -1) * (0.2f + 0.1f * static_cast<float>(i)), 0, 0});
            auto* e = o->AddComponent<enemyController>();
            e->setEnabled(false);
            e->goblinHP = 1e30f;  // blows land for real: none may die over the run
            Level_Generator::OnScreenEnemies.push_back(o);
        }
        rt.Frame(kFrame);

        hero.advanceDistance = 0;  // no lunge routine per blow
        hero.attackType = AttackType::Medium;
        SteadyState(state, [&] { hero.Attack(); });
        if (hero._attackTargetsBuffer.size() != 16) state.SkipWithError("not every enemy was a target");
        state.SetItemsProcessed(state.iterations() * 16);
    });
}
BENCHMARK(BM_MediumSweepOver16OnScreenEnemies)->Unit(benchmark::kMicrosecond);

// The push, and for comparison the overlap query alone (what the engine's query costs of it).
void BM_RespawnBlastPushOver16Bodies(benchmark::State& state) {
    const bool queryOnly = state.range(0) != 0;
    InTheCave(state, [&](Runtime& rt, playerController& hero) {
        Vector3 at = hero.transform().position();
        for (int i = 0; i < 16; ++i) {
            SceneObject* o = CreateObject("Bench_Body");
            o->setLayer(i % 4 == 0 ? 20 : 0);
            o->transform().setPosition(at + Vector3{static_cast<float>(i % 8) * 0.5f - 2, 1.f + static_cast<float>(i / 8), 1});
            o->AddComponent<SphereCollider>();
            o->AddComponent<Rigidbody>()->setUseGravity(false);
        }
        rt.Frame(kFrame);
        if (queryOnly) {
            SteadyState(state, [&] {
                benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(at, 5, hero._overlapBuffer));
            }, false);
        } else {
            SteadyState(state, [&] { hero.BlastPush(); }, false);
        }
    });
}
BENCHMARK(BM_RespawnBlastPushOver16Bodies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
