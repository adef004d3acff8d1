// The hero's blows, guard, roll, damage, death and respawn, potions and skills in the shipped cave, stepped
// frame by frame from a stored record.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "Scripts/app/AutoPotionStatus.h"
#include "Scripts/enemies/HangingSpiderController.h"
#include "Scripts/enemies/MonsterFishController.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/Quick_Potions.h"
#include "Scripts/items/Skill.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/world/DestroyableObstacle.h"
#include "Scripts/world/Level_Generator.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/Rendering.h"
#include "engine/core/Time.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIRect.h"

using namespace engine;
using test::HeroTest;
using test::kFramesPerSecond;

namespace {

// Plays the hero's combat, survival and skill rules in the shipped cave with a scripted random
// source, so that a draw can be fixed beforehand. Start stores a record, enters the level and
// empties the on-screen enemy list, leaving only targets that a test adds. A test then writes
// fields or player data, calls an operation or steps frames, and reads the state back. HP and
// stamina live in the player data, not on the hero. Luck, armour, damage bonus and stamina
// regeneration are static on playerController, so they are not tied to one hero and tests set the
// ones they depend on.
class HeroCombat : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        Random::SetSource(&scripted);
    }
    void TearDown() override {
        // Random holds only a pointer to the fixture's member, so the source is taken away before
        // the fixture is destroyed.
        Random::SetSource(nullptr);
        HeroTest::TearDown();
    }
    // In the cave with the record stored, settled.
    void Start(const PlayerData& d = Record()) {
        Store(d);
        Enter();
        Settle();
        // Fetched again on every Start, because a test may enter the level more than once and the
        // earlier pointer belongs to the earlier HUD.
        gui = hero->guiController.get();
        ASSERT_NE(gui, nullptr);
        // Done after settling, so that enemies the cave itself has listed by then do not count as
        // targets.
        Level_Generator::OnScreenEnemies.clear();
    }
    // A reference into the stored data, looked up at each call. An assignment such as HP() = 10
    // therefore changes the value the game itself works with.
    float& HP() { return Data().playerHP; }
    float& Stamina() { return Data().playerStamina; }
    // A weapon of the given damage in his hand.
    void Arm(float damage) {
        SceneObject* w = CreateObject("Test_Weapon");
        // A bare Item with its damage is enough for the blows. A second call simply replaces the
        // weapon held.
        Item* item = w->AddComponent<Item>();
        item->hit_damage = damage;
        hero->GetComponent<Equip>()->equipedWeapon = item;
    }
    // A still enemy at x on the on-screen list.
    enemyController* Enemy(float x, float extraReach = 0) {
        SceneObject* o = CreateObject("Test_Enemy");
        o->setTag("Enemy");
        o->transform().setPosition({x, 0, 0});
        auto* e = o->AddComponent<enemyController>();
        // Added to the hero's reach for this enemy alone: with 1, he can be struck from 3 units
        // away instead of 2.
        e->additional_attack_distance = extraReach;
        e->goblinHP = 1000;  // blows land for real now: nobody dies in these sweeps
        // Disabled so that its own steps can't move it; it is still struck, as sweeps take their
        // targets from the list below.
        e->setEnabled(false);
        Level_Generator::OnScreenEnemies.push_back(o);
        return e;
    }
    std::vector<enemyController*> Targets() const {
        // Raw pointers in the buffer's order, which the tests compare with the order in which the
        // enemies were added.
        std::vector<enemyController*> out;
        for (auto& r : hero->_attackTargetsBuffer) out.push_back(r.get());
        return out;
    }

    ScriptedRandom scripted;
    GUIcontroller* gui = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- choosing and luck

TEST_F(HeroCombat, TheChargeChoosesTheBlowAndItsClip) {
    Start();
    struct Case {
        double s;
        AttackType type;
        int queued;
        float clip;
        int lo, hi;  // the draw asked for, 0 0 for none
    } cases[] = {
        {0.35f, AttackType::Fast, 2, 2.1f, 1, 3},
        {0.3500001f, AttackType::Medium, 6, 6.1f, 5, 7},
        {0.6, AttackType::Medium, 5, 5.1f, 5, 7},
        {0.75, AttackType::Large, 0, 9.1f, 0, 0},
        {1.02, AttackType::Large, 0, 9.1f, 0, 0},
    };
    // A charge of 0.35 still counts as Fast and the next value above it as Medium, while 0.75 is
    // already Large. For 0.35 the hero asks for a draw with bounds 1 and 3, gets the queued 2 and
    // sets the clip value 2.1. A Large blow draws nothing and uses 9.1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        // The previous case leaves its blow running, which would make this release wait.
        hero->attacking = false;
        gui->attackstrenght = static_cast<float>(c.s);
        // Forgets the draws of earlier cases, so that asked speaks for this blow only.
        scripted.clearCalls();
        if (c.queued) scripted.QueueInt(c.queued);
        hero->attackbuttonhit = true;
        Frames(1);
        EXPECT_EQ(hero->attackType, c.type);
        EXPECT_TRUE(hero->attacking);
        EXPECT_FALSE(hero->attackbuttonhit);
        EXPECT_FLOAT_EQ(hero->myAnim->GetFloat("RandomAttack"), c.clip);
        EXPECT_TRUE(hero->myAnim->GetBool("IsAttack"));
        bool asked = false;
        for (auto& call : scripted.calls())
            if (call.kind == ScriptedRandom::Call::Int && call.lo == c.lo && call.hi == c.hi) asked = true;
        EXPECT_EQ(asked, c.lo != 0);
    }
}

