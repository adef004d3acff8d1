// The hero in the shipped stand-in level: walking over physics steps, the ray in front, the set-up against
// the record, the held touch, the dive, the control lock, main-menu mode, turning in the inventory, the set
// swap and the layer blends.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Skill.h"
#include "Scripts/player/playerAudio.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/world/DialoqueTrigger.h"
#include "Scripts/world/Dialogue_Manager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputState.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/UIRect.h"

using namespace engine;
using test::HeroTest;
using test::kFramesPerSecond;

namespace {

// Reads the velocity the hero's physics step asked of his body, before the world moves it (the contact
// with the ground takes some of it away again).
class AskedVelocity : public Behaviour {
public:
    // A plain reference set by the test that adds the probe; while it is empty the step leaves
    // asked at its last value.
    Ref<Rigidbody> body;
    Vector3 asked;
    // Overwrites the value at each physics step, so a test that reads it after its last frame gets
    // the request of the latest step and no average.
    void FixedUpdate() override {
        if (Rigidbody* b = body.get()) asked = b->velocity();
    }
};

int EnemyLayer() { return Layers::NameToLayer("Enemy"); }

// A box on the enemy layer (or another) standing in the hero's way.
SceneObject* Obstacle(const std::string& name, int layer, float extraReach = 0, bool isEnemy = true) {
    // Builds a box 1 wide, 2 high and 1 deep. Its centre at y 1 puts its foot at the object's own
    // position, so it spans heights 0 to 2 and the ray at 0.75 meets it. The extra reach has an
    // effect only together with the enemy component.
    SceneObject* o = CreateObject(name);
    o->setLayer(layer);
    auto* box = o->AddComponent<BoxCollider>();
    // The depth of 1 is tied to PlaceAtRayDistance, which adds half of it to get from the near
    // face to the centre. Change both together.
    box->setSize({1, 2, 1});
    box->setCenter({0, 1, 0});
    if (isEnemy) {
        // Its own steps (the move to the spawn layer first) are not what these tests look at.
        auto* enemy = o->AddComponent<enemyController>();
        enemy->additional_attack_distance = extraReach;
        enemy->setEnabled(false);
    }
    return o;
}

// The tests share one order: store a record, enter the level, let the set-up settle, then place
// obstacles or change the hero. Tests that run several cases leave the level after each, so that
// the next one starts from a fresh scene and hero.
class HeroScene : public HeroTest {
protected:
    // Where the ray in front starts and which way it goes now.
    Vector3 RayOrigin() const { return hero->transform().position() + Vector3{0, 0.75f, 0}; }
    // Puts the box's near face on the hero's ray at exactly this distance, as the physics measures it.
    void PlaceAtRayDistance(SceneObject* box, float d) {
        // Both are read from the hero as he stands now, so the box is right only until he moves or
        // turns. Tests place it after the set-up has decided which way he faces.
        Vector3 dir = hero->transform().forward();
        Vector3 o = RayOrigin();
        float along = d + 0.5f;  // the box's centre, half its size beyond the face
        // Adding 0.5 and measuring back through the physics can round to a neighbouring float, so
        // the distance is measured and corrected, for at most 64 tries.
        for (int i = 0; i < 64; ++i) {
            box->transform().setPosition({o.x + dir.x * along, 0, o.z + dir.z * along});
            RaycastHit hit;
            // Casts with the hero's own layer mask and skips triggers. The assertion ends only
            // this helper on failure, not the test that called it.
            ASSERT_TRUE(Physics::Raycast(o, dir, hit, math::Infinity, hero->ignoreLayer, QueryTriggerInteraction::Ignore));
            ASSERT_EQ(hit.sceneObject(), box);
            // Exact equality is meant: the table of distances has rows at the very limits 1.2 and
            // 1.5, where an error of one float step could land on the other side.
            if (hit.distance == d) return;
            // One step of the float grid at a time toward the distance wanted.
            along = std::nextafter(along, hit.distance < d ? along + 1 : along - 1);
        }
        // Reached when no try gave the exact distance, so a box that is slightly off cannot pass
        // as a boundary case.
        FAIL() << "could not place the box at distance " << d;
    }
};

}  // namespace

// ---------------------------------------------------------------- walking

