// The generic enemy on a small stage with the shipped templates: the set-up and its masks, sight, the
// registries and the boss framing, climbing in and landing, the physics step, the bars, the layer blend,
// and the names content and clips reach.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EnemyTestSupport.h"
#include "Scripts/enemies/EndOfLandBehaviour.h"
#include "Scripts/enemies/enemyAudio.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/player/sentry_controller.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIRect.h"

using namespace engine;
using test::EnemyStage;

namespace {

// Cases share the stage EnemyStage builds: the hero, the generator, the slot holder and the
// cameras. A case places the hero, spawns or lands an enemy, steps whole frames with Frames or
// calls a method directly, then reads the enemy's public fields. The hero is usually parked at x
// 40 first, so that nothing is seen or heard before the case wants it.
class Enemy : public EnemyStage {
protected:
    // A fresh stage for the next case of a table.
    void Restart() {
        // The test framework has already run SetUp once and will run TearDown once more at the
        // end, so this order keeps the calls paired. Pointers taken before a restart belong to the
        // old stage, which is why the table loops place the hero and land the enemy again
        // afterwards.
        TearDown();
        SetUp();
    }
};

// Sets one bit per layer, so {1, 13} gives 2 + 8192 = 8194, and a repeated layer changes nothing.
// Layers must lie in 0 to 31. The shift is done on an unsigned value so that layer 31 does not run
// into the sign bit.
int Mask(std::initializer_list<int> layers) {
    unsigned m = 0;
    for (int l : layers) m |= 1u << l;
    return static_cast<int>(m);
}

// ---------------------------------------------------------------- set-up

TEST_F(Enemy, SetUpFromTheTemplate) {
    enemyController* e = Spawn("Enemies/Goblin_Club", {-20, 0.05f, 0}, 270);
    Frames(1);
    EXPECT_EQ(e->sceneObject().layer(), enemyController::kSpawnedLayer) << "before it lands";
    EXPECT_FLOAT_EQ(e->goblinStartHP, 30);
    EXPECT_FLOAT_EQ(e->goblinStamina, 100);
    EXPECT_FLOAT_EQ(e->goblinStartStamina, 100);
    EXPECT_FLOAT_EQ(e->HPBarScale, 100);
    EXPECT_FLOAT_EQ(e->StaminaBarScale, 100);
    EXPECT_FALSE(e->Bars->enabled());
    RectTransform* mark = e->StaminaBar->transform().GetChild(0)->sceneObject().GetComponent<RectTransform>();
    // The mark is the bar's first child. An attack costs 20 of 100 stamina on a bar 100 wide, so
    // it sits 20 to the left of its anchor.
    EXPECT_FLOAT_EQ(mark->anchoredPosition().x, -100.f * 20 / 100) << "the stamina of one attack";
    EXPECT_EQ(e->Player.get(), heroObject);
    EXPECT_EQ(e->playerController.get(), hero);
    EXPECT_EQ(e->LevelGenerator.get(), generator);
    EXPECT_EQ(e->Enemy_Positions.get(), slots);
    EXPECT_EQ(e->_camera.get(), camera);
    ASSERT_NE(e->Left_Toe.get(), nullptr);
    EXPECT_EQ(e->Left_Toe->name(), "Bip001 L Toe0");
    EXPECT_EQ(e->Right_Toe->name(), "Bip001 R Toe0");
    EXPECT_EQ(e->Bip01->name(), "Bip001");
    EXPECT_NE(e->skinnedMeshRenderer.get(), nullptr);
    EXPECT_NE(e->hit_sound.get(), nullptr);
    EXPECT_NE(e->floatingPoint.get(), nullptr);
    EXPECT_NE(e->_deathEffect.get(), nullptr);
    ASSERT_NE(e->key_chest.get(), nullptr);
    // The addresses are compared, so the field must refer to the shared template itself and not to
    // an instance of it.
    EXPECT_EQ(&e->key_chest->sceneObject(), Resources::LoadTemplate("Keys/Key_Chest"));
    ASSERT_NE(e->itemDatabase.get(), nullptr);
    EXPECT_FALSE(e->itemDatabase->DatabaseContainer.empty());
    // Its own copy of the dissolving material, so one enemy's dissolve leaves the others whole.
    ASSERT_EQ(e->enemyMaterial.size(), 1u);
    EXPECT_EQ(e->enemyMaterial[0]->name(), "Enemy_Dissolve (Instance)");
    EXPECT_EQ(e->direction, -1) << "left of the hero";
    // The counter may already have run down by one frame of 1/64 s, so the lower bound is loosened
    // by exactly that much.
    EXPECT_GE(e->attackCounter, e->attackTimeMin - 1.f / 64);
    EXPECT_TRUE(e->calculateNextAttack);
    // Asleep ragdoll: bones kinematic with their colliders off; the root body and collider carry it.
    EXPECT_FALSE(e->goblinRB->isKinematic());
    EXPECT_TRUE(e->goblinCollider->enabled());
    for (Rigidbody* rb : e->GetComponentsInChildren<Rigidbody>(true)) {
        // The search also returns the components on the enemy's own object, and those follow the
        // opposite rule from the bones, so they are skipped here and in the collider loop.
        if (rb == e->goblinRB.get()) continue;
        EXPECT_TRUE(rb->isKinematic()) << rb->sceneObject().name();
    }
    for (Collider* c : e->GetComponentsInChildren<Collider>(true)) {
        if (c == e->goblinCollider.get()) continue;
        // Equality checks both directions: a collider tagged "False" must stay on, and a collider
        // without that tag must be off.
        EXPECT_EQ(c->enabled(), c->sceneObject().CompareTag("False")) << c->sceneObject().name();
    }
}

// The final mask is the inverse of the built-in layers joined with whatever the field held before
// set-up. A layer given in the field is therefore one more layer to leave out: 1 << 5 ends up as a
// cleared bit 5.
TEST_F(Enemy, LayerMasksAreMadeOnceFromTheFieldsValue) {
    const int sight = Mask({1, 13, 14, 15, 16, 17, 18, 20, 24});
    const int back = Mask({10, 12, 14, 15, 17, 18, 20});
    const int climb = Mask({2});
    enemyController* plain = Spawn("Enemies/Goblin_Club", {-20, 0.05f, 0});
    enemyController* given = Spawn("Enemies/Goblin_Club", {-25, 0.05f, 0}, 90, [](enemyController& e) {
        e.ignoreLayer = 1 << 5;
        e.ignoreLayerbackwalk = 1 << 6;
        e.ignoreLayerclimb = 1 << 7;
    });
    // A full second of frames shows that the masks are not made again. Applying the same formula
    // to its own result would give ~(sight | ~sight), which is 0, and the rays would then hit
    // nothing.
    Frames(kFramesPerSecond);
    EXPECT_EQ(plain->ignoreLayer, ~sight);
    EXPECT_EQ(plain->ignoreLayerbackwalk, ~back);
    EXPECT_EQ(plain->ignoreLayerclimb, ~climb);
    // Unlike the three masks above, this one is not inverted: it names the single layer it looks
    // for.
    EXPECT_EQ(plain->sightBlockerMask, 1 << 26);
    EXPECT_EQ(given->ignoreLayer, ~(sight | (1 << 5)));
    EXPECT_EQ(given->ignoreLayerbackwalk, ~(back | (1 << 6)));
    EXPECT_EQ(given->ignoreLayerclimb, ~(climb | (1 << 7)));
}

TEST_F(Enemy, ChildLookupFindsInactiveDescendantsAndNotTheRoot) {
    SceneObject* root = CreateObject("Root");
    SceneObject* a = CreateObject("A");
    SceneObject* deep = CreateObject("Deep");
    a->transform().SetParent(&root->transform());
    deep->transform().SetParent(&a->transform());
    // Switching off the middle object makes "Deep" inactive in the hierarchy too, so the lookup
    // has to pass through an inactive parent to find it.
    a->SetActive(false);
    EXPECT_EQ(enemyController::getChildSceneObject(&root->transform(), "Deep"), &deep->transform());
    EXPECT_EQ(enemyController::getChildSceneObject(&root->transform(), "Root"), nullptr);
    EXPECT_EQ(enemyController::getChildSceneObject(&root->transform(), "None"), nullptr);
    // A null parent is a valid argument and gives null, the same answer as a name that does not
    // exist.
    EXPECT_EQ(enemyController::getChildSceneObject(nullptr, "Deep"), nullptr);
}

// ---------------------------------------------------------------- sight

TEST_F(Enemy, SightTable) {
    struct Case {
        const char* what;
        const char* tmpl;
        float heroX;      // the enemy stands at 0 facing +x
        bool blocker;     // a layer-26 trigger between them
        bool wall;        // a plain box between them, within reach
        bool deadSentry;
        bool hitable, onplayer, front, inRange;
    };
    // Distances are measured to the hero's capsule, 0.3 before his centre: at 1.5 the ray is 1.2
    // long and within reach, at 3 it is 2.7 long and only sees him. A hit on something else makes
    // that object the target and ends player_in_range, but leaves onplayer and playerFront as they
    // were.
    const Case cases[] = {
        {"hero in melee reach", "Enemies/Goblin_Club", 1.5f, false, false, false, true, true, true, true},
        {"blocker hides the hero in reach", "Enemies/Goblin_Club", 1.5f, true, false, false, false, false, false, false},
        {"beyond melee reach, in sight", "Enemies/Goblin_Club", 3, false, false, false, false, true, true, true},
        {"the archer reaches as far as it sees", "Enemies/Goblin_Archer", 6, false, false, false, true, true, true, true},
        {"a hit not tagged Player", "Enemies/Goblin_Club", 6, false, true, false, true, true, true, false},
        {"beyond sight: nothing changes", "Enemies/Goblin_Club", 12, false, false, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        HeroAt(40);  // out of sight and hearing while it lands
        enemyController* e = Landed(c.tmpl, 0, 90, [](enemyController& en) { en.isStanding = true; });
        // What it knew before this look; a miss keeps it.
        e->hitableObject = e->Opponent = heroObject;
        // Everything starts as true, so an expected false must have been written by the look
        // itself. The row with the hero at 12 relies on this: it passes because a ray that meets
        // nothing writes nothing.
        e->onplayer = e->playerFront = e->player_in_range = true;
        // The blocker's near face is at 0.75, in front of the hero's capsule at 1.2. It is a
        // trigger, so the sight check has to take triggers on this layer into account.
        if (c.blocker) Box("Blocker", {0.8f, 1, 0}, {0.1f, 2, 2}, enemyController::kSightBlockerLayer)->GetComponent<BoxCollider>()->setIsTrigger(true);
        // The wall's near face is at 1.1, well inside melee reach, so it becomes the target in
        // place of the hero standing at 6.
        SceneObject* wall = c.wall ? Box("Wall", {1.2f, 1, 0}, {0.2f, 2, 2}, 0) : nullptr;
        HeroAt(c.heroX);
        Frames(2);
        EXPECT_EQ(e->hitableObject.get(), c.hitable ? (wall ? wall : heroObject) : nullptr);
        EXPECT_EQ(e->Opponent.get(), e->hitableObject.get());
        EXPECT_EQ(e->onplayer, c.onplayer);
        EXPECT_EQ(e->playerFront, c.front);
        EXPECT_EQ(e->player_in_range, c.inRange);
    }
}

// With an extra distance of 1 the reach is 1 + 1.75 = 2.75. The two hero positions bracket it by
// 0.05 on either side, so a change to the constant or to the height of the ray's start shows up
// here.
TEST_F(Enemy, ReachIsTheExtraDistancePlusOneAndThreeQuarters) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", 0, 90, [](enemyController& en) {
        en.isStanding = true;
        en.additional_attack_distance = 1;
    });
    // The sight ray starts 0.7 up and meets the hero's capsule 0.3 before his centre.
    HeroAt(0.3f + 2.7f);
    Frames(2);
    EXPECT_EQ(e->hitableObject.get(), heroObject) << "2.7 < 2.75";
    // The same enemy goes from having a target to having none, which shows that the target is
    // cleared when he steps out of reach, while onplayer stays true because sight extends further.
    HeroAt(0.3f + 2.8f);
    Frames(2);
    EXPECT_EQ(e->hitableObject.get(), nullptr) << "2.8 is beyond";
    EXPECT_TRUE(e->onplayer);
}