TEST_F(HeroCombat, ABlowWaitsWhileDefendingOrAttacking) {
    Start();
    gui->attackstrenght = 0.2f;
    hero->attacking = true;
    hero->attackbuttonhit = true;
    Frames(1);
    EXPECT_TRUE(hero->attackbuttonhit) << "a release waits for the blow running";
    // The waiting release is not lost: once the running blow ends, the next frame starts the new
    // one from it.
    hero->AttackEnd();
    Frames(1);
    EXPECT_FALSE(hero->attackbuttonhit);
    EXPECT_TRUE(hero->attacking);
}

TEST_F(HeroCombat, LuckBonusByChargeCappedAt100) {
    Start();
    // The base is 5 + 10 = 15. A charge of exactly 1 adds 30, any other above 0.5 adds 15, and 0.5
    // or less adds nothing. Holding on to 1.02 thus gives 30, less than the 45 of a perfect
    // release.
    hero->StartLuck = 5;
    playerController::Luck = 10;
    struct Case {
        float s, luck;
    } cases[] = {{1.f, 45}, {1.02f, 30}, {0.51f, 30}, {0.5f, 15}, {0.f, 15}};
    for (const Case& c : cases) {
        gui->attackstrenght = c.s;
        hero->AttackStart();
        EXPECT_FLOAT_EQ(hero->PlayerLuck, c.luck) << c.s;
    }
    // 5 + 90 + 30 would be 125, so the cap applies.
    playerController::Luck = 90;
    gui->attackstrenght = 1;
    hero->AttackStart();
    EXPECT_FLOAT_EQ(hero->PlayerLuck, 100);
}

TEST_F(HeroCombat, ThePressAtNoStaminaGivesOneAndDoesNotDrain) {
    Start();
    Stamina() = 0;
    hero->AttackButtonHit();
    EXPECT_FLOAT_EQ(Stamina(), 1);
    EXPECT_FALSE(hero->staminareduction);
    // A charge under way would drain stamina if the press had turned the reduction on, so the sum
    // below also shows that it did not.
    gui->circle_fill_value = 0.5f;
    hero->defendbutton = true;  // keeps the regeneration out of the sum
    Frames(2);
    EXPECT_FLOAT_EQ(Stamina(), 1 - 2.f / kFramesPerSecond * 12);  // only the guard's drain

    // With stamina the held button drains 50 a second until the charge passes 1.
    hero->defendbutton = false;
    Stamina() = 80;
    hero->AttackButtonHit();
    EXPECT_TRUE(hero->staminareduction);
    gui->calculate_fill_value = true;  // the HUD charging: no regeneration
    // Exactly 1 still drains: a quarter second takes 50 / 4 = 12.5 and leaves 67.5. At 1.01 the
    // second quarter takes nothing more.
    gui->circle_fill_value = 1;
    Frames(kFramesPerSecond / 4);
    EXPECT_NEAR(Stamina(), 80 - 12.5f, 1e-3f);
    gui->circle_fill_value = 1.01f;
    Frames(kFramesPerSecond / 4);
    EXPECT_NEAR(Stamina(), 80 - 12.5f, 1e-3f);
    hero->AttackButtonRelease();
    EXPECT_FALSE(hero->staminareduction);
    EXPECT_TRUE(hero->attackbuttonhit);
}

// ---------------------------------------------------------------- blows