TEST_F(HeroScene, WalkingFromRestTable) {
    // Expected velocities are products of factors on a run speed of 4. At stamina 0 it is 4 * 0.39
    // * 0.5 = 0.78 to the left. Underwater the halving is a cap on the input, not one more factor:
    // full input gives 4 * 0.5 = 2, and half input already fits under the cap, so with low stamina
    // it gives 4 * 0.5 * 0.39 = 0.78.
    struct Case {
        const char* what;
        float input;
        float stamina;
        bool underwater;
        bool blocked;    // an enemy stands at 1 in front
        bool reloading;  // the crossbow reloads
        bool rolling;
        float velocityX;  // asked of the body once the smoothing has settled
        // Measured against the limit in force, not as a share of runSpeed: full input underwater
        // still shows 1, and half input there at a quarter stamina shows 0.39, not 0.195.
        float speed;      // the animator float
        // He starts out facing left, so the rows with negative input expect no turn, and only a
        // positive input above 0.095 makes this true.
        bool facingRight;
    };
    const float run = 4;  // the template's runSpeed
    const Case cases[] = {
        {"full input left", -1, 100, false, false, false, false, -run, 1, false},
        {"full input right turns him", 1, 100, false, false, false, false, run, 1, true},
        {"0.095 neither moves nor turns", 0.095f, 100, false, false, false, false, 0, 0, false},
        {"-0.095 neither moves", -0.095f, 100, false, false, false, false, 0, 0, false},
        {"just above 0.095 moves and turns", 0.0951f, 100, false, false, false, false, run * 0.0951f, 0.0951f, true},
        {"stamina at a quarter walks him", -1, 25, false, false, false, false, -run * 0.39f, 0.39f, false},
        {"stamina at 0 halves the walk", -1, 0, false, false, false, false, -run * 0.39f * 0.5f, 0.195f, false},
        {"underwater halves the limit", -1, 100, true, false, false, false, -run * 0.5f, 1, false},
        {"rolling", -1, 100, false, false, false, true, -run * 1.75f, 1.75f, false},
        {"blocked by an enemy", -1, 100, false, true, false, false, 0, 0, false},
        {"reloading the crossbow", -1, 100, false, false, true, false, 0, 0, false},
        {"half input underwater at a quarter stamina", -0.5f, 25, true, false, false, false, -run * 0.5f * 0.39f, 0.39f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(Record());
        Enter();
        Settle();
        ASSERT_TRUE(hero->isloaded);
        // The expected numbers are worked out from this constant, so a template with another speed
        // stops the test here and not in a confusing velocity mismatch.
        ASSERT_FLOAT_EQ(hero->runSpeed, run);
        auto* probe = hero->sceneObject().AddComponent<AskedVelocity>();
        probe->body = hero->myRB;
        if (c.blocked) {
            SceneObject* enemy = Obstacle("Goblin", EnemyLayer());
            // A distance of 1 is under the blocking limit of 1.2.
            PlaceAtRayDistance(enemy, 1.0f);
        }
        hero->isunderwater = c.underwater;
        hero->crossbowReloading = c.reloading;
        hero->looping = c.rolling;
        // Three seconds give the smoothing time to come within the tolerance of 0.001 of its final
        // value.
        for (int f = 0; f < 3 * kFramesPerSecond; ++f) {
            hero->inputvalue = c.input;      // the stick holds its value
            // Walking spends stamina and rest brings it back, so without this a row that starts at
            // 25 or 0 could drift across the step it is meant to test.
            Data().playerStamina = c.stamina;  // held where the case wants it
            if (c.rolling) hero->loopingSafetyTimer = 0;  // the roll held on past its safety stop
            Frames(1);
        }
        EXPECT_NEAR(probe->asked.x, c.velocityX, 1e-3f);
        EXPECT_NEAR(hero->myAnim->GetFloat("speed"), c.speed, 1e-3f);
        EXPECT_EQ(hero->facingRight, c.facingRight);
        // Only the enemy in front makes the body kinematic. Reloading also brings the velocity to
        // 0, but leaves the body dynamic and him not marked as blocked.
        EXPECT_EQ(hero->myRB->isKinematic(), c.blocked);
        EXPECT_EQ(hero->unMoveable, c.blocked);
        EXPECT_FLOAT_EQ(hero->transform().position().z, 0) << "he stays on the plane";
        Leave();
    }
}

// Checks the cost of walking as a range over one second: he starts from rest and the smoothing
// takes time to build up, so the sum stays under the full rate of 3.
TEST_F(HeroScene, WalkingSpendsStaminaAndMarksMovement) {
    Store(Record());
    Enter();
    Settle();
    float before = Data().playerStamina;
    hero->attacking = true;  // keeps the regeneration out of the sum
    for (int f = 0; f < kFramesPerSecond; ++f) {
        hero->inputvalue = -1;
        Frames(1);
    }
    EXPECT_LT(Data().playerStamina, before);
    EXPECT_GT(before - Data().playerStamina, 1.f) << "about 3 a second at full input";
    EXPECT_LT(before - Data().playerStamina, 3.f);
    EXPECT_TRUE(hero->myAnim->GetBool("isMoving"));
    EXPECT_LT(hero->transform().position().x, -1.f);
    EXPECT_TRUE(hero->isGrounded);
    EXPECT_FALSE(hero->myAnim->GetBool("isfalling"));
    hero->inputvalue = 0;
    // A full second lets the smoothed movement die out; right after the input drops he would still
    // be gliding.
    Frames(kFramesPerSecond);
    EXPECT_FALSE(hero->myAnim->GetBool("isMoving")) << "standing: no hundredth moved";
}

// ---------------------------------------------------------------- the ray in front

TEST_F(HeroScene, RayInFrontTable) {
    // Two limits are at work and they differ at the edge: the target is kept up to and including
    // 1.5, while the block needs a distance strictly below 1.2. At exactly 1.2 he therefore has a
    // target but can still move.
    struct Case {
        const char* what;
        float distance;
        bool enemy;  // on the enemy layer with the enemy component
        bool target;
        bool blocked;
    };
    const Case cases[] = {
        {"enemy at 1.19", 1.19f, true, true, true},
        {"enemy at 1.2", 1.2f, true, true, false},
        {"enemy at 1.5", 1.5f, true, true, false},
        {"enemy at 1.51", 1.51f, true, false, false},
        {"a wall at 1.0", 1.0f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(Record());
        Enter();
        Settle();
        // The wall differs from the enemy in both layer and component, so its row shows that
        // closeness alone neither blocks him nor gives him a target.
        SceneObject* thing = Obstacle(c.enemy ? "Goblin" : "Wall", c.enemy ? EnemyLayer() : 0, 0, c.enemy);
        PlaceAtRayDistance(thing, c.distance);
        Frames(2);
        // Holds in all rows, the one at 1.51 included: what the ray sees is recorded whether or
        // not it is in reach or an enemy.
        EXPECT_EQ(hero->visibleObject.get(), thing);
        EXPECT_EQ(hero->attackRangeObject.get() == thing, c.target);
        EXPECT_EQ(hero->unMoveable, c.blocked);
        EXPECT_EQ(hero->myRB->isKinematic(), c.blocked);
        Leave();
    }
}

// The enemy's additional distance is added to both limits. With 1.0 the block ends at 1.2 + 1 =
// 2.2 and the target at 1.5 + 1 = 2.5, so 2.19 is just inside both and 2.51 just outside both.
TEST_F(HeroScene, RayReachGrowsWithTheEnemysExtraReach) {
    Store(Record());
    Enter();
    Settle();
    SceneObject* troll = Obstacle("Troll", EnemyLayer(), 1.0f);
    PlaceAtRayDistance(troll, 2.19f);
    Frames(2);
    EXPECT_FLOAT_EQ(hero->enemy_additional_distance, 1.0f);
    EXPECT_EQ(hero->attackRangeObject.get(), troll);
    EXPECT_TRUE(hero->unMoveable);
    PlaceAtRayDistance(troll, 2.51f);
    Frames(2);
    EXPECT_EQ(hero->attackRangeObject.get(), nullptr) << "beyond its reach + 1.5 the target is dropped";
    EXPECT_FALSE(hero->unMoveable);
    EXPECT_FALSE(hero->myRB->isKinematic());
}

// The enemy stays at distance 1 throughout, so it is the roll and not the distance that clears the
// target.
TEST_F(HeroScene, ARollClearsTheTargetAndEndsTheFrame) {
    Store(Record());
    Enter();
    Settle();
    SceneObject* enemy = Obstacle("Goblin", EnemyLayer());
    PlaceAtRayDistance(enemy, 1.0f);
    Frames(2);
    ASSERT_TRUE(hero->unMoveable);
    ASSERT_EQ(hero->attackRangeObject.get(), enemy);
    hero->looping = true;
    // A single frame, to look at the state that the roll's early end of the frame leaves behind.
    Frames(1);
    EXPECT_EQ(hero->attackRangeObject.get(), nullptr);
    EXPECT_TRUE(hero->unMoveable) << "the frame ended before the release of the block";
}

// Runs the same retreat twice. The target is dropped both times; the dialogue only holds back the
// release of the block and of the kinematic body.
TEST_F(HeroScene, DuringADialogueABlockedHeroStaysBlocked) {
    for (bool dialogue : {false, true}) {
        SCOPED_TRACE(dialogue ? "in a dialogue" : "no dialogue");
        Store(Record());
        Enter();
        Settle();
        SceneObject* enemy = Obstacle("Goblin", EnemyLayer());
        PlaceAtRayDistance(enemy, 1.0f);
        Frames(2);
        ASSERT_TRUE(hero->unMoveable);
        // Set after the block is in place, because the test is about keeping an existing block and
        // not about starting one in a dialogue.
        Dialogue_Manager::_conversation = dialogue;
        // At 3 the enemy is beyond both 1.2 and 1.5, so nothing but the dialogue can account for a
        // block that stays.
        PlaceAtRayDistance(enemy, 3.0f);  // it steps back out of reach
        Frames(2);
        EXPECT_EQ(hero->attackRangeObject.get(), nullptr);
        EXPECT_EQ(hero->unMoveable, dialogue);
        EXPECT_EQ(hero->myRB->isKinematic(), dialogue);
        Leave();
    }
}

// ---------------------------------------------------------------- set-up

TEST_F(HeroScene, WithoutARecordHeStaysInert) {
    Enter(/*loadRecord=*/false);
    // The set-up swaps this controller for an animation set, so the same pointer later on means
    // that the delayed part has not run.
    RuntimeAnimatorController* before = hero->myAnim->runtimeAnimatorController();
    for (int f = 0; f < 2 * kFramesPerSecond; ++f) {
        hero->inputvalue = -1;
        Frames(1);
    }
    EXPECT_FALSE(hero->sceneloaded);
    EXPECT_FALSE(hero->isloaded);
    EXPECT_EQ(hero->myAnim->runtimeAnimatorController(), before) << "the delayed set-up waits for the record too";
    EXPECT_NEAR(hero->transform().position().x, 0, 1e-4f) << "no step moves him";
    EXPECT_FLOAT_EQ(hero->moveValue, 0);

    // The record arrives late: both set-ups go on from there.
    Store(Record());
    // The returned task is kept in a local while the frames below run, and IsLoaded is checked
    // only after them.
    Task<void> late = GameProgressHandler::Login();
    Frames(2);
    ASSERT_TRUE(GameProgressHandler::IsLoaded());
    EXPECT_TRUE(hero->isloaded);
    // The main part of the set-up is done within two frames of the record, but the animation set
    // comes with the delayed part, hence the extra second.
    Frames(kFramesPerSecond);
    EXPECT_NE(hero->myAnim->runtimeAnimatorController(), before);
}

TEST_F(HeroScene, SetUpFromTheRecord) {
    PlayerData d = Record();
    d.playerHP = 10;
    d.playerSkillPoint = 0;
    Store(d);
    // Opened before the level is entered, so that messages from the earliest part of the set-up
    // are caught too.
    LogCapture log;
    Enter();
    Settle();
    EXPECT_TRUE(hero->isloaded);
    EXPECT_TRUE(hero->sceneloaded);
    // The 10 HP from the record are raised to 25 for play, while levelstartHP is taken from the
    // value before the raise.
    EXPECT_FLOAT_EQ(Data().playerHP, 25) << "a level never starts below 25 HP";
    EXPECT_FLOAT_EQ(Data().levelstartHP, 10) << "the record keeps what he came with";
    EXPECT_FALSE(hero->facingRight);
    // The sign of direction goes with the side he faces: -10 for left, 10 for right.
    EXPECT_FLOAT_EQ(hero->direction, -10);
    EXPECT_FLOAT_EQ(hero->Hp_Blinking_Limit, 25);
    EXPECT_FLOAT_EQ(hero->Stamina_Blinking_Limit, 25);
    EXPECT_FLOAT_EQ(hero->StartBarLength, 490) << "the stamina bar's width";
    EXPECT_EQ(hero->_mainCamera.get(), Camera::main());
    EXPECT_FALSE(hero->WarningFrame->sceneObject().activeSelf()) << "switched off at creation";
    // The message is Hungarian for the weapon not being there. It is the one logged when the
    // weapon bone is missing, so here it must not appear.
    EXPECT_FALSE(log.contains("nincs meg a fegyver"));
    ASSERT_EQ(hero->Skills_Container.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(hero->Skills_Container[static_cast<size_t>(i)]) << i;
        // The list is indexed by the enum's number, so each skill has to sit at the place of its
        // own type.
        EXPECT_EQ(static_cast<int>(hero->Skills_Container[static_cast<size_t>(i)]->skill_Type), i) << "Skill_Type order";
    }
    EXPECT_NE(hero->Level_Up_Effect.get(), nullptr);
    EXPECT_NE(hero->_playerAudio.get(), nullptr);
    // Past the tutorial, no weapon equipped: the unarmed set.
    EXPECT_EQ(hero->myAnim->runtimeAnimatorController(), hero->animationOverrideControllers[0].get());
    EXPECT_EQ(rt->contentErrors(), 0);
}

TEST_F(HeroScene, HPAtOrAbove25IsKept) {
    // 25 is the floor itself and must pass through unchanged; 60 lies clearly above it. In both
    // cases the starting value and the current one agree.
    for (float hp : {25.f, 60.f}) {
        PlayerData d = Record();
        d.playerHP = hp;
        Store(d);
        Enter();
        Settle();
        EXPECT_FLOAT_EQ(Data().playerHP, hp);
        EXPECT_FLOAT_EQ(Data().levelstartHP, hp);
        Leave();
    }
}

// 40 is the last quest at which the countdown runs. From 41 on the timer is set to 1, whatever the
// record held, here 30.
TEST_F(HeroScene, VuvadudedCountdownRunsUpToQuest40AndHoldsAt1Above) {
    struct Case {
        int quest;
        bool holds;
    };
    for (Case c : {Case{40, false}, Case{41, true}, Case{55, true}}) {
        SCOPED_TRACE(c.quest);
        PlayerData d = Record();
        d.activeQuestIndex = c.quest;
        d.vuvadudedtimer = 30;
        d.giveKeyCounter = 10;
        Store(d);
        Enter();
        Settle();
        // These two seconds come on top of the time the set-up took, which is why the check below
        // expects 30 - 3 = 27 and not 28.
        Frames(2 * kFramesPerSecond);
        if (c.holds) EXPECT_FLOAT_EQ(Data().vuvadudedtimer, 1);
        else EXPECT_NEAR(Data().vuvadudedtimer, 30 - 3, 0.1f) << "three seconds since he came in";
        // The key counter is not tied to the quest: it must have lost more than 2.5 in all three
        // cases.
        EXPECT_LT(Data().giveKeyCounter, 10 - 2.5f);
        Leave();
    }
}

TEST_F(HeroScene, TheRecordIsReadAtEachUseNotKept) {
    Store(Record());
    Enter();
    Settle();
    // A reset of the progress replaces the record: the hero reads the new one.
    auto fresh = std::make_unique<PlayerData>();
    // Quest 41 with a timer of 7 shows which record is read. Two frames of countdown could not
    // bring 7 to 1, so only the rule for quests above 40, applied to the new record, gives the
    // expected value.
    fresh->activeQuestIndex = 41;
    fresh->vuvadudedtimer = 7;
    GameProgressHandler::SetPlayerDataForTests(std::move(fresh));
    Frames(2);
    EXPECT_FLOAT_EQ(Data().vuvadudedtimer, 1);
}

TEST_F(HeroScene, EarlyQuestsRingAndSentryAndTheUnarmedTutorial) {
    PlayerData d = Record();
    d.activeQuestIndex = 1;
    d.tutorialIndex = 5;
    Store(d);
    Enter();
    SceneObject* ring = hero->ring.get();
    ASSERT_NE(ring, nullptr);
    // The ring has to be on before the set-up runs; otherwise finding it off afterwards would
    // prove nothing.
    ASSERT_TRUE(ring->activeSelf());
    Settle();
    EXPECT_FALSE(ring->activeSelf()) << "quest 1 or less: no ring";
    EXPECT_EQ(hero->myAnim->runtimeAnimatorController(), hero->animationOverrideControllers[0].get());
}

TEST_F(HeroScene, ADialogueTriggerAheadOnTheRightTurnsHim) {
    // Left is his default side, so the trigger at -5 is the control case and only the one at 5
    // makes him turn.
    for (float x : {5.f, -5.f}) {
        SCOPED_TRACE(x);
        Store(Record());
        Enter();
        SceneObject* trigger = CreateObject("Dialoque_Trigger");
        // Created between entering and settling, because the set-up looks for the trigger. One
        // added later would come after the choice of side.
        trigger->transform().setPosition({x, 0, 0});
        trigger->AddComponent<DialoqueTrigger>();
        Settle();
        EXPECT_EQ(hero->facingRight, x > 0);
        Leave();
    }
}

TEST_F(HeroScene, AMissingSkillDefinitionIsOneErrorAndAnEmptyPlace) {
    // The shipped content without the luck skill.
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run side by side from sharing a copy,
    // and the removal below clears what an earlier run with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("kavri-hero-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(test::ShippedContent(), dir, fs::copy_options::recursive);
    fs::remove(dir / "Resources/Skills/Luck.json");
    Store(Record());
    LogCapture log;
    // The steps of entering the level are written out here, so that the runtime can be given the
    // changed copy of the content.
    rt = test::MakeRuntime(dir.string());
    Login();
    rt->LoadScene(test::kGoblinsCave);
    Frames(1);
    hero = FindObject("Player")->GetComponent<playerController>();
    Settle();
    // Deleted once the set-up has read it and before the first assertion, so a failing check
    // cannot leave the copy behind.
    fs::remove_all(dir);
    ASSERT_EQ(hero->Skills_Container.size(), 8u);
    // The places on both sides, 3 and 5, must still be filled: a missing skill leaves a gap and
    // does not shift the later ones down, which would break the lookup by type.
    EXPECT_FALSE(hero->Skills_Container[4]) << "Luck's place stays empty";
    EXPECT_TRUE(hero->Skills_Container[3]);
    EXPECT_TRUE(hero->Skills_Container[5]);
    EXPECT_EQ(log.count("Skills/Luck"), 1u);
    EXPECT_TRUE(log.containsExact(LogLevel::Error,
                                  "playerController: no skill definition at packed resource 'Skills/Luck'; its place stays empty"));
    EXPECT_TRUE(hero->isloaded) << "the rest of the set-up goes on";
}

TEST_F(HeroScene, MissingWeaponBoneIsLoggedAndSetUpGoesOn) {
    Store(Record());
    LogCapture log;
    Enter();
    // The hero exists after entering, but the check for the bone comes during settling, so the
    // reference has to be cleared in between.
    hero->weapon_bone = nullptr;
    Settle();
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "nincs meg a fegyver"));
    EXPECT_TRUE(hero->isloaded);
}