TEST_F(Enemy, ADeadSentryStopsTheCountdownAndTheRays) {
    SceneObject* sentryObject = CreateObject("Dwarf_Sentry");
    sentry_controller* sentry = sentryObject->AddComponent<sentry_controller>();
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", 0, 90, [](enemyController& en) { en.isStanding = true; });
    // The rest of the case depends on this link: the enemy looks at the sentry's IsDead through
    // its own reference, picked up from the object created above.
    ASSERT_EQ(e->sentryController.get(), sentry);
    HeroAt(1.5f);
    Frames(2);
    ASSERT_EQ(e->hitableObject.get(), heroObject);
    float counter = e->attackCounter;
    Frames(2);
    EXPECT_LT(e->attackCounter, counter) << "a living sentry: the countdown runs";

    sentry->IsDead = true;
    counter = e->attackCounter;
    HeroAt(6);  // out of reach: a look would clear the target
    // Both the countdown and the target must stay exactly as they were. The countdown was shown to
    // run just before, so the sentry's flag is what stops it.
    Frames(4);
    EXPECT_EQ(e->attackCounter, counter);
    EXPECT_EQ(e->hitableObject.get(), heroObject) << "no rays this frame";
}

// Hearing is judged along x, where the hero is 5 away, while sight uses the full distance, sqrt(25
// + 64) = 9.4. That places him where hearing alone can find him. A yaw of 265 is five degrees off
// facing -x, so he is behind the enemy.
TEST_F(Enemy, HearingTheHeroBehindTurnsItAndEngagesIt) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", 0, 265, [](enemyController& en) { en.isStanding = true; });
    ASSERT_FALSE(e->onplayer);
    float dir = e->direction;
    heroObject->transform().setPosition({5, 0, 8});  // behind it: within hearing along x, beyond sight (9.4 away)
    // The sneaking look comes first from the same spot, so the flag is the one difference between
    // being missed and being heard.
    hero->isSneaking = true;
    Frames(2);
    EXPECT_FALSE(e->onplayer) << "a sneaking hero is not heard";
    hero->isSneaking = false;
    Frames(1);
    EXPECT_TRUE(e->onplayer);
    EXPECT_NE(e->direction, dir) << "it flipped";
    // The flip of direction shows after one frame, but the body turns gradually in the physics
    // step, so facingRight is checked a second later.
    Frames(kFramesPerSecond);
    EXPECT_TRUE(e->facingRight) << "the physics step turned it toward him";
}

