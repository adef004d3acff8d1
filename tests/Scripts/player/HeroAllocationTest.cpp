// Once set up, the hero's frame and physics steps allocate nothing: walking, turning, blocked by an enemy,
// locked, diving, on every ground.
#include <functional>
#include <string>

#include "CountingAllocator.h"
#include "HeroTestSupport.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/player/playerAudio.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::HeroTest;
using test::kFramesPerSecond;

namespace {

class HeroAllocation : public HeroTest {
protected:
    // Runs the frames with the given input, counting what the hero's own steps allocate.
    long CountWhile(int frames, float input) {
        long total = 0;
        Collider* ground = FindObject("Ground_Gravel")->GetComponent<Collider>();
        Collision touch;
        touch.collider = ground;
        touch.contactCount = 1;
        for (int f = 0; f < frames; ++f) {
            hero->inputvalue = input;
            {
                test::AllocationCount count;
                hero->FixedUpdate();
                hero->OnCollisionStay(touch);
                hero->Update();
                hero->LateUpdate();
                hero->_playerAudio->Update();
                total += count.count();
            }
            Frames(1);
        }
        return total;
    }
};

}  // namespace

TEST_F(HeroAllocation, TheHerosStepsAllocateNothingOnceSetUp) {
    Store(Record());
    Enter();
    Settle();
    ASSERT_TRUE(hero->isloaded);
    // Whatever is made on first use (the animator's write history, the ground's material) happens here.
    CountWhile(4 * kFramesPerSecond, -1);

    struct Case {
        const char* what;
        std::function<void()> before;
        float input;
    };
    SceneObject* goblin = nullptr;
    const Case cases[] = {
        {"walking left", [] {}, -1},
        {"turning and walking right", [] {}, 1},
        {"standing", [] {}, 0},
        {"blocked by an enemy",
         [&] {
             goblin = CreateObject("Goblin");
             goblin->setLayer(Layers::NameToLayer("Enemy"));
             goblin->AddComponent<BoxCollider>()->setSize({1, 2, 1});
             goblin->AddComponent<enemyController>()->setEnabled(false);  // it stays where it stands
             goblin->transform().setPosition({hero->transform().position().x + 1.3f, 1, 0});
         },
         1},
        {"locked", [&] { hero->RemoveControl(); }, 1},
        {"diving", [&] {
             hero->GiveBackControl();
             hero->StartDive();
         }, 0},
        {"underwater", [&] { hero->isunderwater = true; }, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        CountWhile(kFramesPerSecond / 4, c.input);  // the case's own first-use work
        EXPECT_EQ(CountWhile(kFramesPerSecond, c.input), 0);
        if (goblin && !playerController::removeControl && !hero->isdivejump && !hero->isdivejumpback) {
            EXPECT_TRUE(hero->unMoveable) << "the goblin holds him";
        }
    }
    ASSERT_NE(goblin, nullptr);

    // The counter itself sees allocations, so the zeros above mean something.
    test::AllocationCount count;
    std::string grown(100, 'x');
    EXPECT_GT(count.count(), 0);
}
