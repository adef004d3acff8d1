// Once landed and engaged, the enemies' frame and physics steps and the slots' frame step allocate nothing:
// following their slots, standing in them, the archer walking in, the hero turning.
#include <vector>

#include "CountingAllocator.h"
#include "EnemyTestSupport.h"

using namespace engine;
using test::EnemyStage;

namespace {

class EnemyAllocation : public EnemyStage {
protected:
    // heroStep: how far he walks along x before each frame (a teleport into them would throw them off).
    long CountFrames(int frames, float heroStep = 0) {
        long total = 0;
        for (int f = 0; f < frames; ++f) {
            if (heroStep != 0) HeroAt(heroObject->transform().position().x + heroStep);
            {
                test::AllocationCount count;
                for (enemyController* e : enemies) e->FixedUpdate();
                for (enemyController* e : enemies) e->Update();
                slots->Update();
                total += count.count();
            }
            Frames(1);
        }
        return total;
    }
    std::vector<enemyController*> enemies;
};

TEST_F(EnemyAllocation, TheStepsAllocateNothingOnceEngaged) {
    enemies = {Spawn("Enemies/Goblin_Club", {-5, 0.05f, 0}, 90), Spawn("Enemies/Goblin_Club", {-7, 0.05f, 0}, 90),
               Spawn("Enemies/Goblin_Archer", {9, 0.05f, 0}, 270)};
    Frames(1);
    for (enemyController* e : enemies) e->onplayer = true;
    // Measured without attacks: an enemy's first attack names its parameters on its animator (a first
    // use, at a moment the draws decide), and the stamina it spends shows the bars, whose canvases allocate.
    for (enemyController* e : enemies) e->attackStamina = 1e9f;
    // Landing, the first share-out, the first look, the animators' write history filling up: what is made
    // on first use happens here.
    CountFrames(6 * kFramesPerSecond);
    // The first walk after him names parameters their animators had not been told yet, and takes the
    // physics grid where nobody stood before.
    CountFrames(kFramesPerSecond, 0.02f);
    CountFrames(kFramesPerSecond, -0.02f);
    CountFrames(kFramesPerSecond);
    ASSERT_NE(enemies[0]->TargetPosition.get(), nullptr);
    EXPECT_EQ(CountFrames(kFramesPerSecond), 0) << "in their places";
    hero->facingRight = !hero->facingRight;
    EXPECT_EQ(CountFrames(kFramesPerSecond), 0) << "the hero turned: a new share-out";
    EXPECT_EQ(CountFrames(kFramesPerSecond, 0.02f), 0) << "following him";
    for (enemyController* e : enemies) EXPECT_LT(e->transform().position().x, 10) << "all still near him";
}

}  // namespace