// The enemy's forward and the way to the hero are almost exactly opposite. Their cross product is
// near zero, and what remains comes from the small height difference and points along z. A turn
// about that axis would tip the enemy over head first instead of turning it about its upright
// axis.
TEST_F(Enemy, FacingStraightAwayItStillTurnsToHim) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", 0, 270, [](enemyController& en) { en.isStanding = true; });
    heroObject->transform().setPosition({5, 0.01f, 0});  // on its line, a hair higher: no plane of its own
    // Engaged by hand, so the turn does not depend on the hero being seen or heard first.
    e->onplayer = true;
    for (int i = 0; i < 3; ++i) {
        Vector3 before = e->transform().forward();
        Frames(2);
        Vector3 after = e->transform().forward();
        EXPECT_NEAR(after.y, 0, 1e-5f) << "it stays upright";
        // The dot product with +x climbs from -1 towards 1. It must grow in each round, so an
        // enemy that is stuck facing away fails at once and not only at the end.
        EXPECT_GT(Vector3::Dot(after, Vector3::right()), Vector3::Dot(before, Vector3::right())) << i;
    }
    Frames(kFramesPerSecond);
    EXPECT_NEAR(Vector3::Dot(e->transform().forward(), Vector3::right()), 1, 1e-4f);
    EXPECT_TRUE(e->facingRight);
}

// ---------------------------------------------------------------- registries

TEST_F(Enemy, RegistryTable) {
    struct Case {
        const char* what;
        bool visible, dead, climbing, archer, onplayer, boss;
        bool onScreen, close, bossFraming;
    };
    const Case cases[] = {
        {"visible and engaged", true, false, false, false, true, false, true, true, false},
        {"visible, not engaged", true, false, false, false, false, false, true, false, false},
        {"not visible", false, false, false, false, true, false, false, false, false},
        {"dead", true, true, false, false, true, false, false, false, false},
        {"climbing in", true, false, true, false, true, false, true, false, false},
        {"archer", true, false, false, true, true, false, true, false, false},
        {"engaged boss", true, false, false, false, true, true, true, true, true},
        {"boss not engaged", true, false, false, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        HeroAt(40);
        enemyController* e = Landed("Enemies/Goblin_Club", -20, 270, [](enemyController& en) { en.isStanding = true; });
        e->isDead = c.dead;
        e->is_climbing = c.climbing;
        e->climb_speed = 0;  // climbs nowhere while we look
        e->isArcher = c.archer;
        e->onplayer = c.onplayer;
        e->isBoss = c.boss;
        See(*e, c.visible);
        Frames(2);
        EXPECT_EQ(InOnScreen(*e), c.onScreen);
        EXPECT_EQ(e->isOnscreen, c.onScreen);
        EXPECT_EQ(InCloseCombat(*e), c.close);
        // isVisible follows membership of the close combat list, not what the camera sees: the
        // visible but unengaged row expects it to be false.
        EXPECT_EQ(e->isVisible, c.close);
        EXPECT_EQ(follower->boss, c.bossFraming);
        // For the living enemies that are not climbing, losing visibility must empty both lists
        // and release the camera framing, whatever the first half of the row had set.
        if (!c.dead && !c.climbing) {
            See(*e, false);
            Frames(2);
            EXPECT_FALSE(InOnScreen(*e));
            EXPECT_FALSE(InCloseCombat(*e));
            EXPECT_FALSE(follower->boss) << "leaving turns the boss framing off";
        }
    }
}

// References to a destroyed object stay in the list as dead entries until something is added. The
// same object is listed twice to show that the purge removes all dead entries and not just the
// first one found.
TEST_F(Enemy, DestroyedEntriesArePurgedAtTheNextInsertion) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -20, 270);
    SceneObject* gone = CreateObject("Gone");
    Level_Generator::OnScreenEnemies.push_back(gone);
    Level_Generator::OnScreenEnemies.push_back(gone);
    Destroy(gone);
    Frames(1);
    // Code that walks the list between insertions therefore has to cope with dead entries. The
    // count also shows that the enemy has not added itself yet.
    ASSERT_EQ(Level_Generator::OnScreenEnemies.size(), 2u) << "nothing purges before an insertion";
    See(*e, true);
    Frames(2);
    ASSERT_EQ(Level_Generator::OnScreenEnemies.size(), 1u);
    EXPECT_EQ(Level_Generator::OnScreenEnemies[0].get(), &e->sceneObject());
}

