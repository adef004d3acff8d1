// Portals: the table of destinations, growing open and closing, the hero's travel end to end, the faults
// of a portal that leads nowhere and of a fast shrink, the cutscene's portal and the button activator.
#include "Scripts/world/teleport.h"

#include "Scripts/player/GUIMover.h"
#include "Scripts/world/MusicManager.h"
#include "Scripts/world/teleport_acivator.h"
#include "Scripts/world/teleport_button.h"
#include "Scripts/world/teleport_button_activator.h"
#include "WorldStage.h"
#include "engine/audio/Audio.h"
#include "engine/rendering/RenderAssets.h"

using namespace engine;

namespace {

// Drives shipped portals on a test stage: cases clone a template, set its fields, step frames or
// seconds, then read the scale, the flags and the loaded scene index. The hero and the HUD are
// placed before the first frame, so that a portal or an activator can find them when it starts.
// Whether control is taken is kept in the static playerController::removeControl, which both the
// travelling and the refusing portals are checked against. The travel case runs twice and rebuilds
// its stage in between.
class Portal : public test::WorldStage {
protected:
    // A copy of a shipped portal template at x 3 (its trigger 2.5 .. 3.5).
    teleport* Place(const std::string& level, bool openedFromThisSide = true, float x = 3) {
        SceneObject* t = Resources::LoadTemplate("Teleports/Teleport_" + level);
        EXPECT_NE(t, nullptr) << level;
        SceneObject* copy = Instantiate(*t, {x, 1, 0}, Quaternion::identity());
        auto* p = copy->GetComponent<teleport>();
        // Set before the first frame, because it decides the start: true grows from nothing, false
        // stands at full size at once.
        p->opened_from_this_side = openedFromThisSide;
        return p;
    }
    float Scale(const teleport& p) const { return p.transform().localScale().x; }
};

TEST_F(Portal, EachLevelTypeLeadsToItsSceneAndTheTutorialAndNoneNowhere) {
    // -1 marks a type without a scene and serves both checks: Tutorial must return false with -1
    // in found, SpidersNest must return true and give 6.
    const std::pair<LevelType, int> table[] = {
        {LevelType::SpidersNest, 6}, {LevelType::GoblinsCave, 3}, {LevelType::DwarvenRooms, 4},
        {LevelType::MainMenu, 5},    {LevelType::ThroneRoom, 2},  {LevelType::Tutorial, -1},
        {LevelType::Eternal_Forge, 7}, {LevelType::Verdant_Depths, 8}, {LevelType::None, -1},
    };
    for (auto [type, index] : table) {
        int found = -1;
        EXPECT_EQ(teleport::SceneOf(type, found), index >= 0) << static_cast<int>(type);
        EXPECT_EQ(found, index) << static_cast<int>(type);
    }
    // Every shipped portal template leads where its name says, and so does every button of the HUD's menu.
    for (const char* level : {"SpidersNest", "GoblinsCave", "DwarvenRooms", "MainMenu", "ThroneRoom", "Eternal_Forge",
                              "Verdant_Depths"}) {
        teleport* p = Resources::LoadTemplate(std::string("Teleports/Teleport_") + level)->GetComponent<teleport>();
        ASSERT_NE(p, nullptr) << level;
        EXPECT_TRUE(p->opened_from_this_side);
        EXPECT_TRUE(p->LinesEffect) << level;
        EXPECT_GT(p->KavriEffectTime, 0) << level;
        EXPECT_GT(p->scaletime, 0) << level;
    }
    GUIcontroller* gui = Hud();
    ASSERT_EQ(gui->Teleports.size(), 6u);
    for (const auto& r : gui->Teleports) {
        auto* button = r->GetComponent<teleport_button>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Teleport) << r->sceneObject().name();
        // Compares the portal a button carries with the button's own type, so a button wired to a
        // neighbour's portal fails.
        EXPECT_EQ(button->Teleport->GetComponent<teleport>()->destinationLevel, button->ButtonType)
            << r->sceneObject().name();
    }
}

