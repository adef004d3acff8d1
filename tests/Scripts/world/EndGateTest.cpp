// The end gate: shut until opened, then only the hero passes, once: the dungeon's counter, the reach-level
// quest, the fades, the save before the load and the next scene after the fade.
#include "Scripts/world/Level_End.h"

#include "Scripts/world/MusicManager.h"
#include "Scripts/world/triggerable_object.h"
#include "WorldStage.h"
#include "engine/animation/Animator.h"

using namespace engine;

namespace {

// Walks figures into a dungeon's end gate and checks what the passage sets off. A test sets up the
// generator, the hero and, where needed, the HUD and music first, then the gate, which picks up
// references to them; OpenTheGate turns its wall into a trigger and Walk leads someone through.
// The hero's entry raises the dungeon's counter, may count a quest and writes the record, and the
// next scene follows after a timed wait. Tests that loop over cases rebuild the whole stage for
// each one.
class EndGate : public test::WorldStage {
protected:
    // The Goblins Cave's gate template at the origin: its wall (and trigger once open) at x 5.5 .. 6.5.
    Level_End* Gate(const std::string& dungeon = "Goblins_Cave") {
        // The default is the Goblins Cave gate even in tests of other level types, because the
        // counter and the quest follow the generator's levelType and not the gate's folder.
        SceneObject* copy = Instantiate(*Resources::LoadTemplate("Levels/" + dungeon + "/End_Gate"), Vector3::zero(),
                                        Quaternion::identity());
        return copy->GetComponent<Level_End>();
    }
    // Reads the record back from the main save file, so a test can compare what was written with
    // the live data. Returns false when there is no such file.
    bool Stored(PlayerData& out) {
        std::string text;
        if (!fs->ReadAllText(GameProgressHandler::MainFileName, text)) return false;
        RecordFromJson(text, out);
        return true;
    }
    // x 2 lies outside the gate and x 6 inside its 5.5 .. 6.5 span. Starting from outside makes
    // every call a fresh entry, and the frames in between let the physics notice each move.
    void Walk(SceneObject& who) {
        MoveTo(who, 2);
        Frames(4);
        MoveTo(who, 6);
        Frames(4);
    }
};

TEST_F(EndGate, ShutUntilOpenedThenOnlyTheHeroPassesOnce) {
    Generator(LevelType::GoblinsCave);
    playerController* hero = Hero(2);
    Data().goblinLevel = 3;
    Level_End* gate = Gate();
    Frames(2);
    EXPECT_FALSE(gate->GetComponent<BoxCollider>()->isTrigger()) << "solid while shut";
    // The generator and the hero exist before the gate does, so the gate can find them by itself
    // in the frames just run.
    EXPECT_EQ(gate->level_Generator.get(), FindFirstOfType<Level_Generator>());
    EXPECT_EQ(gate->playerController.get(), hero);
    ASSERT_TRUE(gate->Wall_Door && gate->Wall_Machine);

    LogCapture log;
    gate->OpenTheGate();
    EXPECT_TRUE(gate->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_TRUE(gate->Wall_Door->GetComponent<Animation>()->isPlaying());
    EXPECT_TRUE(gate->Wall_Machine->GetComponent<Animation>()->isPlaying());

    // The three others take the very path the hero takes later. The lower-case "player" would slip
    // through a name check that ignored case.
    for (const char* other : {"Goblin_Club(Clone)", "Weapon", "player"}) Walk(*Walker(other, 2));
    EXPECT_FALSE(gate->isTriggered);
    EXPECT_EQ(log.count("Level End"), 0u);

    Walk(hero->sceneObject());
    EXPECT_TRUE(gate->isTriggered);
    Walk(hero->sceneObject());  // out and in again while the fade runs
    EXPECT_EQ(log.count("Level End"), 1u);
    // 3 becomes 4 and not 5, although the hero entered twice.
    EXPECT_EQ(Data().goblinLevel, 4);
}

TEST_F(EndGate, TheCounterOfTheLevelTypeAndTheSaveBeforeTheLoad) {
    struct Case {
        LevelType type;
        int PlayerData::*counter;  // none for the types without one
    };
    const Case cases[] = {
        {LevelType::SpidersNest, &PlayerData::spiderLevel},      {LevelType::GoblinsCave, &PlayerData::goblinLevel},
        {LevelType::DwarvenRooms, &PlayerData::dwarvenroomsLevel}, {LevelType::Eternal_Forge, &PlayerData::workshopsLevel},
        {LevelType::Verdant_Depths, &PlayerData::watercaveLevel},  {LevelType::ThroneRoom, nullptr},
        {LevelType::Tutorial, nullptr},
    };
    int PlayerData::*all[] = {&PlayerData::spiderLevel, &PlayerData::goblinLevel, &PlayerData::dwarvenroomsLevel,
                              &PlayerData::workshopsLevel, &PlayerData::watercaveLevel};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Each case needs a new stage, since a gate passes the hero only once and the last case
        // has already changed the record.
        TearDown();
        SetUp();
        for (auto f : all) Data().*f = 3;
        Generator(c.type);
        playerController* hero = Hero(2);
        Level_End* gate = Gate();
        // The gate loads LevelSceneIndex + 1, here scene 3, so the check below that scene 3 is not
        // yet active proves that the save came before the load.
        gate->LevelSceneIndex = 2;
        Frames(2);
        gate->OpenTheGate();
        Walk(hero->sceneObject());
        ASSERT_TRUE(gate->isTriggered);
        // The counter of the level type goes from 3 to 4 and the others stay at 3. For the throne
        // room and the tutorial the pointer is null and equals none of them, so all five must stay
        // at 3.
        for (auto f : all) EXPECT_EQ(Data().*f, f == c.counter ? 4 : 3);
        // Saved while this scene still runs.
        EXPECT_NE(Scene(), 3);
        PlayerData stored;
        ASSERT_TRUE(Stored(stored));
        for (auto f : all) EXPECT_EQ(stored.*f, Data().*f);
    }
}

TEST_F(EndGate, TheNextSceneLoadsAfterTheFadeAndASecondAndNotWhilePaused) {
    Generator(LevelType::SpidersNest);
    playerController* hero = Hero(2);
    GUIcontroller* gui = Hud();
    SceneObject* music = Instantiate(*Resources::LoadTemplate("MusicManager"));
    Level_End* gate = Gate("Spiders_Nest");
    Frames(2);
    ASSERT_EQ(gate->GUIController.get(), gui);
    // The wait is the HUD's fade time plus one second, here 1.5 + 1 = 2.5 s, which the timings
    // below rely on.
    gui->fadeTime = 1.5f;
    // The picture is cleared at once, so that an alpha of 1 later on can only come from the gate's
    // fade.
    gui->Fade->CrossFadeAlpha(0, 0, true);
    Frames(1);
    ASSERT_FLOAT_EQ(gui->Fade->canvasRendererAlpha(), 0);
    gate->OpenTheGate();
    // A portal type is set on purpose; starting from None, the check that the gate resets it would
    // prove nothing.
    playerController::SetLastUsedTeleportType(LevelType::GoblinsCave);
    const int before = Scene();
    Walk(hero->sceneObject());
    ASSERT_TRUE(gate->isTriggered);
    EXPECT_EQ(playerController::LastUsedTeleportType(), LevelType::None) << "the next level is entered on foot";
    EXPECT_TRUE(music->GetComponent<MusicManager>()->holdsOriginalVolume()) << "the music ducks";
    Seconds(1);
    EXPECT_FLOAT_EQ(gui->Fade->canvasRendererAlpha(), 1) << "the picture is out";

    Time::setTimeScale(0);
    // Five seconds is more than the 1.5 s still to wait, so a countdown that ignored the time
    // scale would load the scene here.
    Seconds(5);
    EXPECT_EQ(Scene(), before) << "paused: the wait stands still";
    Time::setTimeScale(1);
    // 1 + 1.3 = 2.3 s of scaled time is still below 2.5 s; the next 0.4 s brings it to 2.7 s and
    // past the load.
    Seconds(1.3f);  // 1 s of 2.5 s had passed before the pause
    EXPECT_EQ(Scene(), before);
    Seconds(0.4f);
    EXPECT_EQ(Scene(), 6) << "LevelSceneIndex 5 + 1: the Spiders Nest again";
}

TEST_F(EndGate, WithoutHudOrMusicTheGateWaitsTheUsualFadeAndLoads) {
    Generator(LevelType::DwarvenRooms);
    playerController* hero = Hero(2);
    Level_End* gate = Gate("Dwarven_Rooms");
    Frames(2);
    LogCapture log;
    gate->OpenTheGate();
    Walk(hero->sceneObject());
    ASSERT_TRUE(gate->isTriggered);
    const int before = Scene();
    // With no HUD to give a fade time the gate uses its own. The load falls between 2.8 s and 3.2
    // s, which is about two seconds of fade and the extra second.
    Seconds(2.8f);
    EXPECT_EQ(Scene(), before);
    Seconds(0.4f);
    EXPECT_EQ(Scene(), 4);
    // A missing HUD or music manager is a permitted state, so it must not leave an error line
    // either.
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Error) ADD_FAILURE() << l.text;
}

