// The generic enemy's combat on the small stage with the shipped templates: attacks and their gates,
// blocking, damage, the death in its order, the loot rolls on scripted draws, sounds and footsteps, and
// the cutscene figure.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestSupport.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/enemies/enemyAudio.h"
#include "Scripts/enemies/enemy_cutscene_controller.h"
#include "Scripts/enemies/special_attack_deflector.h"
#include "Scripts/items/Item.h"
#include "Scripts/player/sentry_controller.h"
#include "Scripts/world/Quest.h"
#include "Scripts/world/QuestGiver.h"
#include "engine/audio/Audio.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UICanvas.h"

using namespace engine;
using test::EnemyStage;

namespace {

// Fixture of the combat tests: the enemy stage plus a save record and an emptied preference store.
// Tests set an enemy's public state by hand, call one method directly and read the fields, the
// animator, the log or the scene afterwards, so most of them need few or no frames. The dialogue
// flag, the steered character, the random source and the record are shared statics, which SetUp
// and TearDown must keep from leaking into the next test.
class Combat : public EnemyStage {
protected:
    void SetUp() override {
        EnemyStage::SetUp();
        PreferenceStore::ResetForTests();
        auto data = std::make_unique<PlayerData>();
        // Quest 3 leaves the gift drink possible. With index 0 ThrowLoot gives none, which the
        // tests of the other rolls use to keep it out of their counts.
        data->activeQuestIndex = 3;
        GameProgressHandler::SetPlayerDataForTests(std::move(data));
    }
    // The random source is detached first: it points at the member scripted, which dies with the
    // fixture, and a pointer left behind would dangle in the next test.
    void TearDown() override {
        Random::SetSource(nullptr);
        Dialogue_Manager::_conversation = false;
        playerController::controlType = ControlType::Player;
        EnemyStage::TearDown();
        GameProgressHandler::ResetStatics();
        PreferenceStore::ResetForTests();
    }
    // Gives each row of a table a fresh stage inside one test. Enemies and objects fetched before
    // the call must not be used after it, and Script() has to be called again, because TearDown
    // detaches the source. Values left in the queue by the previous row are dropped too.
    void Restart() {
        scripted = ScriptedRandom{};
        TearDown();
        SetUp();
    }
    // Dereferences without a check, so it must not be called once a test has set the record to
    // null.
    static PlayerData& Record() { return *GameProgressHandler::playerData(); }
    // Draws of the test's choosing from here on; an empty queue gives each range's low end.
    ScriptedRandom& Script() {
        // Tests call this after the goblin has been spawned and landed, so that draws made on the
        // way cannot use up the values queued for the method under test.
        Random::SetSource(&scripted);
        return scripted;
    }
    // A goblin on the floor 1.5 to the hero's left, facing him, the way the frame step leaves it.
    enemyController* Goblin(const std::string& tmpl = "Enemies/Goblin_Club", float x = -1.5f) {
        enemyController* e = Landed(tmpl, x, 90);
        e->onplayer = e->playerFront = true;
        return e;
    }
    // Without gravity the body stays where it is put, so a velocity read from it later comes from
    // the push being tested.
    SceneObject* Body(const std::string& name, Vector3 at, int layer = 0) {
        SceneObject* o = CreateObject(name);
        o->setLayer(layer);
        o->transform().setPosition(at);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        o->AddComponent<SphereCollider>()->setRadius(0.1f);
        return o;
    }
    // The match is exact: a spawned copy is counted only when asked for with its "(Clone)" suffix,
    // and the template object it was made from does not count along with it.
    int Count(const std::string& name) {
        int n = 0;
        for (Transform* t : FindAllOfType<Transform>(true)) n += t->sceneObject().name() == name;
        return n;
    }
    ScriptedRandom scripted;
};

// Reads back what the enemy last wrote to its animator, which is how a test sees the variant that
// was picked.
float AnimFloat(enemyController& e, const char* name) { return e.goblinAnim->GetFloat(name); }

// ---------------------------------------------------------------- blocking

TEST_F(Combat, DefendStartBlocksOnlyAFacingEnemyThatLosesNoRollAndHasStamina) {
    // A row gives the state before the call and the two results after it. wasDefending matters
    // where the block is refused, because some refusals clear the old state and another keeps it.
    struct Case {
        const char* what;
        bool facing;
        int roll;
        float stamina;
        bool damaged, attacking, wasDefending;
        bool blocks;          // defending afterwards
        float staminaAfter;
    };
    // The roll must be greater than the luck, so against 30 a 30 loses and a 31 wins. A block
    // costs 25 stamina: 100 becomes 75, and 25 becomes 0. Not facing the hero clears a block
    // already held, while too little stamina (24) leaves it as it was.
    const Case cases[] = {
        {"roll 30 is no win over luck 30", true, 30, 100, false, false, false, false, 100},
        {"roll 31 blocks", true, 31, 100, false, false, false, true, 75},
        {"roll 99 blocks", true, 99, 100, false, false, false, true, 75},
        {"not facing: never", false, 99, 100, false, false, true, false, 100},
        {"24 stamina: the block fails and the old state stays", true, 99, 24, false, false, true, true, 24},
        {"24 stamina, not defending before", true, 99, 24, false, false, false, false, 24},
        {"exactly 25 stamina is enough", true, 99, 25, false, false, false, true, 0},
        {"a hit reaction runs", true, 99, 100, true, false, false, false, 100},
        {"an attack runs", true, 99, 100, false, true, false, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        enemyController* e = Goblin();
        e->playerFront = c.facing;
        e->goblinStamina = c.stamina;
        e->damaged = c.damaged;
        e->isAttacking = c.attacking;
        e->defending = c.wasDefending;
        // Cleared so that a true afterwards can only have been set by DefendStart.
        e->isanimblending = false;
        // Queued for every row, also for those refused for another reason than the roll. A value
        // that is not drawn is thrown away by the next Restart.
        Script().QueueInt(c.roll);
        e->DefendStart(30);
        EXPECT_EQ(e->defending, c.blocks);
        EXPECT_FLOAT_EQ(e->goblinStamina, c.staminaAfter);
        // Leaves out the row that keeps its old block with 24 stamina: it ends up defending, but
        // no new blend was begun.
        bool blockedNow = c.blocks && !c.wasDefending;
        if (blockedNow) {
            EXPECT_TRUE(e->isanimblending);
            // Layer 2 is the one used for blocking, layer 1 the one for pain. Direction 1 is what
            // BlendAnimLayer(2, 0) sets, a blend that starts from weight 0.
            EXPECT_EQ(e->blendedlayerindex, 2);
            EXPECT_EQ(e->blenddirection, 1);
            EXPECT_TRUE(e->calculateNextAttack) << "a new countdown";
        }
    }
}

TEST_F(Combat, DefendStartReachesTheEnemyByMessageWithTheLuck) {
    enemyController* e = Goblin();
    // Either flag alone would refuse the block, so both are cleared before the message. The roll
    // of 80 then beats the luck of 10 that the message carries.
    e->isAttacking = e->damaged = false;
    Script().QueueInt(80);
    e->sceneObject().SendMessage("DefendStart", 10.f);
    EXPECT_TRUE(e->defending);
}

// ---------------------------------------------------------------- attacks

TEST_F(Combat, TheMeleeAttackDrawsItsVariantFromOneToFiveOrFourteenBothIncluded) {
    // The light run keeps its first draw and ends at 5.1. The heavy run draws again from the wider
    // range, and that 14 replaces the 5, giving 14.1. The upper bounds 6 and 15 are exclusive,
    // hence the names 5 and 14.
    for (bool heavy : {false, true}) {
        SCOPED_TRACE(heavy ? "heavy" : "light");
        Restart();
        enemyController* e = Goblin();
        e->heavyAttackAbility = heavy;
        ScriptedRandom& r = Script();
        r.QueueInt(5);
        r.QueueInt(14);
        // Forgets the draws recorded so far, so that index 0 below is the first draw made by
        // Attacking itself.
        r.clearCalls();
        e->Attacking();
        EXPECT_TRUE(e->isAttacking);
        EXPECT_FALSE(e->calculateNextAttack);
        EXPECT_FALSE(e->defending);
        ASSERT_GE(r.calls().size(), 2u);
        EXPECT_EQ(r.calls()[0].lo, 1);
        EXPECT_EQ(r.calls()[0].hi, 6) << "1 to 5, the 5 included";
        if (heavy) {
            // Checked for the heavy run only: the light run also makes a second draw, but not to
            // pick a variant from 1 to 14.
            EXPECT_EQ(r.calls()[1].lo, 1);
            EXPECT_EQ(r.calls()[1].hi, 15);
        }
        EXPECT_FLOAT_EQ(AnimFloat(*e, "RandomAttack"), heavy ? 14.1f : 5.1f);
    }
}

TEST_F(Combat, NoAttackDuringADialogue) {
    enemyController* e = Goblin();
    Dialogue_Manager::_conversation = true;
    e->isAttacking = false;
    // An attack that starts clears defending, so a flag still set afterwards shows that the call
    // stopped before it changed anything.
    e->defending = true;
    e->Attacking();
    EXPECT_FALSE(e->isAttacking);
    EXPECT_TRUE(e->defending);
}

TEST_F(Combat, TheArcherShootsOnlyOnCameraRestedStillAndFree) {
    struct Case {
        const char* what;
        float x;  // off camera far away
        float stamina;
        bool backwalk, moving, shooting, defending;
        bool shoots;
    };
    // The first row passes every gate and each row after it breaks exactly one, so a failing row
    // names the gate that let it through.
    const Case cases[] = {
        {"all clear", 4, 100, false, false, false, false, true},
        {"off camera", 60, 100, false, false, false, false, false},
        {"short of stamina", 4, 10, false, false, false, false, false},
        {"walking back", 4, 100, true, false, false, false, false},
        {"moving", 4, 100, false, true, false, false, false},
        {"a shot runs", 4, 100, false, false, true, false, false},
        {"defending", 4, 100, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        enemyController* e = Landed("Enemies/Goblin_Archer", 4, 270);
        // Moved only after landing and with its height kept, so the archer still stands at floor
        // level and nothing but the distance from the camera changes.
        e->transform().setPosition({c.x, e->transform().position().y, 0});
        e->goblinStamina = c.stamina;
        e->tryBackwalk = c.backwalk;
        e->isMoving = c.moving;
        e->isShoting = c.shooting;
        e->defending = c.defending;
        float counter = e->attackCounter;
        e->Attacking();
        // In the row where a shot already runs the flag stays true because it was set before. It
        // shows that a refused call does not cancel the running shot.
        EXPECT_EQ(e->isShoting, c.shoots || c.shooting);
        EXPECT_FALSE(e->isAttacking);
        EXPECT_FLOAT_EQ(e->attackCounter, counter) << "the archer's countdown is not restarted";
        if (c.shoots) { EXPECT_FALSE(e->defending); }
    }
}

TEST_F(Combat, AShotSpawnsTheArrowAtTheHandOnlyOnCamera) {
    enemyController* e = Landed("Enemies/Goblin_Archer", 4, 270);
    // Counted relative to what is there, so arrows already in the scene do not matter.
    int before = Count("Goblin_Arrow(Clone)");
    e->goblinStamina = 100;
    e->Shot();
    EXPECT_TRUE(e->isShoting);
    EXPECT_EQ(Count("Goblin_Arrow(Clone)"), before + 1);
    EXPECT_FLOAT_EQ(e->goblinStamina, 100 - e->attackStamina);
    e->ShotingEnd();
    EXPECT_FALSE(e->isShoting);

    e->transform().setPosition({60, 0, 0});
    // Set again as if the archer had begun its shot on camera and then left the view. Shot has to
    // clear the flag even though no arrow flies, since Attacking refuses as long as it is set.
    e->isShoting = true;
    e->Shot();
    EXPECT_FALSE(e->isShoting);
    EXPECT_EQ(Count("Goblin_Arrow(Clone)"), before + 1) << "off camera nothing flies";
}

TEST_F(Combat, TheBlowPicksItsVictimByNameAndChargesStaminaUnlessTheSentryIsDead) {
    struct Case {
        const char* what;
        bool sentryPresent, sentryDead, heroDead;
        bool opponentIsHero;
        float cost;
    };
    // The blow costs 20, so 100 becomes 80 in every row but one. Only a dead sentry that is itself
    // the target makes it free; a dead sentry standing by changes nothing for a blow at the hero,
    // and the hero's own death does not lower the cost.
    const Case cases[] = {
        {"the hero, no sentry", false, false, false, true, 20},
        {"the hero, sentry present", true, false, false, true, 20},
        {"a living sentry", true, false, false, false, 20},
        {"a dead sentry costs nothing", true, true, false, false, 0},
        {"a dead hero still costs", false, false, true, true, 20},
        {"the hero with a dead sentry about", true, true, false, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        SceneObject* sentryObject = nullptr;
        if (c.sentryPresent) {
            // Made before the goblin, whose sentryController must already be filled when it has
            // landed. The assertion below checks that before the row goes on.
            sentryObject = CreateObject("Dwarf_Sentry");
            sentryObject->setTag("Player");
            sentryObject->AddComponent<sentry_controller>()->IsDead = c.sentryDead;
        }
        enemyController* e = Goblin();
        ASSERT_EQ(e->sentryController.get() != nullptr, c.sentryPresent);
        hero->IsDead = c.heroDead;
        // sentryObject is not null here whenever it is chosen: both rows that aim at the sentry
        // also have it present.
        SceneObject* target = c.opponentIsHero ? heroObject : sentryObject;
        // Attack needs hitableObject to go through at all, and Opponent decides who is struck.
        e->hitableObject = e->Opponent = target;
        e->goblinStamina = 100;
        e->Attack();
        EXPECT_FLOAT_EQ(e->goblinStamina, 100 - c.cost);
    }
}

TEST_F(Combat, TheBlowNeedsATargetStaminaAndAHeroWithoutTool) {
    // The gates are opened one after another on the same goblin. Stamina stays put as long as one
    // of them is closed, and only the last call passes them all, taking 20 from 100. 19 is one
    // short of that cost.
    enemyController* e = Goblin();
    e->hitableObject = e->Opponent = nullptr;
    e->goblinStamina = 100;
    e->Attack();
    EXPECT_FLOAT_EQ(e->goblinStamina, 100) << "no target";
    e->hitableObject = heroObject;
    e->goblinStamina = 19;
    e->Attack();
    EXPECT_FLOAT_EQ(e->goblinStamina, 19) << "short of the cost";
    e->goblinStamina = 100;
    hero->isUsingTool = true;
    e->Attack();
    EXPECT_FLOAT_EQ(e->goblinStamina, 100) << "the hero is busy with a tool";
    hero->isUsingTool = false;
    e->Attack();
    EXPECT_FLOAT_EQ(e->goblinStamina, 80) << "without an opponent only the stamina goes";
}

TEST_F(Combat, EndsResetsAndTheStun) {
    enemyController* e = Goblin();
    // A narrow range, so that the countdown drawn by Attack_End can be told from a value left over
    // from before.
    e->attackTimeMin = 2;
    e->attackTimeMax = 3;
    e->isAttacking = true;
    e->calculateNextAttack = false;
    // Made kinematic by hand to show that the end of an attack gives the body back to physics.
    e->goblinRB->setIsKinematic(true);
    e->Attack_End();
    EXPECT_FALSE(e->isAttacking);
    EXPECT_TRUE(e->calculateNextAttack);
    EXPECT_GE(e->attackCounter, 2);
    EXPECT_LE(e->attackCounter, 3);
    EXPECT_FALSE(e->goblinRB->isKinematic());

    {
        LogCapture log;
        // Not the same method as Attack_End above: this one reports an error naming the object.
        // The text is compared exactly, so there is no space after the colon.
        e->AttackEnd();
        EXPECT_TRUE(log.containsExact(LogLevel::Error, "Attack End in animation in object:" + e->sceneObject().name()));
    }

    // All three flags are set because PainLayerOut must clear them together, while DefendLayerOut
    // and DefendEnd are only asked about defending. Both LayerOut methods also start a blend:
    // layer 1 for pain, layer 2 for the block. Weight 1 with direction 0 means the layer fades
    // out.
    e->defending = e->damaged = e->isAttacking = true;
    e->PainLayerOut();
    EXPECT_FALSE(e->defending || e->damaged || e->isAttacking);
    EXPECT_EQ(e->blendedlayerindex, 1);
    EXPECT_FLOAT_EQ(e->blendanimlayer, 1);
    EXPECT_EQ(e->blenddirection, 0);
    e->defending = true;
    e->DefendLayerOut();
    EXPECT_FALSE(e->defending);
    EXPECT_EQ(e->blendedlayerindex, 2);
    e->defending = true;
    e->DefendEnd();
    EXPECT_FALSE(e->defending);

    // The timer keeps the larger of the running and the new stun rather than adding them: 3, then
    // 1 leaves 3, then 4 gives 4.
    e->ApplyCrossbowStun(3);
    e->ApplyCrossbowStun(1);
    EXPECT_FLOAT_EQ(e->crossbowStunTimer, 3) << "a shorter stun keeps the longer";
    e->ApplyCrossbowStun(4);
    EXPECT_FLOAT_EQ(e->crossbowStunTimer, 4);
}

TEST_F(Combat, BlendAnimLayerRunsOneWayOrTheOtherAndOtherwiseOnlySelects) {
    enemyController* e = Goblin();
    // The second argument is the starting weight and also picks the direction: from 1 it goes down
    // (direction 0), from 0 it goes up (direction 1).
    e->BlendAnimLayer(1, 1);
    EXPECT_TRUE(e->isanimblending);
    EXPECT_FLOAT_EQ(e->blendanimlayer, 1);
    EXPECT_EQ(e->blenddirection, 0);
    e->BlendAnimLayer(2, 0);
    EXPECT_EQ(e->blendedlayerindex, 2);
    EXPECT_FLOAT_EQ(e->blendanimlayer, 0);
    EXPECT_EQ(e->blenddirection, 1);
    // Values no blend starts with, so that any reset would show. A start of 0.5 is neither end:
    // only the layer index changes, while weight 0.4, direction 1 and time 0.3 survive.
    e->anim_layer_time = 0.3f;
    e->blendanimlayer = 0.4f;
    e->BlendAnimLayer(1, 0.5f);
    EXPECT_EQ(e->blendedlayerindex, 1);
    EXPECT_FLOAT_EQ(e->blendanimlayer, 0.4f);
    EXPECT_EQ(e->blenddirection, 1);
    EXPECT_FLOAT_EQ(e->anim_layer_time, 0.3f);
    EXPECT_TRUE(e->isanimblending);
}

TEST_F(Combat, TheSpecialAttackParryLogsItsLineWithoutBlocking) {
    enemyController* e = Goblin();
    LogCapture log;
    e->SpecialAttackDefend();
    EXPECT_TRUE(log.contains("  SPECIAL     ATTACK      HIT      BY             WEAPON  "));
    EXPECT_FLOAT_EQ(AnimFloat(*e, "RandomDefend"), 12);
    // The layer used for blocking is selected, yet defending stays false, and that is the flag by
    // which Damage refuses a blow.
    EXPECT_FALSE(e->defending);
    EXPECT_EQ(e->blendedlayerindex, 2);
}

TEST_F(Combat, StoneHitAndTurnOffAnim) {
    enemyController* e = Goblin();
    // A bare object serves as the effect. Only its copies carry the "(Clone)" suffix, so the
    // original never enters the counts below.
    SceneObject* effect = CreateObject("Stone_Effect");
    e->EffectStoneHit = effect;
    e->StoneHit();
    EXPECT_EQ(Count("Stone_Effect(Clone)"), 1);
    // Two seconds plus four frames of slack, so that the timed removal has surely happened when
    // the count is taken.
    Frames(2 * kFramesPerSecond + 4);
    EXPECT_EQ(Count("Stone_Effect(Clone)"), 0) << "gone after 2 s";
    e->Effect_Position = nullptr;
    e->StoneHit();
    EXPECT_EQ(Count("Stone_Effect(Clone)"), 0) << "no place, no effect";
    e->TurnOffAnim();
    EXPECT_FALSE(e->goblinAnim->enabled());
}

// ---------------------------------------------------------------- damage

TEST_F(Combat, ABlowFromBehindCostsTwiceAndTurnsTheEnemy) {
    struct Case {
        const char* what;
        bool facing;
        float hpAfter;
        bool dead;
    };
    // A blow of 10 against 15 HP separates the two cases. From behind it counts 20, and the result
    // stops at 0 instead of going to -5; from the front 15 - 10 leaves 5. The number floating
    // above the enemy reads 10 in both.
    const Case cases[] = {{"from behind kills", false, 0, true}, {"from the front leaves 5", true, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        enemyController* e = Goblin();
        e->goblinHP = 15;
        e->playerFront = c.facing;
        // A hit during an attack shows no pain, so the flag must be down for the checks of damaged
        // and layer 1 below.
        e->isAttacking = false;
        EXPECT_TRUE(e->Damage(10));
        EXPECT_FLOAT_EQ(e->goblinHP, c.hpAfter);
        EXPECT_EQ(e->isDead, c.dead);
        EXPECT_TRUE(e->playerFront) << "turned to the hero, or already facing him";
        SceneObject* shown = FindObject("FloatingPoints(Clone)");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetComponent<TextMesh>()->text, "10") << "the single value";
        EXPECT_NEAR(shown->transform().position().y, e->transform().position().y + 1.5f, 1e-4);
        if (!c.dead) {
            EXPECT_TRUE(e->damaged);
            EXPECT_EQ(e->blendedlayerindex, 1);
        }
    }
}

TEST_F(Combat, TheDeadAndTheBlockingTakeNothing) {
    enemyController* e = Goblin();
    e->defending = true;
    // The return value tells the caller whether the blow landed. Here it is false and the HP stay
    // at their starting value.
    EXPECT_FALSE(e->Damage(10));
    EXPECT_FLOAT_EQ(e->goblinHP, e->goblinStartHP);
    e->defending = false;
    e->isDead = true;
    EXPECT_FALSE(e->Damage(10));
    EXPECT_FLOAT_EQ(e->goblinHP, e->goblinStartHP);
}

TEST_F(Combat, ANonLethalHitDuringAnAttackShowsNoPain) {
    enemyController* e = Goblin();
    // The blow still lands and returns true, but the running attack is not interrupted: no damaged
    // flag and no blend to the pain layer.
    e->isAttacking = true;
    e->isanimblending = false;
    EXPECT_TRUE(e->Damage(1));
    EXPECT_FALSE(e->damaged);
    EXPECT_FALSE(e->isanimblending);
}

TEST_F(Combat, ThrownContactsPassOnlyTheirGates) {
    struct Case {
        const char* what;
        bool parried, tagged, dead;
    };
    // The weapon of the catalogue cannot hit yet, so even a contact past the first gates changes nothing.
    const Case cases[] = {{"parried", true, true, false},
                          {"not tagged Weapon", false, false, false},
                          {"dead", false, true, true},
                          {"the weapon says it cannot hit", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        enemyController* e = Goblin();
        SceneObject* weapon = Body("Axe", {-1.5f, 1, 0});
        weapon->AddComponent<Item>();
        if (c.tagged) weapon->setTag("Weapon");
        e->specialAttackDefended = c.parried;
        e->isDead = c.dead;
        e->defending = true;
        // The contact is built by hand and given straight to the handler, so no physics step has
        // to bring the two bodies together.
        Collision hit;
        hit.collider = weapon->GetComponent<Collider>();
        hit.rigidbody = weapon->GetComponent<Rigidbody>();
        e->OnCollisionEnter(hit);
        // The weapon is noted before any gate is asked, so this holds for the refused contacts
        // too.
        EXPECT_EQ(e->hitweapontransform.get(), weapon) << "every contact is recorded";
        EXPECT_FALSE(e->diefromflyingweapon);
        EXPECT_TRUE(e->defending);
        EXPECT_FLOAT_EQ(e->goblinHP, e->goblinStartHP);
    }
}

// ---------------------------------------------------------------- death

TEST_F(Combat, DieThrowsTheLootBeforeItCountsAsDeadAndRunsOnce) {
    enemyController* e = Goblin();
    // At 100 the loot rolls win, and a counter below zero lets the key drop. Dropping it sets the
    // counter to 1024, which is checked below.
    e->ChanceToGiveLoot = 100;
    Record().giveKeyCounter = -1;
    SceneObject* slash = CreateObject("slash_mesh");
    slash->transform().SetParent(&e->transform(), false);
    LogCapture log;
    e->Die();
    EXPECT_TRUE(e->isDead);
    EXPECT_TRUE(e->isgrounded);
    // ThrowLoot gives nothing once isDead is set, so Die must call it before raising the flag.
    // Turning the two round would silently end all loot.
    EXPECT_FALSE(e->LootItems.empty()) << "loot came before isDead";
    EXPECT_FLOAT_EQ(Record().giveKeyCounter, 1024);
    EXPECT_EQ(log.count("Gift Drink count  : "), 1u);
    e->isDead = false;  // a second call while the death runs
    // With isDead down again ThrowLoot would be willing to give more, so only Die's own guard
    // against running twice keeps the log at one line.
    e->Die();
    EXPECT_EQ(log.count("Gift Drink count  : "), 1u) << "once";
    e->isDead = true;
    EXPECT_EQ(e->goblinCollider->sceneObject().layer(), 15);
    EXPECT_FALSE(e->Bars->enabled());
    EXPECT_FALSE(e->goblinAnim->enabled()) << "a pure ragdoll";
    EXPECT_FALSE(e->goblinCollider->enabled()) << "the capsule";
    EXPECT_FALSE(e->transform().Find("Hitbox")->sceneObject().activeSelf()) << "the hero's rays no longer stop at it";
    // The bodies of the skeleton are handed to physics. The enemy's own root body is left out and
    // must stay kinematic: its capsule is off, and nothing would hold it on the floor. The Hitbox
    // is left out as well, since it is switched off.
    for (Rigidbody* rb : e->GetComponentsInChildren<Rigidbody>(true))
        if (rb != e->goblinRB.get() && rb->sceneObject().name() != "Hitbox") { EXPECT_FALSE(rb->isKinematic()) << rb->sceneObject().name(); }
    EXPECT_TRUE(e->goblinRB->isKinematic());
    EXPECT_TRUE(e->damaged);
    EXPECT_FALSE(e->isAttacking || e->defending);
    EXPECT_TRUE(e->goblinAnim->GetBool("isDead"));
    int effects = 0;
    // Walked by hand instead of using Count, because the position of the copy is wanted as well as
    // the number.
    for (Transform* t : FindAllOfType<Transform>())
        if (t->sceneObject().name() == "Death_Effect(Clone)") {
            ++effects;
            EXPECT_NEAR(t->position().x, e->transform().position().x, 1e-4) << "where it fell";
        }
    EXPECT_EQ(effects, 1);
    // The slash mesh is looked up only after a frame has passed, by when its removal has taken
    // effect.
    Frames(1);
    EXPECT_FALSE(e->transform().Find("slash_mesh"));
}

TEST_F(Combat, DieLeavesBothRegistries) {
    enemyController* e = Goblin();
    // Added only if missing, so that Die certainly has an entry to remove from each list and never
    // meets the same enemy twice.
    if (!InOnScreen(*e)) Level_Generator::OnScreenEnemies.push_back(&e->sceneObject());
    if (!InCloseCombat(*e)) Level_Generator::CloseCombatEnemies.push_back(&e->sceneObject());
    e->Die();
    EXPECT_FALSE(InOnScreen(*e));
    EXPECT_FALSE(InCloseCombat(*e));
    // Put back after the death to show that Die is not the only one to clean up: the frame step of
    // the dead enemy takes it out again.
    Level_Generator::CloseCombatEnemies.push_back(&e->sceneObject());
    Frames(1);
    EXPECT_FALSE(InCloseCombat(*e)) << "a dissolving enemy leaves it every frame";
}

TEST_F(Combat, TheQuestCountsExactCloneNamesOncePerListing) {
    struct Case {
        const char* what;
        std::vector<std::string> listed;
        int counted;
    };
    // A listed name counts when it equals the enemy's name with "(Clone)" on it. Goblin_Club
    // matches Goblin_Club(Clone), and listed twice it counts 2. Goblin is only the beginning of
    // the name and counts 0.
    const Case cases[] = {{"the template", {"Goblin_Club"}, 1},
                          {"listed twice", {"Goblin_Club", "Goblin_Club"}, 2},
                          {"a prefix only", {"Goblin"}, 0},
                          {"another", {"Goblin_Archer"}, 0},
                          {"none", {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The panel and its quest stand before the goblin is spawned, since its _questGiver must
        // be filled when it has landed.
        SceneObject* panel = CreateObject("Quest_Panel");
        QuestGiver* giver = panel->AddComponent<QuestGiver>();
        Quest* quest = CreateObject("Quest")->AddComponent<Quest>();
        giver->_quest = quest;
        for (const std::string& n : c.listed) quest->QuestDependentObjects.push_back(CreateObject(n));
        quest->QuestDependentObjects.push_back(nullptr);  // a missing entry is passed over
        enemyController* e = Goblin();
        ASSERT_EQ(e->_questGiver.get(), giver);
        ASSERT_EQ(e->sceneObject().name(), "Goblin_Club(Clone)");
        e->Die();
        EXPECT_EQ(Record().questobjectCounter, c.counted);
    }
}

TEST_F(Combat, TheDeathPushStartsAtTheSteeredCharactersWeapon) {
    for (ControlType steered : {ControlType::Player, ControlType::Sentry}) {
        SCOPED_TRACE(steered == ControlType::Player ? "hero steered" : "sentry steered");
        Restart();
        // The hero's weapon stands near x -20, the sentry's near x 20, each with a loose body in reach.
        SceneObject* heroBone = CreateObject("hero_bone");
        SceneObject* heroFx = CreateObject("hero_fx");
        heroFx->transform().setPosition({-20, 1, 0});
        SceneObject* sentryObject = CreateObject("Dwarf_Sentry");
        auto* sentry = sentryObject->AddComponent<sentry_controller>();
        sentry->weapon_bone = CreateObject("sentry_bone");
        sentry->Effect_Position = CreateObject("sentry_fx");
        sentry->Effect_Position->transform().setPosition({20, 1, 0});
        SceneObject* nearHero = Body("NearHero", {-20, 1, 0});
        SceneObject* nearSentry = Body("NearSentry", {20, 1, 0});
        SceneObject* unpushable = Body("Layer20", {-20, 1.1f, 0}, 20);
        enemyController* e = Goblin();
        hero->weapon_bone = heroBone;
        hero->Effect_Position = heroFx;
        // The hero is the opponent in both runs, so the change of weapon can only come from
        // controlType.
        e->Opponent = heroObject;
        playerController::controlType = steered;
        e->AddDeathForce(25);
        // Read right after the call, with no frame between, so the push itself is measured before
        // anything else moves the bodies.
        Vector3 vHero = nearHero->GetComponent<Rigidbody>()->velocity();
        Vector3 vSentry = nearSentry->GetComponent<Rigidbody>()->velocity();
        // Both bones look along +z: the push is -z.
        if (steered == ControlType::Player) {
            EXPECT_LT(vHero.z, 0);
            EXPECT_FLOAT_EQ(vSentry.z, 0);
        } else {
            EXPECT_FLOAT_EQ(vHero.z, 0);
            EXPECT_LT(vSentry.z, 0);
        }
        // The body stands by the hero's weapon, so it is the run with the hero steered that puts
        // this rule to the test; in the other run it is far from the push.
        EXPECT_FLOAT_EQ(unpushable->GetComponent<Rigidbody>()->velocity().z, 0) << "layer 20 is never pushed";
    }
}

TEST_F(Combat, AKillingBoltThrowsTheBodyAlongItsFlight) {
    enemyController* e = Goblin();
    // A flight along +x with force 3. Die uses the impact up and drops dieFromArrow, and each body
    // under Bip001 must then move towards +x.
    e->SetArrowImpact({1, 0, 0}, 3);
    EXPECT_TRUE(e->dieFromArrow);
    e->Die();
    EXPECT_FALSE(e->dieFromArrow);
    for (Rigidbody* rb : e->transform().Find("Bip001")->sceneObject().GetComponentsInChildren<Rigidbody>(true))
        EXPECT_GT(rb->velocity().x, 0) << rb->sceneObject().name();
}

// ---------------------------------------------------------------- loot

TEST_F(Combat, GiftDrinksAlternateFromStaminaUntilThirtyOneWereGiven) {
    struct Case {
        int given;   // "GiftDrink" before
        int giftID;  // 0: none
    };
    // An even count gives ID 5, an odd one ID 3. At 30 the last gift is handed out and the count
    // becomes 31; from there on nothing is given and the count stands still.
    const Case cases[] = {{0, 5}, {1, 3}, {2, 5}, {29, 3}, {30, 5}, {31, 0}, {40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        Restart();
        enemyController* e = Goblin();
        // A roll wins at or below the chance and the lowest roll is 0, so -1 can never win.
        e->ChanceToGiveLoot = -1;  // the rolls lose; only the gift is left
        PreferenceStore::SetInt("GiftDrink", c.given);
        LogCapture log;
        e->ThrowLoot();
        if (c.giftID) {
            ASSERT_EQ(e->LootItems.size(), 1u);
            EXPECT_EQ(e->LootItems[0]->ID, c.giftID);
            EXPECT_EQ(PreferenceStore::GetInt("GiftDrink"), c.given + 1);
            EXPECT_TRUE(log.contains("Gift Drink count  : " + std::to_string(c.given + 1) + "  " +
                                     e->LootItems[0]->itemName.GetLocalizedString()));
        } else {
            EXPECT_TRUE(e->LootItems.empty());
            EXPECT_EQ(PreferenceStore::GetInt("GiftDrink"), c.given);
            EXPECT_EQ(log.count("Gift Drink"), 0u);
        }
    }
}

TEST_F(Combat, NoGiftDuringTheFirstQuestOrWithFourPotions) {
    struct Case {
        const char* what;
        int quest;
        std::vector<std::pair<int, int>> owned;  // ID, amount
        bool gift;
    };
    // The amounts of IDs 3 to 6 are added up, and four or more rule out the gift: 1+1+1+1 refuses,
    // 2+1 does not. The huge stacks check the sum itself: in 32 bits 2147483647 twice would wrap
    // to -2, pass as fewer than four and let a gift through.
    const Case cases[] = {
        {"quest 0", 0, {}, false},
        {"four potions over the kinds", 3, {{3, 1}, {4, 1}, {5, 1}, {6, 1}}, false},
        {"three potions", 3, {{3, 2}, {6, 1}}, true},
        {"other items do not count", 3, {{1, 9}, {20, 50}}, true},
        {"a huge stack", 3, {{5, 2147483647}, {6, 2147483647}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Record().activeQuestIndex = c.quest;
        for (auto [id, amount] : c.owned) {
            auto owned = std::make_unique<playerItem>();
            owned->ID = id;
            owned->totalAmount = amount;
            Record().inventoryContainer.push_back(std::move(owned));
        }
        enemyController* e = Goblin();
        e->ChanceToGiveLoot = -1;
        e->ThrowLoot();
        EXPECT_EQ(e->LootItems.size(), c.gift ? 1u : 0u);
    }
}

TEST_F(Combat, TheRollsWinAtOrBelowTheChanceAndTheKeyIsRationed) {
    Record().activeQuestIndex = 0;  // no gift in the way
    enemyController* e = Goblin();
    e->ChanceToGiveLoot = 0;
    // Just below zero is enough for the key to be allowed.
    Record().giveKeyCounter = -0.5f;
    ScriptedRandom& r = Script();
    // The queue follows the order in which ThrowLoot draws: the kind of potion, then the rolls for
    // potion, key and coin. With a chance of 0 only a roll of 0 wins, so the potion (ID 6) and the
    // key (ID 18) fall and the coin does not.
    r.QueueInt(1);  // the stamina potion (entry 6)
    r.QueueInt(0);  // potion roll: 0 wins at chance 0
    r.QueueInt(0);  // key roll
    r.QueueInt(1);  // coin roll: 1 loses
    e->ThrowLoot();
    ASSERT_EQ(e->LootItems.size(), 2u);
    EXPECT_EQ(e->LootItems[0]->ID, 6);
    EXPECT_EQ(e->LootItems[1]->ID, 18);
    EXPECT_FLOAT_EQ(Record().giveKeyCounter, 1024);

    enemyController* next = Goblin("Enemies/Goblin_Club", -2.5f);
    next->ChanceToGiveLoot = 100;
    // Nothing is queued this time, so each draw gives its low end: potion kind 0 is ID 4, and
    // rolls of 0 win. The key is held back by its counter alone, leaving the potion and the coin
    // (ID 20).
    Script();
    next->ThrowLoot();
    ASSERT_EQ(next->LootItems.size(), 2u) << "no second key while the counter runs";
    EXPECT_EQ(next->LootItems[0]->ID, 4);
    EXPECT_EQ(next->LootItems[1]->ID, 20);
}

TEST_F(Combat, LootFliesOutAwayFromTheHero) {
    Record().activeQuestIndex = 0;
    enemyController* e = Goblin();
    e->ChanceToGiveLoot = 100;
    ScriptedRandom& r = Script();
    for (int v : {0, 0, 0, 0}) r.QueueInt(v);
    r.QueueInt(19);  // q = 1
    r.QueueInt(4);   // u = 4
    e->ThrowLoot();
    ASSERT_EQ(e->LootItems.size(), 2u);  // potion and coin; the key waits for its counter
    // LootItems holds the templates, not what was thrown. The flying copy has to be found in the
    // scene by its cloned name.
    SceneObject* potion = FindObject(e->LootItems[0]->sceneObject().name() + "(Clone)");
    ASSERT_NE(potion, nullptr);
    Vector3 v = potion->GetComponent<Rigidbody>()->velocity();
    EXPECT_LT(v.x, 0) << "the goblin stands left of the hero";
    EXPECT_GT(v.y, 0);
}

TEST_F(Combat, NoLootWithoutARecordOrOnceDead) {
    enemyController* e = Goblin();
    e->ChanceToGiveLoot = 100;
    // The two refusals are tried one at a time: first a dead enemy with a record, then a living
    // one without.
    e->isDead = true;
    e->ThrowLoot();
    EXPECT_TRUE(e->LootItems.empty());
    e->isDead = false;
    GameProgressHandler::SetPlayerDataForTests(nullptr);
    e->ThrowLoot();
    EXPECT_TRUE(e->LootItems.empty());
}

// ---------------------------------------------------------------- sounds

TEST_F(Combat, TheGroundsMaterialPicksTheFootsteps) {
    struct Case {
        const char* material;  // nullptr: none
        FootstepSoundType kind;
    };
    const Case cases[] = {{"Gravel", FootstepSoundType::Gravel},
                          {"Wood", FootstepSoundType::Wood},
                          {"Metal", FootstepSoundType::Metal},
                          {"Water", FootstepSoundType::Stone},
                          {"Sand", FootstepSoundType::Stone},
                          {nullptr, FootstepSoundType::Stone}};
    enemyController* e = Goblin();
    enemyAudio* audio = e->GetComponent<enemyAudio>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material ? c.material : "none");
        // Far below the stage, where the goblin cannot really touch it; the contact is handed over
        // by hand.
        SceneObject* ground = Box(std::string("Ground_") + (c.material ? c.material : "none"), {0, -40, 0}, {1, 1, 1}, 8);
        Collider* col = ground->GetComponent<Collider>();
        if (c.material) col->setSharedMaterial(rt->system<PhysicsWorld>().SharedMaterial(c.material));
        // Starts at Wood so that the other kinds must be written by the call, above all Stone,
        // which stands in for every material without sounds of its own and for no material at all.
        audio->_footstepSoundType = FootstepSoundType::Wood;
        Collision contact;
        contact.collider = col;
        e->OnCollisionStay(contact);
        EXPECT_EQ(audio->_footstepSoundType, c.kind);
        // OnCollisionStay only notes the kind of ground; this call turns it into the clip.
        audio->SetFootstepSound();
        if (c.kind == FootstepSoundType::Stone) { EXPECT_EQ(audio->FootstepSound.get(), audio->FootstepsStone.get()); }
    }
}

TEST_F(Combat, AFootEventPlaysTheGroundsClipAtTheToe) {
    enemyController* e = Goblin();
    enemyAudio* audio = e->GetComponent<enemyAudio>();
    audio->_footstepSoundType = FootstepSoundType::Metal;
    // A snapshot of all objects before the foot event. Copies of the effect from earlier steps
    // bear the same name, so the new one is known by not being in this list.
    std::vector<SceneObject*> walked;  // copies its walk left
    for (Transform* t : FindAllOfType<Transform>()) walked.push_back(&t->sceneObject());
    e->Left_Foot_Effect();
    SceneObject* step = nullptr;
    for (Transform* t : FindAllOfType<Transform>())
        if (t->sceneObject().name() == "Footstep_Effect(Clone)" &&
            std::find(walked.begin(), walked.end(), &t->sceneObject()) == walked.end())
            step = &t->sceneObject();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(audio->FootstepSound.get(), audio->FootstepsMetal.get());
    EXPECT_NEAR(step->transform().position().y, e->Left_Toe->transform().position().y + 0.3f, 1e-4);
    EXPECT_EQ(step->GetComponent<AudioSource>()->activeOneShots(), 1);
    e->Footstep_Effect = nullptr;
    e->Right_Foot_Effect();  // nothing to place
}

TEST_F(Combat, AnIdleGruntIsDroppedWhileAttackingOrWalking) {
    enemyController* e = Goblin();
    enemyAudio* audio = e->GetComponent<enemyAudio>();
    AudioClip* grunt = AudioClip::Create("grunt", 1);
    AudioSource* src = audio->audioPlayer.get();
    ASSERT_NE(src, nullptr);
    int before = src->activeOneShots();
    e->isAttacking = true;
    // Tried once attacking and once walking, each flag alone, and neither may start a one-shot.
    // The third call, with both down, does, at a volume between 0.3 and 0.6.
    audio->PlayIdleSound(grunt);
    e->isAttacking = false;
    e->isMoving = true;
    audio->PlayIdleSound(grunt);
    EXPECT_EQ(src->activeOneShots(), before);
    e->isMoving = false;
    audio->PlayIdleSound(grunt);
    EXPECT_EQ(src->activeOneShots(), before + 1);
    EXPECT_GE(src->volume, 0.3f);
    EXPECT_LE(src->volume, 0.6f);
    audio->PlaySoundLoop(grunt);
    EXPECT_TRUE(src->loop);
    EXPECT_EQ(src->clip.get(), grunt);
    EXPECT_FALSE(src->isPlaying()) << "a one-shot, not the source's own clip";
}

TEST_F(Combat, AFadeTakesPointSixSecondsOfScaledTime) {
    enemyController* e = Goblin();
    enemyAudio* audio = e->GetComponent<enemyAudio>();
    AudioSource* src = audio->audioPlayer.get();
    src->volume = 0.5f;
    Time::setTimeScale(0);
    Frames(1);
    // Started while time stands still: 32 frames pass without changing the volume, because the
    // fade counts scaled time and not frames.
    audio->FadeOutSound();
    Frames(32);
    EXPECT_FLOAT_EQ(src->volume, 0.5f) << "paused";
    Time::setTimeScale(1);
    // After time runs again, 19 frames land inside the fade and 39 lie past its end. It goes down
    // from the source's current 0.5.
    Frames(19);
    EXPECT_GT(src->volume, 0.f);
    EXPECT_LT(src->volume, 0.5f);
    Frames(20);
    EXPECT_FLOAT_EQ(src->volume, 0.f);
    audio->FadeInSound();
    Frames(40);
    // Fading in ends at full volume, not at the 0.5 the source had before it was faded out.
    EXPECT_FLOAT_EQ(src->volume, 1.f);
}

TEST_F(Combat, HitAndDeathSoundsComeFromTheirLists) {
    enemyController* e = Goblin();
    enemyAudio* audio = e->GetComponent<enemyAudio>();
    AudioSource* src = audio->audioPlayer.get();
    // With one entry in each list the random pick has no choice. The blow of 1 does not kill, so
    // it adds one sound, and the death adds exactly one more.
    audio->HitSoundList = {AudioClip::Create("hit", 1)};
    audio->DeathSoundList = {AudioClip::Create("death", 1)};
    int before = src->activeOneShots();
    e->Damage(1);
    EXPECT_EQ(src->activeOneShots(), before + 1);
    e->Die();
    EXPECT_EQ(src->activeOneShots(), before + 2);
}

// ---------------------------------------------------------------- the cutscene figure

TEST_F(Combat, TheCutsceneFigureFallsBackwardsAndDissolves) {
    SceneObject* tmpl = Resources::LoadTemplate("Enemies/Goblin_Cutscene");
    ASSERT_NE(tmpl, nullptr);
    SceneObject* o = Instantiate(*tmpl, {5, 0.05f, 0}, Quaternion::Euler(0, 270, 0));
    auto* figure = o->GetComponent<enemy_cutscene_controller>();
    ASSERT_NE(figure, nullptr);
    // A second for the figure to land and set up; its material, which the dissolve is read from
    // later, must exist before Die.
    Frames(kFramesPerSecond);
    ASSERT_NE(figure->enemyMaterial.get(), nullptr);
    figure->Die();
    EXPECT_TRUE(figure->isDead);
    Rigidbody* root = o->GetComponent<Rigidbody>();
    EXPECT_TRUE(root->isKinematic());
    EXPECT_FALSE(o->GetComponent<CapsuleCollider>()->enabled());
    bool pushed = false;
    // Each body but the root is let go. At least one must move against the figure's forward
    // direction, while those on layer 20 get no push at all. The speeds are read before any frame
    // runs.
    for (Rigidbody* rb : o->GetComponentsInChildren<Rigidbody>(true)) {
        if (rb == root) continue;
        EXPECT_FALSE(rb->isKinematic()) << rb->sceneObject().name();
        if (rb->sceneObject().layer() == 20) EXPECT_FLOAT_EQ(rb->velocity().magnitude(), 0) << "layer 20 stays";
        else pushed = pushed || Vector3::Dot(rb->velocity(), o->transform().forward()) < 0;
    }
    EXPECT_TRUE(pushed) << "backwards";
    // Only the root capsule goes; the limbs keep their colliders, which the fallen body needs to
    // lie on the floor.
    for (Collider* c : o->GetComponentsInChildren<Collider>(true))
        if (c != o->GetComponent<CapsuleCollider>()) { EXPECT_TRUE(c->enabled()) << c->sceneObject().name(); }
    // The reference turns false when the object is destroyed, which the plain pointer o cannot
    // show.
    Ref<SceneObject> alive = o;
    Frames(static_cast<int>(6.5f * kFramesPerSecond));
    EXPECT_TRUE(alive);
    // Must be read while the figure still exists. At 6.5 s the dissolve is nearly complete, and
    // 0.4 s later the object is gone.
    EXPECT_GT(figure->enemyMaterial->GetFloat("_alpha_cutout"), 0.9f);
    Frames(static_cast<int>(0.4f * kFramesPerSecond));
    EXPECT_FALSE(alive) << "gone at about 6.7 s";
}

TEST_F(Combat, ACutsceneFigureThatNeverDiesStays) {
    SceneObject* o = Instantiate(*Resources::LoadTemplate("Enemies/Goblin_Cutscene"), {5, 0.05f, 0},
                                 Quaternion::identity());
    Ref<SceneObject> alive = o;
    LogCapture log;
    // Both names must find a method on the figure, or the log would carry the line about a missing
    // receiver that is counted below.
    o->SendMessage("Attack");
    o->SendMessage("SetIdleType");
    // Ten seconds are well past the 6.7 s after which a figure that died is gone, so the removal
    // must hang on Die and not on the figure's age.
    Frames(10 * kFramesPerSecond);
    EXPECT_TRUE(alive);
    EXPECT_EQ(log.count("has no receiver"), 0u);
}

}  // namespace