TEST_F(Portal, PlacedAsTheOneComeOutOfItIsFullSizeAtOnce) {
    teleport* p = Place("GoblinsCave", false);
    Frames(1);
    EXPECT_FLOAT_EQ(Scale(*p), 1);
    EXPECT_FALSE(p->isscaling);
    EXPECT_EQ(p->levelindex, 3);
    Frames(30);
    EXPECT_FLOAT_EQ(Scale(*p), 1) << "it does not scale";
}

TEST_F(Portal, ItGrowsFromNothingAndGoesTwoSecondsAfterItsShrinkPassesZero) {
    teleport* p = Place("DwarvenRooms");
    // A Ref turns false once the object is destroyed, which a plain pointer could not show.
    Ref<SceneObject> object = &p->sceneObject();
    Frames(1);
    EXPECT_LT(Scale(*p), 0.05f);
    ASSERT_TRUE(p->_light);
    const float radius = p->startlightradius;
    EXPECT_GT(radius, 0);
    Seconds(0.3f);
    EXPECT_NEAR(p->_light->range, radius * p->scalevalue, 1e-4f) << "the light grows with it";
    Seconds(1);  // scaletime 1.5: open after 2/3 s
    EXPECT_FALSE(p->isscaling);
    EXPECT_GT(Scale(*p), 1);
    // Growth ends on the first frame that passes 1 and the excess is not cut back, so a check for
    // exactly 1 would fail here.
    EXPECT_LT(Scale(*p), 1.05f) << "it stops slightly above 1";

    p->ScaleDown();
    // The collider goes off at once, so nobody can step into a portal that is already shrinking.
    EXPECT_FALSE(p->GetComponent<BoxCollider>()->enabled());
    Seconds(0.7f);  // past 0 after 2/3 s
    EXPECT_FALSE(p->isscaling);
    // This ends about 2.6 s after ScaleDown, while removal is due near 2/3 + 2 = 2.67 s; the next
    // 0.2 s passes that point.
    Seconds(1.9f);
    EXPECT_TRUE(object) << "not yet gone";
    Seconds(0.2f);
    EXPECT_FALSE(object) << "gone 2 s after passing 0";
}