// ---------------------------------------------------------------- the held touch, the dive, the lock

TEST_F(HeroScene, ATouchHeldFromThePreviousSceneKeepsHimStillUntilReleased) {
    Store(Record());
    rt = test::MakeRuntime(test::ShippedContent());
    // The order matters here: the input source is replaced and the finger put down before the
    // scene loads, so that the hero finds the touch already held when he starts.
    TestInputSource& input = rt->system<InputSystem>().UseTestSource();
    input.TouchDown(0, {300, 200});  // the finger came down in the previous scene
    Login();
    rt->LoadScene(test::kGoblinsCave);
    Frames(1);
    hero = FindObject("Player")->GetComponent<playerController>();
    Settle();
    for (int f = 0; f < kFramesPerSecond; ++f) {
        // Written anew each frame because the physics step sets it back to 0 while the touch is
        // ignored, as checked below.
        hero->inputvalue = 1;  // the stick reports the held finger
        Frames(1);
    }
    EXPECT_NEAR(hero->transform().position().x, 0, 1e-3f);
    EXPECT_FALSE(hero->facingRight);
    EXPECT_NEAR(hero->transform().eulerAngles().y, 270, 1e-3f) << "facing left: (0, -90, 0)";
    EXPECT_FLOAT_EQ(hero->inputvalue, 0) << "the step clears what the stick wrote";
    EXPECT_TRUE(hero->ignoreHeldTouchAtLevelStart);

    // Only the finger changes between the two loops; the input of 1 is the same, so the release
    // alone accounts for his moving now.
    input.TouchUp(0);
    for (int f = 0; f < kFramesPerSecond; ++f) {
        hero->inputvalue = 1;
        Frames(1);
    }
    EXPECT_FALSE(hero->ignoreHeldTouchAtLevelStart);
    EXPECT_TRUE(hero->facingRight);
    EXPECT_GT(hero->transform().position().x, 1.f);

    // A touch that comes down later is play, not a leftover.
    input.TouchDown(1, {300, 200});
    for (int f = 0; f < 8; ++f) {
        hero->inputvalue = 1;
        Frames(1);
    }
    EXPECT_GT(hero->moveValue, 0);
}