TEST_F(EndGate, AReachLevelQuestCountsOnlyAtAGateOfItsOwnDungeonAboveIndex50) {
    struct Case {
        LevelType questLevel, gateLevel;
        RandomQuestType random;
        int index, counted;
    };
    // Each failing case differs from the first in one condition that matters: the gate's dungeon,
    // the index or the quest type. Index 51 counts and 50 does not, so the limit itself is
    // excluded.
    const Case cases[] = {
        {LevelType::GoblinsCave, LevelType::GoblinsCave, RandomQuestType::ReachLevel, 51, 1},
        {LevelType::GoblinsCave, LevelType::SpidersNest, RandomQuestType::ReachLevel, 51, 0},
        {LevelType::GoblinsCave, LevelType::GoblinsCave, RandomQuestType::ReachLevel, 50, 0},
        {LevelType::GoblinsCave, LevelType::GoblinsCave, RandomQuestType::KillEnemy, 60, 0},
        {LevelType::Verdant_Depths, LevelType::Verdant_Depths, RandomQuestType::ReachLevel, 70, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TearDown();
        SetUp();
        Data().questobjectCounter = 2;
        Generator(c.gateLevel);
        Quests(c.index, c.questLevel, c.random);
        playerController* hero = Hero(2);
        Level_End* gate = Gate();
        Frames(2);
        gate->OpenTheGate();
        Walk(hero->sceneObject());
        ASSERT_TRUE(gate->isTriggered);
        // The counter starts at 2, so a counted passage gives 3 and an uncounted one leaves 2,
        // which also rules out a reset to zero.
        EXPECT_EQ(Data().questobjectCounter, 2 + c.counted);
    }
}

TEST_F(EndGate, EachDungeonsGateLeadsOneLevelDeeperIntoItself) {
    const std::pair<const char*, int> dungeons[] = {
        {"Goblins_Cave", 3}, {"Dwarven_Rooms", 4}, {"Spiders_Nest", 6}, {"Eternal_Forge", 7}, {"Verdant_Depths", 8}};
    for (auto [name, index] : dungeons) {
        SceneObject* t = Resources::LoadTemplate(std::string("Levels/") + name + "/End_Gate");
        ASSERT_NE(t, nullptr) << name;
        // The stored index is one below the scene it leads to: the Spiders Nest gate holds 5 and
        // loads scene 6. This reads the templates only; nothing is instantiated.
        EXPECT_EQ(t->GetComponent<Level_End>()->LevelSceneIndex + 1, index) << name;
        Transform* area = t->transform().Find("Level_End_Trigger");
        ASSERT_NE(area, nullptr) << name;
        // The child area needs this component besides the Level_End on the root, so a template
        // that lost it fails here.
        EXPECT_NE(area->sceneObject().GetComponent<triggerable_object>(), nullptr) << name;
    }
}

}  // namespace
