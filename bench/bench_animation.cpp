// Cost of one animation pass over 100 animators running the shipped example controller.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Scripts/GameModule.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/content/Resources.h"

using namespace engine;

namespace {
// Gives the animation events a receiver, so that handling them is part of the measured pass.
// Attack is bound to Hit, which takes an int; the other names share Step.
class BenchFootsteps : public Behaviour {
public:
    static constexpr const char* TypeName = "BenchFootsteps";
    int events = 0;
    static void Describe(TypeTable<BenchFootsteps>& t) {
        t.Message("Left_Foot_Effect", &BenchFootsteps::Step)
            .Message("Right_Foot_Effect", &BenchFootsteps::Step)
            .Message("Attack", &BenchFootsteps::Hit)
            .Message("AttackStart", &BenchFootsteps::Step)
            .Message("AttackEnd", &BenchFootsteps::Step);
    }
    void Step() { ++events; }
    void Hit(int) { ++events; }
};

// The runtime is declared first, so it is built before the list of raw animator pointers and
// destroyed after it.
struct Scene {
    Runtime rt;
    std::vector<Animator*> animators;
    explicit Scene(Runtime::Options o) : rt(std::move(o)) {
        auto* c = Resources::Load<RuntimeAnimatorController>("Animators/Example_Controller");
        for (int i = 0; i < 100; ++i) {
            SceneObject* obj = rt.CreateObject("Animated" + std::to_string(i));
            obj->AddComponent<BenchFootsteps>();
            Animator* a = obj->AddComponent<Animator>();
            a->controller = c;
            a->SetFloat("speed", i % 2 ? 1.f : 0.f);  // half walk (foot events), half idle
            // Weights go 0, 0.5, 1 by i % 3, so the second layer is measured at zero, half and
            // full weight, on 34, 33 and 33 animators.
            a->SetLayerWeight(1, (i % 3) * 0.5f);
            animators.push_back(a);
        }
        // One frame runs before any timing, which keeps first-frame work out of the results.
        rt.Frame(1.f / 60.f);
    }
};

Runtime::Options Options() {
    Log::SetEcho(false);
    Runtime::Options o = GameRuntimeOptions(KAVRI_SOURCE_DIR "/content");
    // The game's own options cannot know BenchFootsteps, which is local to this benchmark, so an
    // extra module registers it.
    o.modules.push_back([](Runtime& rt) {
        RegisterAnimation(rt);
        TypeRegistry::Add<BenchFootsteps>();
    });
    return o;
}

void BM_AnimatorPass100(benchmark::State& state) {
    Scene s(Options());
    auto& pass = s.rt.system<AnimationSystem>();
    // Steps the animation system directly instead of through Frame, so the rest of a frame is not
    // timed.
    for (auto _ : state) pass.OnAnimate(1.f / 60.f);
    // The 100 has to match the number of animators Scene creates, or the rate per animator comes
    // out wrong.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AnimatorPass100)->Unit(benchmark::kMicrosecond);

// The same with what game code writes every frame: a damped float, a bool, and now and then a trigger.
void BM_AnimatorPass100WithParameterWrites(benchmark::State& state) {
    Scene s(Options());
    auto& pass = s.rt.system<AnimationSystem>();
    // Hashed once outside the loop, while "IsAttack" and "Attack" are passed as text on each
    // write, so both ways of naming a parameter are measured.
    const int speed = Animator::StringToHash("speed");
    long frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < s.animators.size(); ++i) {
            Animator* a = s.animators[i];
            a->SetFloat(speed, i % 2 ? 1.f : 0.f, 0.1f, 1.f / 60.f);
            // Adding i spreads the true values over the frames: frame 0 gives them to animators 0
            // and 90, frame 1 to animator 89.
            a->SetBool("IsAttack", (frame + static_cast<long>(i)) % 90 == 0);
            // Animator 99 first fires on frame 21 and animator 0 on frames 0 and 120; frames 1 to
            // 20 fire none.
            if ((frame + static_cast<long>(i)) % 120 == 0) a->SetTrigger("Attack");
        }
        pass.OnAnimate(1.f / 60.f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AnimatorPass100WithParameterWrites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