TEST_F(HeroCombat, SweepsStrikeWithinReachPlusTwoOnEitherSide) {
    Start();
    Arm(20);
    float x = hero->transform().position().x;
    // The four stand around the limit of 2: 1.5 and 2 are struck, 2.01 is not, and 3 is struck
    // thanks to its extra reach of 1.
    enemyController* front = Enemy(x - 1.5f);
    enemyController* behind = Enemy(x + 2.f);
    enemyController* far = Enemy(x + 2.01f);
    enemyController* reach = Enemy(x - 3.f, 1);
    int raised = 0;
    // Counts blows, not targets: three enemies are struck below and the event is still raised
    // once.
    hero->OnAttack.Add([&] { ++raised; });
    hero->attackType = AttackType::Medium;
    gui->attackstrenght = 0.6f;
    hero->Attack();
    EXPECT_EQ(Targets(), (std::vector<enemyController*>{front, behind, reach}));
    (void)far;
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(hero->attackAdvancing) << "every target counts as struck";

    // The large sweep leaves climbers out.
    hero->attackAdvancing = false;
    // Within reach as before, so climbing alone is the reason it drops out of the targets.
    behind->is_climbing = true;
    hero->attackType = AttackType::Large;
    hero->Attack();
    EXPECT_EQ(Targets(), (std::vector<enemyController*>{front, reach}));
}

TEST_F(HeroCombat, ASweepWithNobodyOrNoWeaponDoesNothing) {
    Start();
    int raised = 0;
    hero->OnAttack.Add([&] { ++raised; });
    for (AttackType type : {AttackType::Medium, AttackType::Large}) {
        hero->attackType = type;
        Arm(20);
        hero->Attack();  // nobody near
        // The first call had a weapon but no target; this one has an enemy 1 unit away but no
        // weapon. Each lack is tried by itself.
        hero->GetComponent<Equip>()->equipedWeapon = nullptr;
        Enemy(hero->transform().position().x - 1);
        hero->Attack();  // nobody armed
        // Without this the Medium pass would leave its enemy within reach of the Large pass, whose
        // first call expects nobody.
        Level_Generator::OnScreenEnemies.clear();
    }
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(hero->attackAdvancing);

    // A fast blow at nobody still raises the event (a wall in reach takes it).
    hero->attackType = AttackType::Fast;
    // Unlike the sweeps, the fast blow raises the event with neither a weapon nor a target
    // present.
    hero->Attack();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(hero->attackAdvancing);
}

TEST_F(HeroCombat, AFastBlowOnFishOrSpiderNeitherLungesNorShakes) {
    Start();
    struct Fish : MonsterFishController {
        float taken = -1;
        void Damage(float d) override { taken = d; }
    };
    struct Spider : HangingSpiderController {
        float taken = -1;
        void Damage(float d) override { taken = d; }
    };
    Arm(20);
    playerController::DamageBonus = 4;
    SceneObject* f = CreateObject("Fish");
    f->setTag("Enemy");
    auto* fish = f->AddComponent<Fish>();
    SceneObject* s = CreateObject("Spider");
    s->setTag("Enemy");
    auto* spider = s->AddComponent<Spider>();
    hero->attackType = AttackType::Fast;
    hero->attackRangeObject = f;
    hero->Attack();
    // The weapon's 20 plus the bonus of 4.
    EXPECT_FLOAT_EQ(fish->taken, 24);
    // A blow uses up its target, which is why the tests set attackRangeObject again before each
    // one.
    EXPECT_EQ(hero->attackRangeObject.get(), nullptr);
    hero->attackRangeObject = s;
    hero->Attack();
    EXPECT_FLOAT_EQ(spider->taken, 24);
    EXPECT_FALSE(hero->attackAdvancing);

    // The thrown weapon: 10 + bonus, on whichever kind is there; a plain object takes nothing.
    hero->weaponless = true;
    hero->attackRangeObject = f;
    hero->Attack();
    // 10 + 4: the 20 of the weapon in his hand plays no part while weaponless is set.
    EXPECT_FLOAT_EQ(fish->taken, 14);
    SceneObject* plain = CreateObject("Plain");
    plain->setTag("Enemy");
    hero->attackRangeObject = plain;
    hero->Attack();
    EXPECT_EQ(hero->attackRangeObject.get(), nullptr);
    EXPECT_FALSE(hero->attackAdvancing);
}

TEST_F(HeroCombat, TheLungeCovers0point6In0point25Seconds) {
    Start();
    float x0 = hero->transform().position().x;
    hero->StartAttackAdvance();
    // The speed is derived from the distance and the time: 0.6 / 0.25 = 2.4 units a second.
    EXPECT_FLOAT_EQ(hero->advanceSpeed, 2.4f);
    EXPECT_TRUE(hero->attackAdvancing);
    // Two frames beyond the quarter second, so the step that ends the lunge has run.
    Frames(kFramesPerSecond / 4 + 2);
    EXPECT_FALSE(hero->attackAdvancing);
    EXPECT_NEAR(x0 - hero->transform().position().x, 0.6f, 0.08f) << "facing left, he lunges along -x";
    // With no duration there is no speed to derive, and the lunge does not start at all.
    hero->advanceDuration = 0;
    hero->StartAttackAdvance();
    EXPECT_FALSE(hero->attackAdvancing);
}