// Follows the two phases through their flags: isdivejump on the way down, then isdivejumpback on
// the way up, with the inventory flag held on until both are over.
TEST_F(HeroScene, TheDiveGoesDownToMinus1point2AndBack) {
    Store(Record());
    Enter();
    Settle();
    hero->StartDive();
    EXPECT_TRUE(hero->inventoryopened);
    EXPECT_TRUE(hero->isdivejump);
    EXPECT_TRUE(hero->summonteleport) << "the idle variations stop";
    float deepest = 0;
    // A positive start value means that no turn has been seen yet. He turns at a negative z, so
    // the test for above 0 below lets only the first frame of the way back be stored.
    float zAtTurn = 1;
    // The limit of five seconds ends the loop if a flag stays on, and the checks after it then
    // fail instead of the test hanging.
    for (int f = 0; f < 5 * kFramesPerSecond && (hero->isdivejump || hero->isdivejumpback); ++f) {
        Frames(1);
        deepest = std::min(deepest, hero->transform().position().z);
        if (hero->isdivejumpback && zAtTurn > 0) zAtTurn = hero->transform().position().z;
        // Asked again after the frame, since the frame that ends the dive also closes the
        // inventory and must not be held to this rule.
        if (hero->isdivejump || hero->isdivejumpback) {
            EXPECT_TRUE(hero->inventoryopened) << "frame " << f;
        }
    }
    // The step down may overshoot by up to 0.05, but the first frame of the way back must read
    // exactly -1.2, so the position is set to the turning depth there.
    EXPECT_FLOAT_EQ(zAtTurn, -1.2f) << "the way back starts at -1.2";
    EXPECT_GT(deepest, -1.2f - 0.05f) << "at most one step past it";
    EXPECT_FALSE(hero->isdivejump);
    EXPECT_FALSE(hero->isdivejumpback);
    EXPECT_FLOAT_EQ(hero->transform().position().z, 0);
    EXPECT_FALSE(hero->inventoryopened);
    EXPECT_GE(hero->myAnim->writeCount("JumpInWater"), 1);
}