TEST_F(Portal, TheHeroTravelsThroughEndToEnd) {
    // A plain shrink ends in removal 2 s after zero: about 2.67 s at speed 1.5 and 2.25 s at 4.
    // Both fall before the 4 s the travel needs, so both speeds check that the portal outlives its
    // shrink.
    for (float scaletime : {1.5f, 4.f}) {
        SCOPED_TRACE(scaletime);
        // GoogleTest calls these once per test, so the second speed needs its stage rebuilt by
        // hand; otherwise it would start in what the first pass left behind.
        TearDown();
        SetUp();
        playerController* hero = Hero(0);
        GUIcontroller* gui = Hud();
        SceneObject* music = Instantiate(*Resources::LoadTemplate("MusicManager"));
        teleport* p = Place("SpidersNest", false);
        p->scaletime = scaletime;
        Ref<SceneObject> portal = &p->sceneObject();
        Frames(2);
        ASSERT_EQ(p->playerC.get(), hero);
        ASSERT_FALSE(p->KavriMaterialList.empty());
        Audio::ClearPlays();
        // Starts the fade picture fully clear, so the alpha of 1 seen later must come from the
        // travel.
        gui->Fade->CrossFadeAlpha(0, 0, true);
        Frames(1);
        ASSERT_FLOAT_EQ(gui->Fade->canvasRendererAlpha(), 0);
        const int before = Scene();

        MoveTo(hero->sceneObject(), 2.5f);
        Frames(2);
        EXPECT_TRUE(p->travelling());
        EXPECT_TRUE(playerController::removeControl) << "control is taken";
        EXPECT_TRUE(p->LinesEffect->activeSelf());
        EXPECT_GT(Audio::CountPlays("teleport_whoosh"), 0u);
        EXPECT_FALSE(p->GetComponent<BoxCollider>()->enabled());

        const Vector3 start = hero->transform().position();
        Seconds(0.4f);
        const Vector3 s = hero->transform().localScale();
        EXPECT_LT(s.x, 0.8f);
        EXPECT_FLOAT_EQ(s.x, s.z);
        EXPECT_FLOAT_EQ(s.y, 1) << "he dissolves from the sides";
        EXPECT_GT((hero->transform().position() - start).magnitude(), 0.2f) << "and walks on";
        for (Material* m : hero->GetComponentInChildren<Renderer>()->materials())
            EXPECT_FLOAT_EQ(m->GetFloat("_respawn_cutout"), 0.5f);
        Seconds(0.5f);  // KavriEffectTime 1.25: gone after 0.8 s
        EXPECT_FALSE(hero->sceneObject().activeSelf());

        Seconds(0.2f);  // 1 s after the step
        EXPECT_TRUE(music->GetComponent<MusicManager>()->holdsOriginalVolume()) << "the music ducks to -40 dB";
        // Now 3.8 s in: the fade, from 1 s to 3 s, is complete, but the scene changes at 4 s. The
        // next wait reaches 4.2 s.
        Seconds(2.7f);
        EXPECT_TRUE(portal) << "the shrink does not end the travel";
        EXPECT_EQ(Scene(), before);
        EXPECT_FLOAT_EQ(gui->Fade->canvasRendererAlpha(), 1);
        Seconds(0.4f);  // 1 s + fadeTime 2 + 1 s
        EXPECT_EQ(Scene(), 6);
    }
}

TEST_F(Portal, AnEnemyWalkingInDoesNothing) {
    playerController* hero = Hero(-5);
    teleport* p = Place("ThroneRoom", false);
    Frames(2);
    // The last two names differ from "Player" just by case or a suffix, so a loose name match
    // would let them travel.
    for (const char* name : {"Goblin_Club(Clone)", "player", "Player (1)"}) {
        SceneObject* other = Walker(name, 0);
        Frames(2);
        MoveTo(*other, 3);
        Frames(4);
    }
    EXPECT_FALSE(p->travelling());
    EXPECT_FALSE(p->isteleporting);
    EXPECT_FALSE(playerController::removeControl);
    EXPECT_TRUE(hero->sceneObject().activeSelf());
}