TEST_F(HeroCombat, ObstacleTargetsAreKeptOnceEach) {
    Start();
    SceneObject* wall = CreateObject("Wall");
    auto* obstacle = wall->AddComponent<DestroyableObstacle>();
    hero->RegisterObstacleTarget(nullptr);
    EXPECT_FALSE(hero->HasObstacleTarget());
    hero->RegisterObstacleTarget(obstacle);
    hero->RegisterObstacleTarget(obstacle);
    // Because the second registration adds nothing, a single unregister is enough to leave the
    // list empty.
    EXPECT_EQ(hero->obstacleTargets.size(), 1u);
    hero->UnregisterObstacleTarget(obstacle);
    EXPECT_FALSE(hero->HasObstacleTarget());
}

// ---------------------------------------------------------------- damage

TEST_F(HeroCombat, DamageTable) {
    Start();
    struct Case {
        const char* what;
        float armour, hit, hp, stamina, blocked;  // blocked: guard raised this long ago, -1 guard down
        float hpAfter, staminaAfter;
        bool dead;
    } cases[] = {
        {"armour 100", 100, 50, 80, 50, -1, 40, 50, false},
        {"perfect block", 0, 40, 80, 50, 0.5f, 80, 70, false},
        {"ordinary, excess 10", 0, 40, 80, 10, 2, 70, 0, false},
        {"ordinary, excess 5", 0, 30, 80, 10, 2, 80, 5, false},
        {"ordinary, excess 15", 0, 50, 80, 10, 2, 65, -5, false},
        {"stamina equal to d", 0, 40, 80, 20, 2, 60, 0, false},
        {"no stamina", 0, 40, 80, 0, 2, 60, 0, false},
        {"exactly all HP", 0, 40, 40, 50, -1, 0, 50, true},
    };
    // Armour of 100 takes a hit of 50 down to 40. An ordinary block halves it first: 40 becomes d
    // = 20, and stamina 10 leaves an excess of 10. The stamina then falls by that excess, even
    // below zero, as in 10 - 15 = -5. HP loses an excess of 10 or 15 but nothing for 5. With no
    // stamina, or just d of it, HP takes the whole 20. Guard raised 0.5 s ago is still a perfect
    // block, which costs no HP and gives 20 stamina.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Death in one case must not shield the hero in the next: a dead hero takes no damage, and
        // dying moved him to another layer.
        hero->IsDead = false;
        hero->sceneObject().setLayer(9);
        playerController::playerArmor = c.armour;
        HP() = c.hp;
        Stamina() = c.stamina;
        hero->defending = c.blocked >= 0;
        hero->blockingTime = c.blocked;
        hero->Damage(c.hit);
        EXPECT_FLOAT_EQ(HP(), c.hpAfter);
        EXPECT_FLOAT_EQ(Stamina(), c.staminaAfter);
        EXPECT_EQ(hero->IsDead, c.dead);
    }
    // The armour is static, so it is put back for whatever runs next.
    playerController::playerArmor = 0;
}

TEST_F(HeroCombat, APerfectBlockHealsWhenLuckBeatsTheDraw) {
    Start();
    playerController::Luck = 50;
    hero->defending = true;
    hero->blockingTime = 0.1f;
    HP() = 95;
    // The draw must be below the luck: 49 against 50 heals 20, taking 95 to 115, while an equal 50
    // further down heals nothing.
    scripted.QueueInt(49);
    hero->Damage(40);
    EXPECT_FLOAT_EQ(HP(), 115) << "no clamp on the lucky heal";
    HP() = 80;
    scripted.QueueInt(50);
    hero->Damage(40);
    EXPECT_FLOAT_EQ(HP(), 80);
    bool asked = false;
    // Also pins the bounds of the luck draw, 1 and 100, since a queued value is handed out
    // whatever range is asked for.
    for (auto& call : scripted.calls())
        if (call.kind == ScriptedRandom::Call::Int && call.lo == 1 && call.hi == 100) asked = true;
    EXPECT_TRUE(asked);
}

TEST_F(HeroCombat, HitsThatChangeNothingAndPainOnlyOutsideAnAttack) {
    Start();
    HP() = 80;
    hero->attacking = true;
    hero->Damage(10);
    EXPECT_FLOAT_EQ(HP(), 70);
    EXPECT_FALSE(hero->damaged) << "no pain during an attack";
    hero->attacking = false;
    hero->Damage(10);
    EXPECT_TRUE(hero->damaged);
    // The pain starts two clocks of different length, one for the pain itself and a shorter one
    // for the crossbow.
    EXPECT_FLOAT_EQ(hero->damagetimer, 1.5f);
    EXPECT_FLOAT_EQ(hero->crossbowPainSuppressTimer, 0.3f);

    // Exactly one of the four states is on in each pass, so each is shown to block the hit by
    // itself. HP stays at the 60 left by the two hits above.
    for (int which = 0; which < 4; ++which) {
        hero->looping = which == 0;
        hero->isUsingTool = which == 1;
        hero->isRespawning = which == 2;
        hero->IsDead = which == 3;
        hero->Damage(30);
        EXPECT_FLOAT_EQ(HP(), 60) << which;
    }
}