TEST_F(HeroScene, TheLockZeroesTheFiveValuesAndHoldsTheBodyWhileTheClocksGoOn) {
    Store(Record());
    Enter();
    Settle();
    // He is set walking first, so that the values checked below have something to lose; from rest
    // they could be 0 without the lock.
    for (int f = 0; f < kFramesPerSecond / 2; ++f) {
        hero->inputvalue = -1;
        Frames(1);
    }
    ASSERT_LT(hero->moveValue, 0);
    hero->RemoveControl();
    EXPECT_TRUE(playerController::removeControl);
    for (float v : {hero->inputvalue, hero->moveValue, hero->sliderValueAbs, hero->smoothMove, hero->smoothedMoveValue})
        EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(hero->myRB->velocity(), Vector3::zero());
    EXPECT_FLOAT_EQ(hero->myAnim->GetFloat("speed"), 0);
    float x = hero->transform().position().x;
    float timer = Data().vuvadudedtimer;
    for (int f = 0; f < kFramesPerSecond; ++f) {
        // The stick goes on pushing left during the lock, so a body that stays put shows that the
        // input is being refused.
        hero->inputvalue = -1;
        Frames(1);
    }
    EXPECT_NEAR(hero->transform().position().x, x, 1e-3f) << "the body is held";
    EXPECT_NEAR(hero->myRB->velocity().x, 0, 1e-6f);
    EXPECT_LT(Data().vuvadudedtimer, timer - 0.9f) << "the frame's clocks go on";

    hero->GiveBackControl();
    EXPECT_FALSE(playerController::removeControl);
    // Giving control back clears the same five values, so nothing pushed during the lock carries
    // over into the first free step.
    for (float v : {hero->inputvalue, hero->moveValue, hero->sliderValueAbs, hero->smoothMove, hero->smoothedMoveValue})
        EXPECT_FLOAT_EQ(v, 0);
    for (int f = 0; f < kFramesPerSecond / 2; ++f) {
        hero->inputvalue = -1;
        Frames(1);
    }
    EXPECT_LT(hero->transform().position().x, x - 0.5f);
}