TEST_F(Portal, APortalToTheTutorialWarnsAndKeepsTheHero) {
    playerController* hero = Hero(0);
    teleport* p = Place("ThroneRoom", false);
    // Changed before the first frame, when levelindex is worked out. With no scene found the index
    // stays 0, which is itself a valid scene, so the portal has to go by the failed lookup and not
    // by the number.
    p->destinationLevel = LevelType::Tutorial;
    p->sceneObject().setName("Tutorial_Portal");
    Frames(2);
    EXPECT_EQ(p->levelindex, 0);
    LogCapture log;
    const int before = Scene();
    MoveTo(hero->sceneObject(), 2.5f);
    Seconds(6);
    EXPECT_TRUE(log.containsExact(LogLevel::Warning, "teleport 'Tutorial_Portal': its destination has no scene; the hero stays"));
    EXPECT_FALSE(p->travelling());
    EXPECT_FALSE(playerController::removeControl);
    EXPECT_TRUE(hero->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(hero->transform().localScale().x, 1);
    EXPECT_EQ(Scene(), before) << "the logo is not loaded";
}

TEST_F(Portal, TheCutscenePortalIsCreatedOnceAndShrinks) {
    SceneObject* o = CreateObject("King_Teleport_Activator");
    // Inactive while its fields are filled; Line_Effect is expected right after the activation
    // below.
    o->SetActive(false);
    o->transform().setPosition({10, 0, 0});
    auto* a = o->AddComponent<teleport_acivator>();
    a->Teleport = Resources::LoadTemplate("Teleports/Teleport_ThroneRoom");
    o->SetActive(true);
    ASSERT_TRUE(a->Line_Effect) << "Teleport_Effect_Lines";
    EXPECT_FLOAT_EQ(a->teleportscalespeed, 0.5f);
    a->ScaleDownTeleport();
    EXPECT_FALSE(a->isscaling) << "nothing to shrink yet";
    LogCapture log;
    a->GetTeleport();
    // The second call must find the first portal and neither create nor log another.
    a->GetTeleport();
    EXPECT_EQ(FindAllOfType<teleport>().size(), 1u);
    EXPECT_EQ(log.count(" Create                   Cutscene                      Teleport     0000000000000 King_Teleport_Activator"), 1u);
    ASSERT_TRUE(a->_teleport);
    EXPECT_EQ(a->_teleport->transform().position(), Vector3(7.25f, 1, -0.3f));

    a->GetLineEffect();
    SceneObject* lines = FindObject("Teleport_Effect_Lines(Clone)");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->transform().position(), Vector3(7.5f, 1, -0.3f));
    EXPECT_NEAR(lines->transform().eulerAngles().y, 90, 1e-3f);

    a->ScaleDownTeleport();
    Seconds(1);
    // One second at teleportscalespeed 0.5 takes the factor from 1 to about 0.5; the tolerance
    // covers a frame of difference.
    EXPECT_NEAR(a->scalefactor, 0.5f, 0.02f);
    EXPECT_NEAR(a->_teleport->transform().localScale().x, a->scalefactor, 1e-6f);
}

TEST_F(Portal, TheButtonActivatorRevealsTheTeleportsButtonOnceOnLeaving) {
    playerController* hero = Hero(0);
    GUIcontroller* gui = Hud();
    auto* area = Area<teleport_button_activator>("Teleport_Button_Activator", 0);
    Frames(2);
    EXPECT_EQ(area->_guicontroller.get(), gui);
    RectTransform* button = gui->TeleportsButton.get();
    button->sceneObject().SetActive(false);
    LogCapture log;
    SceneObject* goblin = Walker("Goblin", 0);
    Frames(2);
    MoveTo(*goblin, 10);
    Frames(2);
    EXPECT_EQ(log.count("Kavri left the trigger area"), 0u) << "only the hero";

    MoveTo(hero->sceneObject(), 4);
    Frames(2);
    EXPECT_EQ(log.count("Kavri left the trigger area. Activating manual teleport system"), 1u);
    EXPECT_TRUE(button->sceneObject().activeSelf());
    // On this button hiding is false once it is shown; the quest panel's mover has it true while
    // in view.
    EXPECT_FALSE(button->GetComponent<GUIMover>()->hiding) << "slid in";
    // The disabled collider is what keeps a second visit from firing again.
    EXPECT_FALSE(area->GetComponent<BoxCollider>()->enabled());
    MoveTo(hero->sceneObject(), 0);
    Frames(2);
    MoveTo(hero->sceneObject(), 4);
    Frames(2);
    EXPECT_EQ(log.count("Kavri left the trigger area"), 1u) << "once";
}

TEST_F(Portal, AButtonOfTheMenuClosesTheMenu) {
    Hero(0);
    GUIcontroller* gui = Hud();
    Frames(2);
    gui->OpenTeleportGroup();
    ASSERT_TRUE(gui->TeleportGroups->sceneObject().activeSelf());
    auto* button = gui->Teleports.front()->GetComponent<teleport_button>();
    // Turned on by hand, whatever the menu chose to offer, so that the button is active when it is
    // pressed.
    button->sceneObject().SetActive(true);
    ASSERT_NE(button->_GUIcontroller.get(), nullptr);
    button->GetTeleport();
    EXPECT_FALSE(gui->TeleportGroups->sceneObject().activeSelf());
}

}  // namespace