// The generator is destroyed before the enemy is spawned, so there is none for it to find. The
// lists are static and can still be read, and they must stay empty although the enemy's own
// isOnscreen flag is set.
TEST_F(Enemy, WithoutAGeneratorTheRegistriesStayUntouched) {
    Destroy(generatorObject);
    Frames(1);
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -20, 270);
    e->onplayer = true;
    See(*e, true);
    Frames(2);
    EXPECT_TRUE(e->isOnscreen);
    EXPECT_TRUE(Level_Generator::OnScreenEnemies.empty());
    EXPECT_TRUE(Level_Generator::CloseCombatEnemies.empty());
}

TEST_F(Enemy, DisablingRemovesItFromBothListsAndKeepsItsFlags) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -20, 270, [](enemyController& en) { en.isStanding = true; });
    e->onplayer = true;
    See(*e, true);
    Frames(2);
    ASSERT_TRUE(InOnScreen(*e) && InCloseCombat(*e));
    // No frame is stepped after this, so the removal has to happen in the disabling itself and not
    // in a later update.
    e->setEnabled(false);
    EXPECT_FALSE(InOnScreen(*e));
    EXPECT_FALSE(InCloseCombat(*e));
    // The flags outlive the list entries on a disabled enemy, so neither flag can stand in for a
    // lookup in the lists.
    EXPECT_TRUE(e->isVisible) << "kept as it was";
    EXPECT_TRUE(e->isOnscreen);
}

// Being engaged is needed to enter close combat but not to remain in it: a blocker ends onplayer,
// and the list entry stays.
TEST_F(Enemy, LosingSightOfTheHeroKeepsCloseCombat) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", 0, 90, [](enemyController& en) { en.isStanding = true; });
    See(*e, true);
    HeroAt(1.5f);
    Frames(2);
    ASSERT_TRUE(e->onplayer);
    ASSERT_TRUE(InCloseCombat(*e));
    Box("Blocker", {0.8f, 1, 0}, {0.1f, 2, 2}, enemyController::kSightBlockerLayer);
    Frames(2);
    EXPECT_FALSE(e->onplayer);
    EXPECT_TRUE(InCloseCombat(*e));
}

TEST_F(Enemy, BossFramingFollowsTheVisibilityOfARendererOnItsOwnObject) {
    HeroAt(40);
    enemyController* boss = Landed("Enemies/Spider_Boss", -20, 270);
    ASSERT_TRUE(boss->isBoss);
    // The skinned mesh sits on a child: its visibility is told to the child's behaviours only.
    See(*boss, true);
    Frames(2);
    EXPECT_FALSE(follower->boss);
    // This renderer sits on the same object as the controller, so the controller is told about its
    // visibility, unlike that of the skinned mesh on the child.
    auto* own = boss->sceneObject().AddComponent<MeshRenderer>();
    own->overrideVisibility(true);
    Frames(2);
    EXPECT_TRUE(follower->boss);
    own->overrideVisibility(false);
    Frames(2);
    EXPECT_FALSE(follower->boss);
    // Left to the cameras: the main one looks elsewhere, a second one sees it.
    own->overrideVisibility(std::nullopt);
    Frames(2);
    EXPECT_FALSE(own->isVisible());
    SceneObject* second = CreateObject("Second Camera");
    // The new camera has no rotation and looks along +z from 10 units in front of the boss, so the
    // boss at x -20 is in its view.
    second->transform().setPosition({-20, 2.5f, -10});
    second->AddComponent<Camera>();
    Frames(2);
    EXPECT_TRUE(own->isVisible());
    EXPECT_TRUE(follower->boss) << "any camera counts";
}

// ---------------------------------------------------------------- climbing in, landing

TEST_F(Enemy, ThreeUnitsOfWallOrMoreClimbIn) {
    // A ledge above the spawn point: its underside 3.5 over the enemy.
    Box("Ledge", {-10, 3.75f, 0}, {4, 0.5f, 6}, enemyController::kGroundLayer);
    // The ledge is centred at 3.75 and 0.5 high, so its underside is at 3.5. From 0.05 that leaves
    // 3.45 of wall, more than the 3 needed to climb in.
    enemyController* e = Spawn("Enemies/Goblin_Club", {-10, 0.05f, 0}, 90);
    Frames(1);
    ASSERT_TRUE(e->is_climbing);
    // A kinematic body is not moved by gravity or stopped by contacts, so the enemy can pass the
    // solid ledge on its way up.
    EXPECT_TRUE(e->goblinRB->isKinematic());
    EXPECT_TRUE(e->goblinAnim->GetBool("isClimbing"));
    // The end height is the start plus the wall plus 1, here 4.5. The ledge's top is at 4, so the
    // climb ends half a unit above it and the enemy then has to drop.
    EXPECT_NEAR(e->climbing_end_Y, 0.05f + 3.45f + 1, 1e-4f);
    // The whole climb takes 11 / climb_speed seconds: at a speed of 5 that would be 2.2 s. The
    // cast below cuts off part of a frame, and the four extra frames make up for it.
    float seconds = 10 / e->climb_speed + 1 / e->climb_speed;
    Frames(static_cast<int>(seconds * kFramesPerSecond) + 4);
    EXPECT_FALSE(e->is_climbing);
    EXPECT_TRUE(e->climingUpFinished);
    EXPECT_FALSE(e->goblinRB->isKinematic());
    EXPECT_FALSE(e->goblinAnim->GetBool("isClimbing"));
    EXPECT_TRUE(e->onplayer);
    EXPECT_TRUE(e->islanded);
    EXPECT_EQ(slots->FrontEnemies.size(), 3u) << "the slots were handed out again";
    Frames(kFramesPerSecond);
    EXPECT_TRUE(e->isgrounded) << "it drops onto the ledge";
    EXPECT_EQ(e->sceneObject().layer(), enemyController::kLandedLayer);
}

