// The melee slots around the hero (handing out, the dead zone, turning, the ledge rays, following the
// sentry, the stone hit's push) and the spawn markers (the Vuvaduded trigger, the one-second hold).
#include <string>
#include <vector>

#include "EnemyTestSupport.h"
#include "Scripts/enemies/Enemy_Spawn_Position.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;
using test::EnemyStage;

namespace {

// The tests fill the static CloseCombatEnemies list by hand, then either call UpdateEnemyPositions
// directly or run a frame and let the slots notice the change. With the hero at x 0, enemies on
// his -x side belong to the Front slots and those on his +x side to the Back slots.
class Slots : public EnemyStage {
protected:
    // A stand-in close-combat enemy: the component alone, its own steps off.
    enemyController* Entry(const std::string& name, Vector3 at) {
        SceneObject* o = CreateObject(name);
        o->transform().setPosition(at);
        auto* e = o->AddComponent<enemyController>();
        e->setEnabled(false);
        // The list holds scene objects, not components, and the order of Entry calls is the
        // registry order that settles ties between equal distances.
        Level_Generator::CloseCombatEnemies.push_back(o);
        return e;
    }
    // Compared by pointer with what Resources::Load returns, so the slot has to share the loaded
    // material and not carry its own copy.
    Material* ColourOf(Enemy_Position* slot) { return slot->GetComponent<MeshRenderer>()->sharedMaterial(); }
};

TEST_F(Slots, FourOnOneSideTheThreeNearestInOrder) {
    // Distances from the hero are 5, 2, 9 and about 3.16 (the root of 9 + 1). They are registered
    // out of order, so a share-out that merely followed the list would put Far in Front(0).
    enemyController* far = Entry("Far", {-5, 0, 0});
    enemyController* nearest = Entry("Nearest", {-2, 0, 0});
    enemyController* fourth = Entry("Fourth", {-9, 0, 0});
    enemyController* middle = Entry("Middle", {-3, 0, 1});
    // A slot on the wrong side is written beforehand, so that "left alone" can be told from both
    // "cleared" and "given a new slot".
    fourth->TargetPosition = &Back(2)->sceneObject();  // from an earlier share-out
    slots->UpdateEnemyPositions();
    EXPECT_EQ(Front(0)->enemy.get(), nearest);
    EXPECT_EQ(Front(1)->enemy.get(), middle);
    EXPECT_EQ(Front(2)->enemy.get(), far);
    EXPECT_EQ(nearest->TargetPosition.get(), &Front(0)->sceneObject());
    EXPECT_EQ(middle->TargetPosition.get(), &Front(1)->sceneObject());
    EXPECT_EQ(far->TargetPosition.get(), &Front(2)->sceneObject());
    EXPECT_EQ(fourth->TargetPosition.get(), &Back(2)->sceneObject()) << "left out: it keeps its old slot";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Back(i)->enemy.get(), nullptr);
    // Both lists keep three entries however the enemies split: here the front drops its fourth
    // enemy and the back holds only nulls.
    ASSERT_EQ(slots->FrontEnemies.size(), 3u);
    ASSERT_EQ(slots->BackEnemies.size(), 3u);
    EXPECT_EQ(slots->BackEnemies[0].get(), nullptr) << "padded with empty entries";
    Material* full = Resources::Load<Material>("Materials/Slot_Full");
    Material* empty = Resources::Load<Material>("Materials/Slot_Empty");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ColourOf(Front(i)), full) << i;
        EXPECT_EQ(ColourOf(Back(i)), empty) << i;
    }
}

TEST_F(Slots, EqualDistancesKeepRegistryOrderAndDestroyedEntriesAreSkipped) {
    SceneObject* gone = CreateObject("Gone");
    Level_Generator::CloseCombatEnemies.push_back(gone);
    Destroy(gone);
    // The frame lets the destruction take effect, leaving a dead reference at the head of the
    // registry. It must not use up Back(0).
    Frames(1);
    // Both stand at the root of 5 from the hero, z +1 and -1, so only the registry order can
    // decide.
    enemyController* first = Entry("First", {2, 0, 1});
    enemyController* second = Entry("Second", {2, 0, -1});
    slots->UpdateEnemyPositions();
    EXPECT_EQ(Back(0)->enemy.get(), first);
    EXPECT_EQ(Back(1)->enemy.get(), second);
}