TEST_F(HeroScene, GiveBackControlLeavesAKinematicBodyAlone) {
    Store(Record());
    Enter();
    Settle();
    hero->myRB->setIsKinematic(true);
    // Three different non-zero parts serve as a marker: GiveBackControl must leave them as they
    // are on a kinematic body, while RemoveControl clears them on the same body.
    hero->myRB->setVelocity({1, 2, 3});
    hero->GiveBackControl();
    EXPECT_EQ(hero->myRB->velocity(), (Vector3{1, 2, 3}));
    hero->RemoveControl();
    EXPECT_EQ(hero->myRB->velocity(), Vector3::zero()) << "the lock stops the body whatever it is";
}

TEST_F(HeroScene, MainMenuModeStopsTheFrameAfterStep4AndThePhysicsStepDoesNothing) {
    Store(Record());
    Enter();
    // Set before settling, so the whole set-up already runs in this mode; it must still complete,
    // as the next assertion requires.
    hero->isMainMenu = true;
    Settle();
    ASSERT_TRUE(hero->isloaded);
    // Gives the ray something to find. Without the wall, an empty visibleObject would be no sign
    // that the ray was skipped.
    SceneObject* wall = Obstacle("Wall", 0, 0, false);
    PlaceAtRayDistance(wall, 1.0f);
    float timer = Data().vuvadudedtimer;
    for (int f = 0; f < kFramesPerSecond; ++f) {
        hero->inputvalue = -1;
        Frames(1);
    }
    EXPECT_LT(Data().vuvadudedtimer, timer - 0.9f) << "step 1 runs";
    EXPECT_EQ(hero->visibleObject.get(), nullptr) << "step 7 does not";
    EXPECT_FLOAT_EQ(hero->moveValue, 0);
    EXPECT_NEAR(hero->transform().position().x, 0, 1e-3f);
    // Counts writes and not the value, because a ground check that wrote false would look the same
    // as none.
    EXPECT_EQ(hero->myAnim->writeCount("isfalling"), 0) << "no ground check";
}

// ---------------------------------------------------------------- turning and animation

TEST_F(HeroScene, ClosingTheInventoryFacesTheNearerSide) {
    // A rotation of 0 faces left, 180 right and 90 the camera. Closing picks the nearer side on
    // the circle: 350 is 10 away from 0, so left, and 200 is 20 away from 180, so right. The tie
    // at 90 goes to the left.
    struct Case {
        float dragged;
        bool right;
    };
    for (Case c : {Case{100, true}, Case{80, false}, Case{90, false}, Case{350, false}, Case{200, true}}) {
        SCOPED_TRACE(c.dragged);
        Store(Record());
        Enter();
        Settle();
        hero->inventoryopened = true;
        hero->PlayInventoryRotation(true);
        Frames(kFramesPerSecond);
        EXPECT_FLOAT_EQ(hero->turnRotation, 90) << "facing the camera";
        // The drag is relative and he stands at 90, so the difference is passed: 350 takes a delta
        // of 260.
        hero->ApplyInventoryRotationDelta(c.dragged - 90);
        EXPECT_FLOAT_EQ(hero->turnRotation, c.dragged);
        EXPECT_TRUE(hero->inventoryRotationOverridden);
        // While the inventory is open he is normally turned toward 90; these frames show that the
        // override keeps that turn from pulling him back.
        Frames(4);
        EXPECT_FLOAT_EQ(hero->turnRotation, c.dragged) << "a drag holds him where it left him";
        hero->inventoryopened = false;
        hero->PlayInventoryRotation(false);
        // Side, direction and target are decided at once on closing; the rotation itself needs the
        // following second to get there.
        EXPECT_EQ(hero->facingRight, c.right);
        EXPECT_FLOAT_EQ(hero->direction, c.right ? 10.f : -10.f);
        EXPECT_FLOAT_EQ(hero->inventoryCloseTarget, c.right ? 180.f : 0.f);
        EXPECT_GE(hero->myAnim->writeCount(c.right ? "RotateRight" : "RotateLeft"), 1);
        Frames(kFramesPerSecond);
        EXPECT_FALSE(hero->inventoryClosing);
        EXPECT_FLOAT_EQ(hero->turnRotation, c.right ? 180.f : 0.f);
        EXPECT_TRUE(hero->TurnComplete());
        Leave();
    }
}

TEST_F(HeroScene, ADragOnlyTurnsHimWhileTheInventoryIsOpen) {
    Store(Record());
    Enter();
    Settle();
    hero->ApplyInventoryRotationDelta(45);
    EXPECT_FLOAT_EQ(hero->turnRotation, 0);
    EXPECT_FALSE(hero->inventoryRotationOverridden);
    hero->inventoryopened = true;
    // From 0 a turn of -30 is stored as 330. Keeping the value within one circle is what lets the
    // choice of side on closing work on it.
    hero->ApplyInventoryRotationDelta(-30);
    EXPECT_FLOAT_EQ(hero->turnRotation, 330) << "wrapped into 0..360";
}

TEST_F(HeroScene, TurnIsCompleteOnlyNearEitherSide) {
    Store(Record());
    Enter();
    Settle();
    // The first entry names std::pair so that the list's type can be deduced; the bare braces
    // after it carry none. The margin is strict on both sides: 4.9 and 175.1 count as complete, 5
    // and 175 do not.
    for (auto [rotation, complete] : {std::pair{0.f, true}, {4.9f, true}, {5.f, false}, {90.f, false}, {175.f, false},
                                      {175.1f, true}, {180.f, true}}) {
        hero->turnRotation = rotation;
        EXPECT_EQ(hero->TurnComplete(), complete) << rotation;
    }
}