// The ledge row has its underside at 3 and the enemy at 1, which leaves 2 units, short of the 3 a
// climb needs. All rows must then go through the same fall, landing and 1.2 s wait.
TEST_F(Enemy, LessWallOrNoneFallsAndLands) {
    struct Case {
        const char* what;
        float ledgeUnderside;  // 0: no ledge
        bool standing;
    };
    const Case cases[] = {{"no wall", 0, false}, {"2 units of wall", 3.0f, false}, {"standing enemy", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        HeroAt(40);
        if (c.ledgeUnderside > 0) Box("Ledge", {-10, c.ledgeUnderside + 0.25f, 0}, {4, 0.5f, 6}, 0);
        enemyController* e = Spawn("Enemies/Goblin_Club", {-10, 1.0f, 0}, 90, [&](enemyController& en) { en.isStanding = c.standing; });
        Frames(1);
        EXPECT_FALSE(e->is_climbing);
        EXPECT_EQ(e->sceneObject().layer(), enemyController::kSpawnedLayer);
        // The animator's landing state would end the wait early; here the 1.2 s alone.
        e->goblinAnim->setEnabled(false);
        // Stepping one frame at a time stops the loop on the frame of touchdown, which is where
        // the 1.2 s wait is measured from. The bound of 4 s keeps an enemy that never lands from
        // hanging the run.
        for (int i = 0; i < 4 * kFramesPerSecond && !e->isgrounded; ++i) Frames(1);
        ASSERT_TRUE(e->isgrounded);
        EXPECT_EQ(e->sceneObject().layer(), enemyController::kLandedLayer);
        // A standing enemy is fixed in place as soon as it lands, while one that walks keeps a
        // body that physics can move.
        EXPECT_EQ(e->goblinRB->isKinematic(), c.standing);
        EXPECT_TRUE(e->goblinAnim->GetBool("isGrounded"));
        EXPECT_FALSE(e->islanded);
        // At 64 frames a second this is 70 frames, and the next step adds 12. The checks fall at
        // about 1.09 s and 1.28 s, on either side of the wait.
        Frames(static_cast<int>(1.1f * kFramesPerSecond));
        EXPECT_FALSE(e->islanded) << "at 1.1 s";
        Frames(static_cast<int>(0.2f * kFramesPerSecond));
        EXPECT_TRUE(e->islanded) << "at 1.3 s";
        EXPECT_EQ(slots->FrontEnemies.size(), 3u);
    }
}

TEST_F(Enemy, TheLandingStateEndsTheLandingEarly) {
    HeroAt(40);
    enemyController* e = Spawn("Enemies/Goblin_Club", {-10, 0.3f, 0}, 90);
    Animator* anim = nullptr;
    int frames = 0;
    // The frames are counted from the spawn and so include the fall. Staying below 76 frames in
    // total is therefore stricter than landing within 1.2 s of touchdown.
    for (; frames < 2 * kFramesPerSecond && !(e->isgrounded && e->islanded); ++frames) {
        Frames(1);
        anim = e->goblinAnim.get();
    }
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(e->islanded);
    EXPECT_TRUE(e->islandingended) << "the landing clip's IsGrounded event";
    EXPECT_EQ(anim->GetBehaviours(0, "Landing").size(), 1u);
    // The cast gives null for a behaviour of another type, so this checks which class is attached
    // to the state and not just that one is.
    EXPECT_NE(dynamic_cast<EndOfLandBehaviour*>(anim->GetBehaviours(0, "Landing")[0]), nullptr);
    EXPECT_LT(frames, static_cast<int>(1.2f * kFramesPerSecond)) << "before the 1.2 s wait";
}

TEST_F(Enemy, AClimbingSpawnKeepsClimbingWhenItsCheckFails) {
    // As a climb marker places it: 3 below the marker, told to climb, with the floor just 2 above.
    HeroAt(40);
    enemyController* e = Spawn("Enemies/Goblin_Club", {-10, -3, 0}, 90, [](enemyController& en) { en.is_climbing = true; });
    Frames(1);
    EXPECT_TRUE(e->is_climbing) << "the failed check leaves the spawner's flag";
    // The check found too little room and never worked out an end height, so the field keeps its
    // 0. That 0 is then used as the height of the climb, which suits a marker whose floor lies at
    // y 0.
    EXPECT_FLOAT_EQ(e->climbing_end_Y, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(e->transform().position().y, 0) << "the climb puts it on the floor line";
    // The climb lasts as long as one started by a successful check, 11 / climb_speed seconds plus
    // the margin, and ends in the same engaged, landed state.
    Frames(static_cast<int>((10 / e->climb_speed + 1 / e->climb_speed) * kFramesPerSecond) + 4);
    EXPECT_FALSE(e->is_climbing);
    EXPECT_TRUE(e->onplayer) << "then it joins the fight";
    EXPECT_TRUE(e->islanded);
}

// ---------------------------------------------------------------- physics step

TEST_F(Enemy, PhysicsStepDoesNothingInTheseCases) {
    struct Case {
        const char* what;
        // Each row changes one condition on the enemy, on the hero or in the shared dialogue
        // state, and everything else is left ready for a normal step.
        std::function<void(enemyController&, playerController&)> set;
    };
    const Case cases[] = {
        {"climbing", [](enemyController& e, playerController&) { e.is_climbing = true; }},
        {"dead", [](enemyController& e, playerController&) { e.isDead = true; }},
        {"dialogue", [](enemyController&, playerController&) { Dialogue_Manager::_conversation = true; }},
        {"no hero", [](enemyController& e, playerController&) { e.playerController = nullptr; }},
        {"hero uses a tool", [](enemyController&, playerController& h) { h.isUsingTool = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        HeroAt(40);
        enemyController* e = Landed("Enemies/Goblin_Club", -10, 90);
        e->TargetPosition = &Front(0)->sceneObject();
        e->onplayer = true;
        // Without a stun the early return can't come from the stun branch, so the row's own
        // condition has to cause it.
        e->crossbowStunTimer = 0;
        c.set(*e, *hero);
        // A step that runs through writes the enemy's x here, so a surviving 123 shows that the
        // step returned early.
        e->latestTransformX = 123;
        Vector3 p = e->transform().position();
        Quaternion r = e->transform().rotation();
        // Called directly and not through Frames, so neither the physics simulation nor another
        // script can move the enemy between the two readings.
        e->FixedUpdate();
        EXPECT_EQ(e->latestTransformX, 123);
        EXPECT_EQ(e->transform().position(), p);
        EXPECT_TRUE(e->transform().rotation() == r);
        EXPECT_EQ(e->TargetPosition.get(), &Front(0)->sceneObject());
        // The flag is static and survives Restart, so leaving it set would silence the physics
        // step in the rows that follow.
        Dialogue_Manager::_conversation = false;
    }
}

TEST_F(Enemy, StunStopsTheBody) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -10, 90);
    // The body has to be dynamic for the velocity set next to mean anything, and for the stop to
    // be visible.
    e->goblinRB->setIsKinematic(false);
    e->goblinRB->setVelocity({3, 0, 0});
    e->isMoving = true;
    e->goblinAnim->SetBool("isMoving", true);
    e->goblinAnim->SetBool("isBackWalk", true);
    e->crossbowStunTimer = 1;
    e->latestTransformX = 123;
    e->FixedUpdate();
    EXPECT_EQ(e->goblinRB->velocity(), Vector3::zero());
    EXPECT_FALSE(e->isMoving);
    EXPECT_FALSE(e->goblinAnim->GetBool("isMoving"));
    EXPECT_FALSE(e->goblinAnim->GetBool("isBackWalk"));
    // The timer goes down by one time step inside the same call that stops the body, so 1 becomes
    // 1 - dt.
    EXPECT_FLOAT_EQ(e->crossbowStunTimer, 1 - Time::deltaTime());
    EXPECT_EQ(e->latestTransformX, 123) << "nothing more this step";
}

// When the hero rolls, the enemy gives up its slot and its attack and becomes kinematic. Code that
// reads TargetPosition must therefore expect it to turn null during a fight.
TEST_F(Enemy, ARollDropsTheSlot) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -10, 90);
    e->TargetPosition = &Front(0)->sceneObject();
    e->isAttacking = true;
    hero->looping = true;
    e->FixedUpdate();
    EXPECT_EQ(e->TargetPosition.get(), nullptr);
    EXPECT_FALSE(e->isAttacking);
    EXPECT_TRUE(e->goblinRB->isKinematic()) << "grounded: it holds its place";
}