TEST_F(Slots, TheDeadZoneIsHalfAUnitEachWay) {
    struct Case {
        float x;
        int side;  // -1 front, 0 none, +1 back
    };
    // The limit itself is inside the dead zone: -0.5 and 0.5 get no slot, while -0.51 goes to the
    // front and 0.51 to the back.
    for (Case c : {Case{-0.5f, 0}, Case{0.5f, 0}, Case{0, 0}, Case{-0.51f, -1}, Case{0.51f, 1}}) {
        SCOPED_TRACE(c.x);
        // The list is static and still refers to the previous case's enemy, so each case starts by
        // emptying it.
        Level_Generator::CloseCombatEnemies.clear();
        enemyController* e = Entry("E", {c.x, 0, 0});
        slots->UpdateEnemyPositions();
        EXPECT_EQ(Front(0)->enemy.get() == e, c.side == -1);
        EXPECT_EQ(Back(0)->enemy.get() == e, c.side == 1);
        // The enemy is new in each case, so a null target means that this share-out never gave it
        // one.
        if (c.side == 0) { EXPECT_EQ(e->TargetPosition.get(), nullptr); }
        Destroy(&e->sceneObject());
        Frames(1);
    }
}

TEST_F(Slots, TheFrameStepSharesOutOnANewCountAndOnTurning) {
    Frames(1);
    enemyController* e = Entry("E", {-2, 0, 0});
    Frames(1);
    EXPECT_EQ(Front(0)->enemy.get(), e) << "the registry grew";
    EXPECT_EQ(slots->PreviousCloseEnemyCount, 1);
    // The enemy crosses to the other side while the count stays 1 and the hero's facing stays the
    // same, so neither trigger fires and the old slot stands.
    e->transform().setPosition({2, 0, 0});
    Frames(2);
    EXPECT_EQ(Front(0)->enemy.get(), e) << "a move alone shares nothing out";
    // Only the flag changes, not the hero's position. The new share-out goes by x and not by
    // facing: the enemy at +2 lands in the back, although it was in front at -2 before he turned.
    hero->facingRight = !hero->facingRight;
    Frames(1);
    EXPECT_EQ(Back(0)->enemy.get(), e) << "he turned";
    EXPECT_EQ(Front(0)->enemy.get(), nullptr);
    EXPECT_EQ(slots->PreviousPlayerDirection, hero->facingRight);
}

TEST_F(Slots, TheSlotsTravelWithTheHeroOrTheSteeredSentry) {
    HeroAt(4);
    Frames(1);
    EXPECT_EQ(slotsObject->transform().position(), (Vector3{4, 0, 0}));
    // The flag alone is not enough. While no sentry object exists the slots stay on the hero, and
    // the search must go on in later frames, since the sentry is created only after this one.
    follower->onDwarfSentry = true;
    Frames(1);
    EXPECT_EQ(slotsObject->transform().position(), (Vector3{4, 0, 0})) << "no sentry: the hero";
    SceneObject* sentry = CreateObject("Dwarf_Sentry");
    sentry->transform().setPosition({-7, 0, 0});
    Frames(1);
    EXPECT_EQ(slotsObject->transform().position(), (Vector3{-7, 0, 0}));
    EXPECT_EQ(slots->DwarfSentry.get(), sentry);
    // Two units to the -x side of the sentry, well past the dead zone, so the grown count gives it
    // the first front slot.
    enemyController* e = Entry("E", {-9, 0, 0});
    Frames(1);
    EXPECT_EQ(Front(0)->enemy.get(), e) << "the slots gather around the sentry";
    follower->onDwarfSentry = false;
    Frames(1);
    EXPECT_EQ(slotsObject->transform().position(), (Vector3{4, 0, 0}));
}