// Gives each layer its own number, so that a weight taken from the wrong place shows: layer 1
// follows defendWeight, layer 2 the pain timer limited to 1, and the weapon change layer keeps its
// 0.7.
TEST_F(HeroScene, ASetSwapKeepsLayer3AtOneDuringThePullAndItsWeightOtherwise) {
    Store(Record());
    Enter();
    Settle();
    Animator* anim = hero->myAnim.get();
    for (bool pull : {false, true}) {
        SCOPED_TRACE(pull ? "during the pull" : "no pull");
        anim->SetLayerWeight(3, 0.4f);
        anim->SetLayerWeight(hero->changeWeaponLayerIndex, 0.7f);
        hero->defendWeight = 0.3f;
        hero->damagetimer = 2.5f;
        hero->weapon_force_pull = pull;
        hero->SetAnimations(pull ? 3 : 1);
        EXPECT_EQ(anim->runtimeAnimatorController(), hero->animationOverrideControllers[pull ? 3 : 1].get());
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(3), pull ? 1.f : 0.4f);
        // The weight from before the swap is remembered even during the pull, when the layer
        // itself shows 1.
        EXPECT_FLOAT_EQ(hero->layer3WeightSaved, 0.4f);
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.3f);
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 1.f) << "the pain timer clamped";
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(hero->changeWeaponLayerIndex), 0.7f);
    }
}

TEST_F(HeroScene, AnIndexWithoutASetChangesNothingWithOneWarning) {
    Store(Record());
    Enter();
    Settle();
    Animator* anim = hero->myAnim.get();
    RuntimeAnimatorController* before = anim->runtimeAnimatorController();
    anim->SetLayerWeight(3, 0.6f);
    LogCapture log;
    // Index 5 comes twice with another between, so the warning has to be remembered for each index
    // and not just for the latest one.
    for (int index : {5, -1, 5}) hero->SetAnimations(index);
    // An empty place inside the list is treated like an index outside it: a warning and no swap.
    hero->animationOverrideControllers[2] = nullptr;
    hero->SetAnimations(2);
    EXPECT_EQ(anim->runtimeAnimatorController(), before);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(3), 0.6f);
    EXPECT_EQ(log.count("no animation set at index 5"), 1u) << "once per index";
    EXPECT_EQ(log.count("no animation set at index -1"), 1u);
    EXPECT_EQ(log.count("no animation set at index 2"), 1u);
}