// The goal is the slot's x plus direction times the extra distance, -2 - 0.5 = -2.5, at the
// enemy's own height and not at the slot's 5. The expected position comes from the same SmoothDamp
// call with the enemy's own smoothing time and speed limit.
TEST_F(Enemy, SlotFollowingIsASmoothedStepWithTheSpeedLimit) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -10, 90, [](enemyController& en) { en.additional_attack_distance = 0.5f; });
    SceneObject* slot = CreateObject("Slot");
    slot->transform().setPosition({-2, 5, 0});
    e->TargetPosition = slot;
    e->direction = -1;
    // SmoothDamp carries its velocity from call to call. The enemy's is zeroed to match the fresh
    // one used for the expected value, otherwise the two would start from different states.
    e->followVelocity = Vector3::zero();
    Vector3 p = e->transform().position();
    Vector3 v;
    float dt = Time::deltaTime();  // called outside a physics step: the frame's time
    Vector3 want = Vector3::SmoothDamp(p, {-2 - 0.5f, p.y, 0}, v, e->followSmoothTime, e->runSpeed, dt);
    e->FixedUpdate();
    EXPECT_NEAR(e->transform().position().x, want.x, 1e-5f);
    EXPECT_FLOAT_EQ(e->transform().position().y, p.y) << "its own height";
    // The smoothing alone could take a larger step towards a slot 7.5 away, so the run speed has
    // to cap it.
    EXPECT_LE(e->transform().position().x - p.x, e->runSpeed * dt + 1e-5f);
    EXPECT_FLOAT_EQ(e->latestTransformX, e->transform().position().x);

    // Standing enemies and ones still landing keep their place, but walk no body of theirs.
    e->islanded = false;
    p = e->transform().position();
    e->FixedUpdate();
    EXPECT_EQ(e->transform().position(), p);
}

TEST_F(Enemy, ArcherRetreatsAtHalfSpeedAndApproachesUntilFive) {
    HeroAt(40);
    enemyController* a = Landed("Enemies/Goblin_Archer", 0, 270, [](enemyController& en) { en.hearRange = 4; });
    float dt = Time::deltaTime();  // called outside a physics step: the frame's time

    // Retreat: low stamina, the hero within hearing.
    HeroAt(-3);
    Frames(1);
    a->goblinStamina = 10;
    // The frame above lets the enemy notice the hero but may also turn it, so the yaw is put back
    // to face -x before the measured step.
    a->transform().setRotation(Quaternion::Euler(0, 270, 0));
    float x = a->transform().position().x;
    a->FixedUpdate();
    EXPECT_TRUE(a->isBackwalk);
    EXPECT_TRUE(a->goblinAnim->GetBool("isBackWalk"));
    // The enemy faces -x, so a positive change in x is a step backwards, away from the hero at -3.
    EXPECT_NEAR(a->transform().position().x - x, a->runSpeed * 0.5f * dt, 1e-5f) << "backwards, at half speed";

    // Approach: stamina above the cost, the hero 8 ahead (the ray meets him 7.7 away).
    struct Case {
        float heroX;
        bool walks;
    };
    // The limit of 5 applies to the length of the ray and not to the distance between centres. At
    // -5.4 the ray is 5.1 long and the archer walks, and at -5.2 it is 4.9 long and it stays.
    for (Case c : {Case{-8, true}, Case{-5.4f, true}, Case{-5.2f, false}, Case{-4, false}}) {
        SCOPED_TRACE(c.heroX);
        a->transform().setPosition({0, a->transform().position().y, 0});
        a->latestTransformX = 0;  // no step since the last one: the walk check sees no move
        a->transform().setRotation(Quaternion::Euler(0, 270, 0));
        HeroAt(c.heroX);
        a->goblinStamina = 100;
        x = a->transform().position().x;
        a->FixedUpdate();
        EXPECT_FALSE(a->isBackwalk);
        EXPECT_FALSE(a->goblinAnim->GetBool("isBackWalk"));
        if (c.walks) EXPECT_NEAR(a->transform().position().x - x, -a->runSpeed * dt, 1e-5f);
        else EXPECT_FLOAT_EQ(a->transform().position().x, x);
    }
    // Nothing ahead: it stays.
    heroObject->GetComponent<CapsuleCollider>()->setEnabled(false);
    x = a->transform().position().x;
    a->FixedUpdate();
    EXPECT_FLOAT_EQ(a->transform().position().x, x);
}