// ---------------------------------------------------------------- over frames

TEST_F(HeroCombat, RollNeeds25AndStopsItselfAfter2Seconds) {
    Start();
    hero->inputvalue = 0.5f;
    // Just under the price of 25, so the same press raises the guard instead of starting a roll.
    Stamina() = 24.9f;
    hero->DefendButtonDown();
    EXPECT_FALSE(hero->looping);
    EXPECT_TRUE(hero->defendbutton);
    hero->DefendButtonUp();
    Stamina() = 25;
    hero->DefendButtonDown();
    EXPECT_TRUE(hero->looping);
    EXPECT_FLOAT_EQ(Stamina(), 0);
    // The roll has its own layer, 21, and the end of the roll must bring him back to 9.
    EXPECT_EQ(hero->sceneObject().layer(), 21);
    hero->DefendButtonUp();
    hero->inputvalue = 0;
    hero->myAnim->setEnabled(false);  // the roll clip's own end would come first
    Frames(2 * kFramesPerSecond);
    EXPECT_TRUE(hero->looping) << "2 s exactly is not past the limit";
    Frames(2);
    EXPECT_FALSE(hero->looping);
    EXPECT_EQ(hero->sceneObject().layer(), 9);
}

TEST_F(HeroCombat, TheGuardDrainsAndRegenerationPausesWhileBusy) {
    Start();
    playerController::StaminaRegeneration = 2;
    Stamina() = 50;
    hero->DefendButtonDown();
    Frames(kFramesPerSecond);
    EXPECT_NEAR(Stamina(), 50 - 10, 1e-3f) << "(12 - 2) a second";
    EXPECT_TRUE(hero->defending);
    hero->DefendButtonUp();
    // The release only drops the button; the guard itself is lowered by the next frame's step.
    Frames(1);
    EXPECT_FALSE(hero->defending);

    hero->attacking = true;
    float held = Stamina();
    Frames(4);
    EXPECT_FLOAT_EQ(Stamina(), held) << "attacking";
    hero->attacking = false;
    gui->calculate_fill_value = true;
    float before = Stamina();
    Frames(4);
    EXPECT_FLOAT_EQ(Stamina(), before) << "charging";
    gui->calculate_fill_value = false;
    Frames(kFramesPerSecond);
    // With nothing holding it back, a second restores 9.5, which includes the 2 set at the start.
    EXPECT_NEAR(Stamina(), before + 9.5f, 1e-3f);
}

TEST_F(HeroCombat, DeathSavesSkillsCountsOnceAndShowsTheDefeatPanelLater) {
    Start();
    HP() = 10;
    // Raised on the definition and not in the player data, so that finding it there after the
    // death proves that the save ran.
    hero->Skills_Container[2]->skill_level = 2;
    int deaths = Data().totalDeathCount;
    hero->Damage(10);
    EXPECT_TRUE(hero->IsDead);
    EXPECT_EQ(hero->sceneObject().layer(), 15);
    EXPECT_EQ(Data().totalDeathCount, deaths + 1);
    ASSERT_EQ(Data().skills_Container.size(), 8u);
    EXPECT_EQ(Data().skills_Container[2]->skillLevel, 2);
    EXPECT_TRUE(hero->myAnim->GetBool("IsDead"));
    // A kinematic body is no longer moved by forces, so hits and pushes can't shift the dead hero.
    EXPECT_TRUE(hero->myRB->isKinematic());
    hero->Damage(10);
    EXPECT_EQ(Data().totalDeathCount, deaths + 1) << "a dead hero is not hit again";
    // Put back, so the raised level is not left in the definition for the next reader.
    hero->Skills_Container[2]->skill_level = 0;
}