TEST_F(HeroScene, UnderwaterPicksSet4WithTheCrossbowElse2) {
    struct Case {
        const char* what;
        bool crossbow;
        bool hasSet4;
        int set;
    };
    const Case cases[] = {{"melee", false, true, 2}, {"crossbow", true, true, 4}, {"crossbow without set 4", true, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(Record());
        Enter();
        Settle();
        // Cuts the list to indices 0 to 3, so set 4 is gone and the crossbow has to fall back to
        // set 2.
        if (!c.hasSet4) hero->animationOverrideControllers.resize(4);
        // Looked up after the resize, so the pointer belongs to a set that is still in the list.
        RuntimeAnimatorController* want = hero->animationOverrideControllers[static_cast<size_t>(c.set)].get();
        hero->isCrossbowEquipped = c.crossbow;
        hero->isunderwater = true;
        Frames(2);
        EXPECT_EQ(hero->myAnim->runtimeAnimatorController(), want);
        Leave();
    }
}

TEST_F(HeroScene, MovingOrHurtTakesLayer3DownUnlessTheWeaponIsPulled) {
    struct Case {
        const char* what;
        float input;
        float pain;
        bool pull;
        float weight;
    };
    // Movement and pain each take the layer from 0.8 to 0 on their own. The last row combines
    // movement with the pull, which wins.
    const Case cases[] = {{"standing", 0, 0, false, 0.8f},
                          {"walking", -1, 0, false, 0},
                          {"hurt", 0, 1, false, 0},
                          {"walking during the pull", -1, 0, true, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(Record());
        Enter();
        Settle();
        hero->weapon_force_pull = c.pull;
        hero->damagetimer = c.pain;
        // The timer and the flag are set together so that the hurt row describes one consistent
        // state.
        hero->damaged = c.pain > 0;
        hero->myAnim->SetLayerWeight(3, 0.8f);
        hero->inputvalue = c.input;
        // The weight has to be exactly 0 after three frames, so the layer is taken down quickly
        // and not by a slow blend.
        Frames(3);
        EXPECT_FLOAT_EQ(hero->myAnim->GetLayerWeight(3), c.weight);
        Leave();
    }
}

TEST_F(HeroScene, ASecondLayerBlendTakesAsLongAsTheFirst) {
    Store(Record());
    Enter();
    Settle();
    auto framesToFinish = [&](int target) {
        // The argument is the opposite of the weight the blend ends on: 0 brings layer 4 up to 1
        // and 1 takes it down to 0, as the checks between the runs show.
        hero->BlendAnimLayer(4, target);
        int frames = 0;
        // Capped at ten seconds, so a blend that does not finish fails the check below instead of
        // looping on.
        while (hero->isanimblending && frames < 10 * kFramesPerSecond) {
            Frames(1);
            ++frames;
        }
        EXPECT_FALSE(hero->isanimblending) << "the blend ends on its target";
        return frames;
    };
    int first = framesToFinish(0);
    EXPECT_FLOAT_EQ(hero->myAnim->GetLayerWeight(4), 1);
    int second = framesToFinish(1);
    EXPECT_FLOAT_EQ(hero->myAnim->GetLayerWeight(4), 0);
    int third = framesToFinish(0);
    EXPECT_GT(first, 5) << "a blend is not a jump";
    // Equal frame counts show that each blend starts its progress from the beginning; progress
    // left over from the one before would make the later ones shorter.
    EXPECT_EQ(second, first);
    EXPECT_EQ(third, first);
}

TEST_F(HeroScene, IdleVariationsStopForGoodAfterTheFirstAction) {
    Store(Record());
    Enter();
    Settle();
    Animator* anim = hero->myAnim.get();
    // A fixed seed makes the pick the same on each run. The check accepts any of the three
    // variants, so it does not depend on which one comes.
    Random::InitState(3);
    hero->SetRandomIdleAnim();
    Frames(kFramesPerSecond);
    float picked = anim->GetFloat("idle_Index");
    EXPECT_TRUE(picked == 0 || picked == 1 || picked == 2) << picked;
    hero->StopIdleVariations();
    EXPECT_FLOAT_EQ(anim->GetFloat("idle_Index"), 2);
    // Ending a variant would normally lead on to another pick; the second of frames after it gives
    // such a pick time to show up.
    hero->EndIdleVariant();
    Frames(kFramesPerSecond);
    EXPECT_FLOAT_EQ(anim->GetFloat("idle_Index"), 2) << "the routine ends at once while summonteleport is set";
}

TEST_F(HeroScene, NoIdleVariationWhileSomethingHoldsHim) {
    // Each row sets up one reason for holding the idle choice back, on a fresh hero, so the
    // reasons are tested one at a time.
    struct Case {
        const char* what;
        std::function<void(playerController&)> hold;
    };
    const Case cases[] = {
        {"a dialogue", [](playerController&) { Dialogue_Manager::_conversation = true; }},
        {"a weapon change", [](playerController& h) { h.myAnim->SetLayerWeight(h.changeWeaponLayerIndex, 0.5f); }},
        {"an enemy in reach", [](playerController& h) { h.attackRangeObject = &h.sceneObject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store(Record());
        Enter();
        Settle();
        // 1.5 is not one of the picks 0, 1 and 2, so any choice made in spite of the hold would
        // change it visibly.
        hero->myAnim->SetFloat("idle_Index", 1.5f);
        c.hold(*hero);
        hero->SetRandomIdleAnim();
        Frames(kFramesPerSecond);
        EXPECT_FLOAT_EQ(hero->myAnim->GetFloat("idle_Index"), 1.5f);
        // This flag is static and does not belong to the hero, so it is cleared here by hand;
        // otherwise it could hold him in the next row too.
        Dialogue_Manager::_conversation = false;
        Leave();
    }
}

TEST_F(HeroScene, LerpIdleLayerWeightReachesItsIndexAndEndsTheFrameAfter) {
    Store(Record());
    Enter();
    Settle();
    Animator* anim = hero->myAnim.get();
    anim->SetFloat("idle_Index", 2);
    RoutineHandle h = hero->StartRoutine(hero->LerpIdleLayerWeight(0, 4));  // a quarter of a second
    ASSERT_TRUE(h.running());
    // Together with the step made inside the start these are 8 steps of 4 / 64, so t is 0.5 and
    // the value halfway from 2 to 0 is 1, in the middle of the range checked. A blend that
    // restarted from the current value each step would already be far lower.
    Frames(7);
    float halfway = anim->GetFloat("idle_Index");
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 1.5f);
    // Counting goes on from the seven frames already run, so the total can be compared with the
    // whole blend: 16 steps less the one made at the start is 15.
    int frames = 7;
    while (anim->GetFloat("idle_Index") > 0 && frames < kFramesPerSecond) {
        Frames(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(anim->GetFloat("idle_Index"), 0);
    EXPECT_EQ(frames, 15) << "16 steps of 1/64 s at speed 4, the first inside the start";
    EXPECT_TRUE(h.running()) << "it ends on the frame after t reached 1";
    Frames(1);
    EXPECT_FALSE(h.running());
}

TEST_F(HeroScene, SlashTrailsByIndexAndAllOff) {
    Store(Record());
    Enter();
    Settle();
    ASSERT_EQ(hero->weaponSlashVFX.size(), 3u);
    for (auto& t : hero->weaponSlashVFX) ASSERT_FALSE(t->activeSelf());
    hero->SetWeaponSlashOn(1);
    // Switching on a second trail leaves the first one on; only SetWeaponSlashOff turns them off,
    // all together.
    hero->SetWeaponSlashOn(2);
    EXPECT_FALSE(hero->weaponSlashVFX[0]->activeSelf());
    EXPECT_TRUE(hero->weaponSlashVFX[1]->activeSelf());
    EXPECT_TRUE(hero->weaponSlashVFX[2]->activeSelf());
    LogCapture log;
    // There are three trails, so 7 is out of range and must end in a log message and not in an
    // access past the list.
    hero->SetWeaponSlashOn(7);
    EXPECT_TRUE(log.contains("no slash trail at index 7"));
    hero->SetWeaponSlashOff();
    for (auto& t : hero->weaponSlashVFX) EXPECT_FALSE(t->activeSelf());
}

// Statics outlive a scene and its hero, so each one is first moved away from its starting value
// and then has to be back there once a new runtime is made.
TEST_F(HeroScene, StaticsStartOverWithEveryRuntime) {
    Store(Record());
    Enter();
    Settle();
    playerController::removeControl = true;
    playerController::controlType = ControlType::Sentry;
    playerController::playerArmor = 40;
    playerController::DamageBonus = 3;
    playerController::_lastKillCamTime = 12;
    playerController::SetLastUsedTeleportType(LevelType::GoblinsCave);
    playerController::LAYER_ENEMY = 3;
    Leave();
    // No scene is loaded into the new runtime, so the values must come from creating it and not
    // from a hero's set-up.
    rt = test::MakeRuntime(test::ShippedContent());
    EXPECT_FALSE(playerController::removeControl);
    EXPECT_EQ(playerController::controlType, ControlType::Player);
    EXPECT_FLOAT_EQ(playerController::playerArmor, 0);
    EXPECT_FLOAT_EQ(playerController::DamageBonus, 0);
    EXPECT_FLOAT_EQ(playerController::_lastKillCamTime, -30);
    EXPECT_EQ(playerController::LastUsedTeleportType(), LevelType::None);
    // -1 stands for not looked up yet; entering a level fills in the real layer number.
    EXPECT_EQ(playerController::LAYER_ENEMY, -1);
    // The float literal is widened to double for the comparison, so the expected value is the
    // float nearest to 0.05. Writing 0.05 without the suffix would fail if the constant was made
    // from a float.
    EXPECT_DOUBLE_EQ(playerController::WFS_005.seconds, 0.05f);
}

TEST_F(HeroScene, EnemyLayerIsLookedUpByName) {
    Store(Record());
    Enter();
    // Checked straight after entering, without settling, so the number has to be there before the
    // delayed parts of the set-up run.
    EXPECT_EQ(playerController::LAYER_ENEMY, Layers::NameToLayer("Enemy"));
}