// A move has to exceed 0.005 to count, so exactly 0.005 is still standing. Whether it is walking
// or backing away depends on the sign of the move against facingRight: +0.0051 is forwards when
// facing +x and backwards when facing -x.
TEST_F(Enemy, MovementCheckTable) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", 0, 90);
    e->transform().setPosition({0, e->transform().position().y, 0});
    struct Case {
        float dx;
        bool facingRight;
        bool moving, backwards;
    };
    const Case cases[] = {
        {0.005f, true, false, false},    {-0.005f, true, false, false},  {0.0051f, true, true, false},
        {-0.0051f, true, false, true},   {-0.0051f, false, true, false}, {0.0051f, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << (c.facingRight ? " facing +x" : " facing -x"));
        e->isMoving = e->tryBackwalk = e->isBackwalk = false;
        e->goblinAnim->SetBool("isMoving", false);
        e->goblinAnim->SetBool("isBackWalk", false);
        e->facingRight = c.facingRight;
        // With the enemy at x 0 the measured move is 0 - (-dx) = dx. The subtraction is exact
        // there, so the rows right at the threshold do not suffer from rounding.
        e->latestTransformX = -c.dx;
        e->CheckSpeedAndDirection();
        EXPECT_EQ(e->isMoving, c.moving);
        EXPECT_EQ(e->goblinAnim->GetBool("isMoving"), c.moving);
        // The animator's isBackWalk follows tryBackwalk here, and isMoving stays false while
        // backing away.
        EXPECT_EQ(e->tryBackwalk, c.backwards);
        EXPECT_EQ(e->goblinAnim->GetBool("isBackWalk"), c.backwards);
    }
    e->isAttacking = true;
    // This fakes a move of a whole unit, far above the threshold, so the attack is what keeps
    // isMoving false.
    e->latestTransformX = -1;
    e->CheckSpeedAndDirection();
    EXPECT_FALSE(e->isMoving) << "no check during an attack";
}

// ---------------------------------------------------------------- frame step pieces

TEST_F(Enemy, BarsWithoutAStartValueKeepTheirWidth) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -20, 270, [](enemyController& en) {
        en.goblinHP = 0;
        en.MaximumStamina = 0;
    });
    RectTransform* mark = e->StaminaBar->transform().GetChild(0)->sceneObject().GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(mark->anchoredPosition().x, 0) << "the cost mark stays put";
    e->goblinHP = 5;
    e->goblinStamina = 3;
    Frames(2);
    EXPECT_FLOAT_EQ(e->HPBar->sizeDelta().x, 100);
    EXPECT_FLOAT_EQ(e->StaminaBar->sizeDelta().x, 100);
    EXPECT_FALSE(std::isnan(e->HPBar->sizeDelta().x));
}

TEST_F(Enemy, BarsShowOnceHealthOrStaminaChangesUnlessSuppressed) {
    HeroAt(40);
    // Without regeneration the stamina is still exactly 25 when the bar is drawn a frame later.
    enemyController* e = Landed("Enemies/Goblin_Club", -20, 270, [](enemyController& en) { en.StaminaRegeneration = 0; });
    EXPECT_FALSE(e->Bars->enabled());
    e->goblinHP = 15;
    e->goblinStamina = 25;
    Frames(1);
    EXPECT_TRUE(e->Bars->enabled());
    // Widths are shares of the start values on a bar of 100: health 15 of 30 gives 50, and stamina
    // 25 of 100 gives 25.
    EXPECT_FLOAT_EQ(e->HPBar->sizeDelta().x, 50);
    EXPECT_FLOAT_EQ(e->StaminaBar->sizeDelta().x, 25);
    EXPECT_FLOAT_EQ(e->HPBar->sizeDelta().y, 8) << "heights unchanged";
    e->suppressBars = true;
    Frames(1);
    EXPECT_FALSE(e->Bars->enabled());
}

TEST_F(Enemy, TheLayerBlendMovesByFiveFixedStepsAFrame) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -20, 270);
    e->isanimblending = true;
    e->blendedlayerindex = 1;
    e->blendanimlayer = 0;
    e->blenddirection = 1;
    e->anim_layer_time = 0;
    float w = 0, t = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);  // frames of 1/64 s; the clock moves by the fixed step's 0.02 all the same
        // The weight moves towards 1 by the clock's value before this frame's increase of 5 * 0.02
        // = 0.1. The first frame changes nothing, and the weights then run 0, 0.1, 0.28, 0.496,
        // 0.698, 0.849.
        w = w + (1 - w) * std::min(t, 1.f);
        t += 5 * Time::fixedDeltaTime();
        EXPECT_NEAR(e->blendanimlayer, w, 1e-5f) << i;
        EXPECT_NEAR(e->anim_layer_time, t, 1e-5f) << i;
        EXPECT_NEAR(e->goblinAnim->GetLayerWeight(1), w, 1e-5f) << i;
    }
    // The clock is at about 0.6 after the loop. Once it reaches 1 a frame closes the whole
    // remaining gap, so the weight becomes exactly 1 and the blend can end. Twenty frames leave
    // ample room for that.
    Frames(20);
    EXPECT_FLOAT_EQ(e->blendanimlayer, 1);
    EXPECT_FALSE(e->isanimblending) << "ends on reaching its target";
}

// Out of range the idle type is 0, and in range it is drawn from 2 to 4.
TEST_F(Enemy, IdleVariantWhileTheHeroIsInRange) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", 0, 90, [](enemyController& en) { en.isStanding = true; });
    EXPECT_EQ(e->idle_type, 0);
    HeroAt(5);
    Frames(3);
    ASSERT_TRUE(e->player_in_range);
    EXPECT_TRUE(e->battle_idle);
    EXPECT_GE(e->idle_type, 2);
    EXPECT_LE(e->idle_type, 4);
    // The variant is drawn at random, so a single call could miss a wrong bound. Two hundred draws
    // make a value of 1 or 5 very likely to show.
    for (int i = 0; i < 200; ++i) {
        e->SetIdleType();
        ASSERT_GE(e->idle_type, 2);
        ASSERT_LE(e->idle_type, 4);
    }
    e->player_in_range = false;
    e->SetIdleType();
    EXPECT_EQ(e->idle_type, 0);
    EXPECT_FLOAT_EQ(e->idle_type_timer, 1);
}

TEST_F(Enemy, DirectionAndFacing) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -20, 90, [](enemyController& en) { en.isStanding = true; });
    struct Case {
        float heroX;
        float direction;
    };
    // direction is 1 only when the hero is further left than the enemy at -20. The row with equal
    // x shows that a tie gives -1.
    for (Case c : {Case{-30, 1}, Case{-20, -1}, Case{-10, -1}}) {
        HeroAt(c.heroX);
        Frames(1);
        EXPECT_EQ(e->direction, c.direction) << c.heroX;
    }
    struct Yaw {
        float yaw;
        bool before, after;
    };
    // A yaw of 0 or 180 looks along z and says nothing about left or right, so facingRight keeps
    // its earlier value, tried both ways for 0. Converting 180 degrees may leave a tiny x in the
    // forward vector, and that must not count as a turn.
    for (Yaw y : {Yaw{90, false, true}, Yaw{270, true, false}, Yaw{0, true, true}, Yaw{0, false, false}, Yaw{180, true, true}}) {
        // An engaged enemy turns towards the hero, which would change the yaw before it is read.
        e->onplayer = false;
        e->facingRight = y.before;
        e->transform().setRotation(y.yaw == 0 ? Quaternion::identity() : Quaternion::Euler(0, y.yaw, 0));
        Frames(1);
        EXPECT_EQ(e->facingRight, y.after) << y.yaw;
    }
}