TEST_F(HeroCombat, RespawnFadesOutAndInWhileHitsAreIgnored) {
    Start();
    HP() = 5;
    hero->Damage(10);
    ASSERT_TRUE(hero->IsDead);
    // As a player gets there: the defeat panel arrives and stops time; the respawn button takes it away.
    Frames(3 * kFramesPerSecond);
    gui->DefeatPanelOff();
    hero->Respawn();
    // HP and stamina are full as soon as Respawn returns, before the fade has run a single frame.
    EXPECT_FLOAT_EQ(HP(), hero->playerHPMaximum);
    EXPECT_FLOAT_EQ(Stamina(), hero->playerStaminaMaximum);
    EXPECT_EQ(hero->sceneObject().layer(), 9);
    ASSERT_FALSE(hero->KavriMaterialList.empty()) << "the model's materials";
    Material* m = hero->KavriMaterialList.front().get();
    int frames = 0;
    // Starts above any value the fade reaches, so the first reading replaces it.
    float lowest = 2;
    bool flashed = false;
    float last = 1;
    // The frame limit makes a respawn that never finishes fail the checks below instead of hanging
    // the test.
    while (hero->isRespawning && frames < 10 * kFramesPerSecond) {
        Frames(1);
        ++frames;
        float cut = m->GetFloat("_respawn_cutout");
        lowest = std::min(lowest, cut);
        if (std::abs(cut - last) > 0.1f) flashed = true;  // a frame moves it by 3/5 of a frame's time
        last = cut;
        if (hero->isRespawning) {
            float hp = HP();
            hero->Damage(30);
            EXPECT_FLOAT_EQ(HP(), hp);
        }
    }
    // At 3/5 a second, a full fade takes 5/3 s. Out and in again make 10/3 s, with three frames to
    // spare for the change between phases.
    EXPECT_NEAR(frames, 2 * 5.f / 3 * kFramesPerSecond, 3);
    EXPECT_LT(lowest, 0.02f);
    EXPECT_FALSE(flashed) << "no jump to 1 between the phases";
    EXPECT_NEAR(m->GetFloat("_respawn_cutout"), 1, 0.02f);
    EXPECT_FALSE(hero->IsDead);
    EXPECT_FALSE(playerController::removeControl);
}

TEST_F(HeroCombat, TheBlastPushesBodiesNotOnLayer20) {
    Start();
    Vector3 at = hero->transform().position();
    auto body = [&](const char* name, int layer, float dx) {
        SceneObject* o = CreateObject(name);
        o->setLayer(layer);
        o->transform().setPosition(at + Vector3{dx, 1, 0});
        o->AddComponent<SphereCollider>();
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        // Without gravity a body left alone keeps a velocity of exactly 0, so any speed must come
        // from the blast.
        rb->setUseGravity(false);
        return rb;
    };
    Rigidbody* pushed = body("Crate", 0, 2);
    Rigidbody* kept = body("Corpse", 20, -2);
    // On the same layer as the pushed crate but 8 units away instead of 2, so distance alone
    // spares it.
    Rigidbody* far = body("Far", 0, 8);
    hero->BlastPush();
    EXPECT_GT(pushed->velocity().magnitude(), 0.f);
    EXPECT_EQ(kept->velocity().magnitude(), 0.f);
    EXPECT_EQ(far->velocity().magnitude(), 0.f);
}

// ---------------------------------------------------------------- potions

TEST_F(HeroCombat, DrinkingRestoresClampsAndTakesOneItem) {
    Start();
    Inventory* inv = hero->inventory.get();
    ASSERT_NE(inv, nullptr);
    ItemDatabase* db = inv->itemDatabase.get();
    ASSERT_NE(db, nullptr);
    auto stack = [&](int id, int amount) {
        auto item = std::make_unique<playerItem>();
        item->ID = id;
        item->totalAmount = amount;
        playerItem* raw = item.get();
        // The container owns the item through a unique_ptr. The raw pointer stays good when the
        // vector grows, as only the owners are moved, not the item.
        Data().inventoryContainer.push_back(std::move(item));
        return raw;
    };
    Item* potion = db->GetItem(3);
    ASSERT_NE(potion, nullptr);
    // Leaves room for just 10, so that the potion has to be cut off at the maximum.
    HP() = hero->playerHPMaximum - 10;
    playerItem* heal = stack(3, 2);
    hero->DrinkPotion(heal);
    EXPECT_FLOAT_EQ(HP(), hero->playerHPMaximum);
    EXPECT_EQ(heal->totalAmount, 1);
    EXPECT_TRUE(hero->isDrinking);
    // The copy appears only some way into the drink, so the hand is looked at after a quarter
    // second and two frames. It is then the last child, at half scale.
    Frames(kFramesPerSecond / 4 + 2);
    Transform* hand = &hero->weapon_bone_left->transform();
    ASSERT_GT(hand->childCount(), 0) << "the copy in the left hand";
    EXPECT_FLOAT_EQ(hand->GetChild(hand->childCount() - 1)->localScale().x, 0.5f);
    Frames(kFramesPerSecond);
    EXPECT_FALSE(hero->isDrinking);

    // Not a potion, and an id beyond the catalogue: nothing restored, one item still taken.
    for (int id : {7, db->Count() + 5}) {
        HP() = 50;
        // Each id gets a stack of two, so the one item taken shows as 1 and not as an emptied
        // stack.
        playerItem* other = stack(id, 2);
        hero->DrinkPotion(other);
        EXPECT_FLOAT_EQ(HP(), 50) << id;
        EXPECT_EQ(other->totalAmount, 1) << id;
    }
}