TEST_F(Slots, LedgeRaysPullTheOuterSlotsIntoALine) {
    // Copied before any step runs, so the later checks compare against the starting layout even if
    // the component's own fields were overwritten.
    Vector3 front1 = slots->Front02OriginalPos, front2 = slots->Front03OriginalPos;
    Vector3 back1 = slots->Back02OriginalPos, back2 = slots->Back03OriginalPos;
    ASSERT_EQ(front1, Front(1)->transform().localPosition());
    // Checks the two flags together with the outer four slots. The flags and the local positions
    // have to change together, each side on its own.
    auto inLine = [&](bool front, bool back) {
        EXPECT_EQ(slots->frontisline, front);
        EXPECT_EQ(slots->backisline, back);
        EXPECT_EQ(Front(1)->transform().localPosition(), front ? slots->Front02LinePos : front1);
        EXPECT_EQ(Front(2)->transform().localPosition(), front ? slots->Front03LinePos : front2);
        EXPECT_EQ(Back(1)->transform().localPosition(), back ? slots->Back02LinePos : back1);
        EXPECT_EQ(Back(2)->transform().localPosition(), back ? slots->Back03LinePos : back2);
    };
    // The steps run in order and each depends on the state left by the one before. The drop is the
    // hero's height plus one: at y 2.5 it is 3.5, which is over 3 and lines the slots up; at y 1
    // it is 2, which restores them. At y 2 it is exactly 3 and keeps whatever was there, hence the
    // two visits with opposite results. At x -39.5 the front ray starts at -40.5, past the floor's
    // edge, and its miss counts as a deep drop.
    struct Step {
        const char* what;
        Vector3 hero;
        bool front, back;
    };
    // The rays start one unit up and one to each side of him; the floor's top is at 0 and ends at +-40.
    const Step steps[] = {
        {"floor one unit below", {0, 0, 0}, false, false},
        {"floor 3.5 below", {0, 2.5f, 0}, true, true},
        {"exactly 3 below changes nothing", {0, 2, 0}, true, true},
        {"floor 2 below", {0, 1, 0}, false, false},
        {"exactly 3 below again", {0, 2, 0}, false, false},
        {"no floor on his -x side", {-39.5f, 0, 0}, true, false},
        {"no floor on his +x side", {39.5f, 0, 0}, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        heroObject->transform().setPosition(s.hero);
        Frames(1);
        inLine(s.front, s.back);
    }
}

TEST_F(Slots, TheStoneHitPushesBodiesExceptLayerTwenty) {
    auto body = [&](const std::string& name, Vector3 at, int layer) {
        SceneObject* o = CreateObject(name);
        o->setLayer(layer);
        o->transform().setPosition(at);
        o->AddComponent<Rigidbody>()->setUseGravity(false);
        o->AddComponent<SphereCollider>()->setRadius(0.3f);
        return o;
    };
    // Measured from the centre at x 20 with a reach of 5: Near and Skipped are both 2 away, so
    // only the layer separates them, and Outside is 9 away.
    SceneObject* near = body("Near", {22, 1, 0}, 0);  // away from the hero, whose body would count too
    SceneObject* skipped = body("Skipped", {18, 1, 0}, 20);
    SceneObject* outside = body("Outside", {29, 1, 0}, 0);
    SceneObject* centre = CreateObject("Centre");
    centre->transform().setPosition({20, 1, 0});
    // Explosion records stay in the physics world until cleared, and the check below expects
    // exactly one.
    Physics::world().ClearExplosions();
    slots->ForceHammerHit(500, &centre->transform(), 5);
    std::vector<SceneObject*> pushed;
    for (const ExplosionRecord& r : Physics::world().explosions()) pushed.push_back(&r.body->sceneObject());
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0], near);
    (void)skipped;
    (void)outside;
    slots->RemoveFromEnemyCircle(&near->transform());  // does nothing, and says so by doing nothing
}

// ---------------------------------------------------------------- spawn markers

class Markers : public EnemyStage {
protected:
    // For x 5 the box covers x 4.5 to 5.5 and y -0.5 to 2.5, so a hero standing at 5 overlaps it
    // and one at -5 or -10 does not.
    Enemy_Spawn_Position* Marker(const std::string& name, EnemySpawnType type, float x) {
        SceneObject* o = CreateObject(name);
        o->transform().setPosition({x, 0, 0});
        auto* box = o->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setCenter({0, 1, 0});
        box->setSize({1, 3, 4});
        box->setEnabled(false);  // as the level pieces ship it: the marker arms itself
        auto* m = o->AddComponent<Enemy_Spawn_Position>();
        // Written before the marker's first frame, because the type decides there whether it looks
        // up the hero and the generator.
        m->type = type;
        return m;
    }
    // A jump, not a sweep: nothing between the two places is touched. The extra frames give
    // physics time to report the overlap.
    void Walk(SceneObject* who, float toX) {
        who->transform().setPosition({toX, 0, 0});
        Frames(3);
    }
    // The tests count this text in the log, so a change to the marker's message has to be made
    // here as well.
    static constexpr const char* kLine = "Kavri entered in Vuvaduded spawn position";
};