TEST_F(Enemy, OnCameraIsTheViewportTest) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", 0, 90);
    EXPECT_TRUE(e->IsOnCamera());
    e->transform().setPosition({30, 0, 0});
    EXPECT_FALSE(e->IsOnCamera());
    // Points behind a perspective camera can still project inside the viewport's x and y range, so
    // the depth has to be checked as well.
    e->transform().setPosition({0, 0, -20});
    EXPECT_FALSE(e->IsOnCamera()) << "behind the camera";
    camera->SetActive(false);
    e->transform().setPosition({0, 0, 0});
    EXPECT_FALSE(e->IsOnCamera()) << "no main camera";
}

TEST_F(Enemy, SlotAssignmentByName) {
    HeroAt(40);
    enemyController* e = Landed("Enemies/Goblin_Club", -20, 270);
    e->SetTargetPositon(Front(1));
    EXPECT_EQ(e->TargetPosition.get(), &Front(1)->sceneObject());
    // The message passes a reference of the base type, and it must still arrive as the slot and be
    // stored as its scene object, just as the direct call does. A different slot is used so that
    // the earlier value can't pass for success.
    e->sceneObject().SendMessage("SetTargetPositon", Ref<Object>(Back(2)));
    EXPECT_EQ(e->TargetPosition.get(), &Back(2)->sceneObject());
    e->LandingEnd();
    EXPECT_TRUE(e->islanded);
}

// ---------------------------------------------------------------- names content reaches

TEST(EnemyNames, EveryOperationOfTheIndexIsReachableByName) {
    // The type's description is enough here, so no stage or enemy is needed. Messages and clip
    // events find methods by these strings: a method renamed in one place alone is no longer
    // found.
    const TypeInfo& t = TypeOf<enemyController>();
    for (const char* name :
         {"Damage", "Die", "DefendStart", "SpecialAttackDefend", "ApplyCrossbowStun", "SetTargetPositon", "LandingEnd",
          "ResetAttack", "Attacking", "Attack", "Shot", "Attack_End", "AttackEnd", "ShotingEnd", "PlayerDefend",
          "DefendEnd", "DefendLayerIn", "DefendLayerOut", "PainLayerIn", "PainLayerOut", "BlendAnimLayer",
          "TurnOffAnim", "IsGrounded", "CameraShake", "StoneHit", "Left_Foot_Effect", "Right_Foot_Effect",
          "ThrowLoot", "AddDeathForce", "SetKinematic", "Flip", "SetIdleType", "Climbing_Check_Positions",
          "CheckSpeedAndDirection", "SetStaminaBarSwordPoint", "EnsureLevelGenerator", "AddToOnScreenEnemies",
          "RemoveFromOnScreenEnemies", "AddToVisibleEnemies", "RemoveFromVisibleEnemies"})
        EXPECT_NE(t.FindMethod(name), nullptr) << name;
    for (const char* name : {"PlaySound", "PlaySoundLoop", "PlayIdleSound", "FadeInSound", "FadeOutSound"})
        EXPECT_NE(TypeOf<enemyAudio>().FindMethod(name), nullptr) << name;
    // The first and last of the data, in declaration order.
    ASSERT_FALSE(t.fields.empty());
    // The first and last names and the count together pin the set of described fields. Adding or
    // removing one, or moving either end, has to be matched here.
    EXPECT_EQ(t.fields.front().name, "isBoss");
    EXPECT_EQ(t.fields.back().name, "deflector");
    EXPECT_EQ(t.fields.size(), 131u);
}

TEST_F(Enemy, EveryEventOfTheEnemyClipsHasAReceiverOnEveryTemplate) {
    auto* controller = Resources::Load<RuntimeAnimatorController>("Animators/Enemy_Goblin");
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> events;
    // The names are gathered from all clips of the controller. Repeats are kept and merely get
    // looked up again.
    for (AnimationClip* clip : controller->animationClips())
        for (const auto& ev : clip->events) events.push_back(ev->functionName);
    // These three events must be present, which also keeps the receiver check further down from
    // passing on an empty list.
    for (const char* need : {"IsGrounded", "Left_Foot_Effect", "Right_Foot_Effect"})
        EXPECT_NE(std::find(events.begin(), events.end(), need), events.end()) << need;
    const AnimatorController* base = controller->baseController();
    // The count is asserted because the next lines index the layers directly. Their order matters
    // to callers too, since the layer blend picks its layer by index and not by name.
    ASSERT_EQ(base->layers.size(), 3u);
    EXPECT_EQ(base->layers[1].name, "Pain");
    EXPECT_EQ(base->layers[2].name, "Defence");
    for (const char* p : {"isClimbing", "ClimbingJump", "isGrounded", "isMoving", "isBackWalk", "Idle_Type", "Turn",
                          "RandomAttack", "RandomDefend", "Attack", "Shot", "AttackEnd", "Defending", "damage", "isDead"})
        EXPECT_GE(base->FindParameter(p), 0) << p;
    for (const char* tmpl : {"Enemies/Goblin_Club", "Enemies/Goblin_Archer", "Enemies/Spider_Boss"}) {
        SceneObject* t = Resources::LoadTemplate(tmpl);
        ASSERT_NE(t, nullptr) << tmpl;
        EXPECT_EQ(t->tag(), "Enemy");
        ASSERT_NE(t->GetComponent<Animator>(), nullptr);
        // All three templates must share this very controller, which is why the event list
        // gathered once above holds for each of them.
        EXPECT_EQ(t->GetComponent<Animator>()->controller.get(), controller);
        for (const std::string& ev : events) {
            bool received = false;
            // Only components on the template's own root are searched, the object that also
            // carries the Animator. A method on a child would not count as a receiver.
            for (const auto& c : t->components())
                if (c->type() && c->type()->FindMethod(ev)) received = true;
            EXPECT_TRUE(received) << tmpl << " " << ev;
        }
    }
}

}  // namespace