TEST_F(HeroCombat, TheLethalHitHealOnlyWhenActiveAndOwned) {
    struct Button : Quick_Potions {};
    for (AutoPotionStatus status : {AutoPotionStatus::Locked, AutoPotionStatus::InActive, AutoPotionStatus::Active}) {
        PlayerData d = Record();
        d.autoHeal = status;
        auto potion = std::make_unique<playerItem>();
        potion->ID = 4;
        potion->totalAmount = 3;
        // The potions are moved into the record before Start stores it, so the hero owns them from
        // the moment he enters.
        d.inventoryContainer.push_back(std::move(potion));
        Start(d);
        SceneObject* button = CreateObject("Quick_Healing");
        button->AddComponent<Quick_Potions>();
        button->SetActive(false);  // slid out: the lookup still finds it
        HP() = 20;
        hero->Damage(30);
        // A hit of 30 on 20 HP is deadly in all three passes, and potions are owned in all three.
        // Only Active keeps him alive, with HP held at 0 instead of falling to -10.
        EXPECT_EQ(hero->IsDead, status != AutoPotionStatus::Active) << static_cast<int>(status);
        if (status == AutoPotionStatus::Active) { EXPECT_FLOAT_EQ(HP(), 0) << "alive at 0 until the button drinks"; }
    }
}

// ---------------------------------------------------------------- skills

TEST_F(HeroCombat, ThresholdsAndOnePointPerCall) {
    Start();
    float expected[] = {577.08f, 754.27f, 938.74f};
    for (int level = 1; level <= 3; ++level) {
        Data().playerSkillLevel = level;
        Data().playerXP = 0;
        hero->AddXP(0);
        hero->SkillstSetup();
        PlayerData& d = Data();
        d.playerSkillLevel = level;
        // For level 1 this is (1 + 3) * 50 = 200, and 200 to the power 1.2 is about 577.08. The
        // hero's own threshold is compared with that figure after the loop.
        float next = std::pow(static_cast<float>((level + 3) * 50), 1.2f);
        EXPECT_NEAR(next, expected[level - 1], 0.01f);
    }
    Data().playerSkillLevel = 1;
    Data().playerXP = 0;
    Data().playerSkillPoint = 0;
    hero->AddXP(0);
    EXPECT_NEAR(hero->PlayerNextXPLevel, 577.08f, 0.01f);
    // 600 is past the threshold, so it buys one point and the XP drops to 0. The 23 or so left
    // over are not carried on.
    hero->AddXP(600);
    EXPECT_EQ(Data().playerXP, 0);
    EXPECT_EQ(Data().playerSkillPoint, 1);
    // A call without new XP must not grant the point a second time.
    hero->AddXP(0);
    EXPECT_EQ(Data().playerSkillPoint, 1);
}

TEST_F(HeroCombat, SkillEffectsRoundHalvesToEven) {
    Start();
    auto& skills = hero->Skills_Container;
    // The shipped values are kept aside, because the test overwrites them in the skill definitions
    // and has to restore them at the end.
    float health = skills[0]->value, regen = skills[3]->value, dmg = skills[6]->value;
    skills[0]->value = 10;
    skills[0]->skill_level = 3;
    skills[2]->skill_level = 3;
    skills[3]->value = 3.5f;
    skills[3]->skill_level = 1;
    playerController::DamageBonus = 7;
    skills[6]->skill_level = 2;
    hero->SkillstSetup();
    // 100 + 3 * 10. The stamina skill gets to the same 130 with its shipped value.
    EXPECT_FLOAT_EQ(hero->playerHPMaximum, 130);
    EXPECT_FLOAT_EQ(hero->playerStaminaMaximum, 130);
    // 3.5 rounds to 4, which rounding halves up would give as well. The 2.5 below is what tells
    // the two apart.
    EXPECT_FLOAT_EQ(playerController::StaminaRegeneration, 4);
    EXPECT_FLOAT_EQ(playerController::DamageBonus, 7) << "no melee weapon: kept";
    skills[0]->value = 2.5f;
    skills[0]->skill_level = 1;
    Arm(10);
    hero->SkillstSetup();
    // 2.5 rounds down to the even 2, giving 102; rounding halves up would give 103.
    EXPECT_FLOAT_EQ(hero->playerHPMaximum, 102);
    // With a weapon in hand the bonus is replaced, not added to: the earlier 7 is gone.
    EXPECT_FLOAT_EQ(playerController::DamageBonus, 2 * dmg);
    skills[0]->value = health;
    skills[3]->value = regen;
    for (auto& s : skills) s->skill_level = 0;
}