TEST_F(Markers, VuvadudedFiresOnceForTheHeroOnly) {
    // He must be clear of the box when it arms, or the marker could fire before the log is being
    // captured.
    HeroAt(-10);
    Enemy_Spawn_Position* m = Marker("Vuvaduded_Marker", EnemySpawnType::Vuvaduded, 5);
    Frames(1);
    ASSERT_EQ(m->player.get(), heroObject);
    ASSERT_EQ(m->level_Generator.get(), generator);
    EXPECT_TRUE(m->GetComponent<BoxCollider>()->enabled()) << "armed on its first frame";
    LogCapture log;
    // Something else with a body walks in first.
    SceneObject* crate = CreateObject("Crate");
    // With a body and a collider of its own the crate can set off a trigger, so the silence below
    // comes from the marker telling it from the hero.
    crate->AddComponent<Rigidbody>()->setIsKinematic(true);
    crate->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    crate->transform().setPosition({-5, 0.5f, 0});
    Walk(crate, 5);
    EXPECT_FALSE(m->istriggered);
    EXPECT_EQ(log.count(kLine), 0u);
    Walk(heroObject, 5);
    EXPECT_TRUE(m->istriggered);
    EXPECT_EQ(log.count(kLine), 1u);
    // Firing also switches the box off, so walking out and back in finds nothing to enter.
    EXPECT_FALSE(m->GetComponent<BoxCollider>()->enabled());
    Walk(heroObject, -5);
    Walk(heroObject, 5);
    EXPECT_EQ(log.count(kLine), 1u) << "once per scene load";
}

TEST_F(Markers, WithoutAGeneratorTheMarkerStaysArmed) {
    // Removed before the marker exists, so its first-frame lookup finds no generator. The message
    // still comes, but latching and disarming need one.
    Destroy(generatorObject);
    Frames(1);
    HeroAt(-10);
    Enemy_Spawn_Position* m = Marker("Vuvaduded_Marker", EnemySpawnType::Vuvaduded, 5);
    Frames(1);
    LogCapture log;
    Walk(heroObject, 5);
    EXPECT_EQ(log.count(kLine), 1u);
    EXPECT_FALSE(m->istriggered);
    EXPECT_TRUE(m->GetComponent<BoxCollider>()->enabled());
}

TEST_F(Markers, OtherTypesNeverReact) {
    HeroAt(-10);
    std::vector<Enemy_Spawn_Position*> ms = {Marker("Floor", EnemySpawnType::Floor, 5),
                                             Marker("Jump", EnemySpawnType::Jump_in, 5),
                                             Marker("Climb", EnemySpawnType::Climb, 5)};
    // Switched on by hand, so that the silence is due to the type and not to a disabled box.
    for (Enemy_Spawn_Position* m : ms) m->GetComponent<BoxCollider>()->setEnabled(true);
    LogCapture log;
    Frames(1);
    Walk(heroObject, 5);
    for (Enemy_Spawn_Position* m : ms) {
        EXPECT_EQ(m->player.get(), nullptr);
        EXPECT_EQ(m->level_Generator.get(), nullptr);
        EXPECT_FALSE(m->istriggered);
    }
    EXPECT_EQ(log.count(kLine), 0u);
}

TEST_F(Markers, ASpawnHoldsTheMarkerForASecond) {
    Enemy_Spawn_Position* m = Marker("Floor", EnemySpawnType::Floor, 5);
    Frames(1);
    // The hold starts even with a null argument.
    m->Spawn_Enemy(nullptr);
    EXPECT_TRUE(m->spawned);
    EXPECT_FLOAT_EQ(m->spawn_timer, 1);
    // Half a second is a probe value: a second call that restarted the hold would put it back to
    // 1.
    m->spawn_timer = 0.5f;
    m->Spawn_Enemy(nullptr);
    EXPECT_FLOAT_EQ(m->spawn_timer, 0.5f) << "already held";
    m->spawn_timer = 1;
    // At 64 frames a second, 63 frames leave 1/64 of a second on the timer. The two frames after
    // that carry it past zero, so the test does not hang on the exact frame of release.
    Frames(kFramesPerSecond - 1);
    EXPECT_TRUE(m->spawned);
    Frames(2);
    EXPECT_FALSE(m->spawned);
    // The generator's mark (no timer) clears on the marker's next frame.
    m->spawned = true;
    // The timer ran out above and is not set again, so the mark has nothing left to wait for.
    Frames(1);
    EXPECT_FALSE(m->spawned);
}

}  // namespace