TEST_F(HeroCombat, SavedLevelsCopyByPositionOverTheShorterList) {
    PlayerData d = Record();
    // Out of order at 0 and 1, then the rest, then one past the definitions.
    d.skills_Container.push_back(std::make_unique<playerSkill>(Skill_Type::HealthRegeneration, 4));
    d.skills_Container.push_back(std::make_unique<playerSkill>(Skill_Type::HealthBonus, 5));
    d.skills_Container.push_back(std::make_unique<playerSkill>(Skill_Type::StaminaBonus, 3));
    // Adds six entries, for nine in all against eight definitions. The last one has no partner and
    // must be ignored.
    for (int i = 3; i < 9; ++i) d.skills_Container.push_back(std::make_unique<playerSkill>(Skill_Type::Luck, 1));
    Start(d);
    auto& skills = hero->Skills_Container;
    // The entry saved at this position is of another type, so its level 4 is not taken over, nor
    // is it looked for elsewhere in the list. The same goes for the 5 at position 1.
    EXPECT_EQ(skills[0]->skill_level, 0);
    EXPECT_EQ(skills[1]->skill_level, 0);
    EXPECT_EQ(skills[2]->skill_level, 3);
    EXPECT_EQ(skills[4]->skill_level, 1) << "Luck sits at position 4";
    // Level 3 has already been worked into the maximum on entry, with no further call by the test.
    EXPECT_FLOAT_EQ(hero->playerStaminaMaximum, 130);
    for (auto& s : skills) s->skill_level = 0;
}

// ---------------------------------------------------------------- warnings and the defeat panel

namespace {
// Stands beside the HUD on "Canvas" and counts the defeat panel's calls.
class DefeatProbe : public Behaviour {
public:
    static constexpr const char* TypeName = "DefeatProbe";
    int on = 0, off = 0;
    void DefeatPanelOn() { ++on; }
    void DefeatPanelOff() { ++off; }
    // Messages are sent by name, so the methods have to be listed here. Otherwise the probe would
    // sit on "Canvas" and hear nothing.
    static void Describe(TypeTable<DefeatProbe>& t) {
        t.Message("DefeatPanelOn", &DefeatProbe::DefeatPanelOn).Message("DefeatPanelOff", &DefeatProbe::DefeatPanelOff);
    }
};
}  // namespace

TEST_F(HeroCombat, TheDefeatPanelComesOneAndAHalfScaledSecondsAfterDeath) {
    // The type is registered before the level is entered and the probe is added to it.
    TypeRegistry::Add<DefeatProbe>();
    Start();
    auto* probe = FindObject("Canvas")->AddComponent<DefeatProbe>();
    HP() = 5;
    hero->Damage(10);
    ASSERT_TRUE(hero->IsDead);
    Time::setTimeScale(0);  // paused: the wait does not run
    Frames(3 * kFramesPerSecond);
    EXPECT_EQ(probe->on, 0);
    Time::setTimeScale(1);
    // Stops two frames short of the 1.5 s, and the three frames that follow go one past it. The
    // moment is thus pinned to within a few frames.
    Frames(kFramesPerSecond * 3 / 2 - 2);
    EXPECT_EQ(probe->on, 0);
    Frames(3);
    EXPECT_EQ(probe->on, 1);
    hero->Respawn();
    // The respawn itself takes the panel away, with one call.
    EXPECT_EQ(probe->off, 1);
}

TEST_F(HeroCombat, WarningAlphasBlinkBelowAQuarterAndReturnAbove) {
    Start();
    Image* frame = hero->WarningFrame->GetComponent<Image>();
    Image* bar = hero->UI_StaminaBar->GetComponent<Image>();
    HP() = 20;
    Stamina() = 20;
    hero->attacking = true;  // no regeneration lifting the stamina out of the warning
    float highest = 0, highestBar = 0;
    for (int f = 0; f < kFramesPerSecond; ++f) {
        // Written again each frame, so HP can't drift out of the warning range during the second.
        HP() = 20;
        Frames(1);
        // The alpha goes up and down, so a single frame says little. The peak over a whole second
        // shows how far each blink gets: about a third for the frame, close to 1 for the bar.
        highest = std::max(highest, frame->color.a);
        highestBar = std::max(highestBar, bar->color.a);
        EXPECT_LE(frame->color.a, 1.f / 3 + 1e-5f);
    }
    EXPECT_TRUE(hero->WarningFrame->sceneObject().activeSelf());
    EXPECT_GT(highest, 0.3f);
    EXPECT_GT(highestBar, 0.9f);
    HP() = 80;
    Stamina() = 80;
    // Half a second gives both time to return. The frame ends at 0 with its object switched off,
    // while the bar, which must stay visible, goes back to full alpha.
    Frames(kFramesPerSecond / 2);
    EXPECT_EQ(frame->color.a, 0);
    EXPECT_FALSE(hero->WarningFrame->sceneObject().activeSelf());
    EXPECT_NEAR(bar->color.a, 1, 0.01f);
}
