// The quests: resolving the record's index, completing in order, the ending, the generated quests, the quest
// panel's hand-over and per-frame rules, its level line and layout, quest items, markers and the trigger.
// Code-built managers carry a list of 51 definitions like the shipped one; scenario cases load shipped
// scenes from a stored record.
#include <memory>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "Scripts/app/MirrorUIExclude.h"
#include "Scripts/items/Skill.h"
#include "Scripts/items/playerSkill.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Exclamation.h"
#include "Scripts/world/NPC_controller.h"
#include "Scripts/world/QuestGiver.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/Quest_Trigger.h"
#include "Scripts/world/Smith_Behaviour.h"
#include "Scripts/world/quest_item.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Rendering.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

// Follows a quest from the stored record to the screen: Boot installs a PlayerData, a
// Quest_Manager resolves its index into an active Quest, QuestCompleted advances the index, and
// the panel's hand-over makes the manager resolve the next one. QuestStage builds managers in
// code, QuestScene loads whole scenes and QuestItems adds things to collect. Boot must come before
// the manager or the scene, because their start-up reads the record. The record, the time scale
// and g_calls are shared by everything in a test. Time is counted in frames, 64 to a second.
constexpr int kSecond = 64;  // frames
// The indices run from 0 to 50. The last story quest is 49, so 50 still has a list entry although
// the story is over.
constexpr int kStoryCount = 51;

// Expected texts take the same lookup as the tested code, so a reworded translation does not break
// them. A key that does not exist gives the same result on both sides.
std::string L(const char* key) { return Localization::GetLocalizedString(key); }

std::vector<std::string> Names(const Quest& q) {
    std::vector<std::string> out;
    // An empty entry is written out instead of skipped, so a list with a hole cannot compare equal
    // to a shorter one.
    for (const auto& t : q.QuestDependentObjects) out.push_back(t ? t->name() : "<none>");
    return out;
}

// Records the calls the quest flow makes on the scene's NPCs and smith, with the quest index at the time.
std::vector<std::string>* g_calls = nullptr;
class RecordingNPC : public NPC_controller {
public:
    // Stands in for the real dialogue work and does not call it. Noting the index proves the
    // order: "npc 13" after completing quest 12 means the record had already moved on.
    void CalculateDialogues() override {
        // g_calls is null except in the test that sets it, so elsewhere a call is simply dropped.
        if (g_calls) g_calls->push_back("npc " + std::to_string(GameProgressHandler::playerData()->activeQuestIndex));
    }
};
class RecordingSmith : public Smith_Behaviour {
public:
    // Writes to the same list as the NPCs, so one comparison covers the order between NPCs and
    // smith as well as the index each of them saw.
    void ActivateShopTableAssets() override {
        if (g_calls) g_calls->push_back("smith " + std::to_string(GameProgressHandler::playerData()->activeQuestIndex));
    }
};
// A quest panel that writes down the portals it is handed.
class PortalGiver : public QuestGiver {
public:
    std::vector<SceneObject*> portals;
    int calls = 0;
    // Does not call the base version, so no portal is put in the scene and the Teleports button is
    // not touched; the call is just counted and its argument kept.
    void QuestGetTeleport(SceneObject* teleport) override {
        ++calls;
        portals.push_back(teleport);
    }
};

class QuestStage : public test::LevelStage {
protected:
    // g_calls points at a vector local to a test, so it must be cleared before anything later
    // could write through it. The time scale is put back here because a failed ASSERT leaves a
    // paused test before its own reset.
    void TearDown() override {
        g_calls = nullptr;
        Time::setTimeScale(1);
        test::LevelStage::TearDown();
    }

    // Fills in just the index and the level type; all other fields keep their defaults. The
    // object's name matters, since tests recognise the active quest by it.
    Quest* Def(int index, LevelType type, const std::string& name) {
        SceneObject* o = CreateObject(name);
        auto* q = o->AddComponent<Quest>();
        q->index = index;
        q->levelType = type;
        return q;
    }
    // A manager with a story of 51 entries (the last the first after the story) and its generated quest; its
    // creation step resolves the record's quest.
    Quest_Manager* Manager(int count = kStoryCount) {
        SceneObject* o = CreateObject("Quest_Manager");
        // Kept inactive until the list and the generated quest are in place, because activation
        // runs the step that resolves the record. Activated earlier, it would find an empty list.
        o->SetActive(false);
        auto* m = o->AddComponent<Quest_Manager>();
        for (int i = 0; i < count; ++i) m->Quests.push_back(Def(i, LevelType::SpidersNest, "Quest_" + std::to_string(i)));
        // Index -1 matches no stored quest, so the first Load past the list has to build this
        // definition. ThroneRoom is the level that later shows up when a kind leaves the level
        // alone.
        random = Def(-1, LevelType::ThroneRoom, "Random_Quest");
        m->RandomQuest = random;
        o->SetActive(true);
        return m;
    }
    // The generated quest of the latest Manager call. A test that makes a second manager must keep
    // the earlier pointer itself.
    Quest* random = nullptr;
};

// ---------------------------------------------------------------- resolving the record's quest

TEST_F(QuestStage, LoadResolvesTheStoryTheFirstAfterItAndTheGeneratedQuest) {
    // The expected kind past the story follows (index - 21) % 8. For 50 that is 29 % 8 = 5,
    // Get_Skill_Level; for 51 it is 6, Open_Chest; for 73 it is 52 % 8 = 4, Get_Gold. Story quests
    // 0 and 49 show KillEnemy.
    struct Case {
        int index;
        bool wasActive;
        const char* active;  // the object name of the active quest
        bool nowActive;
        RandomQuestType type;
    } cases[] = {
        {0, false, "Quest_0", true, RandomQuestType::KillEnemy},
        {49, false, "Quest_49", true, RandomQuestType::KillEnemy},
        // The entry at count - 1 stays itself at its own index; its kind is still worked out.
        {50, false, "Quest_50", true, RandomQuestType::Get_Skill_Level},
        {51, false, "Random_Quest", false, RandomQuestType::Open_Chest},
        {73, true, "Random_Quest", true, RandomQuestType::Get_Gold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        PlayerData d;
        d.activeQuestIndex = c.index;
        d.questisActive = c.wasActive;
        d.tutorialIndex = 8;
        Boot(d);
        Quest_Manager* m = Manager();
        ASSERT_NE(m->activeQuest(), nullptr);
        EXPECT_EQ(m->activeQuest()->name(), c.active);
        // A quest from the list switches the flag on even when it was stored as false, while a
        // generated quest keeps the stored value: 51 stays false and 73 stays true.
        EXPECT_EQ(Data().questisActive, c.nowActive);
        EXPECT_EQ(Data().activeQuestIndex, c.index);
        EXPECT_EQ(m->randomQuestType, c.type);
        EXPECT_EQ(m->LastStoryQuestIndex(), 49);
        // The one generated definition serves every index past the list, so Load has to write the
        // current index into it.
        if (c.index > 50) { EXPECT_EQ(m->activeQuest()->index, c.index); }
    }
}

TEST_F(QuestStage, TheTutorialRunsQuestZeroOnlyWithinTheStory) {
    // With the tutorial unfinished, indices up to 50 are put back to 0, so 7 and 50 both become 0.
    // Index 60 lies past the list and is kept.
    struct Case {
        int stored;
        int after;
    } cases[] = {{7, 0}, {50, 0}, {60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerData d;
        d.activeQuestIndex = c.stored;
        d.tutorialIndex = 2;
        Boot(d);
        rt->LoadScene(1);
        Frames(2);
        auto* m = FindObject("Quest_Manager")->GetComponent<Quest_Manager>();
        EXPECT_EQ(Data().activeQuestIndex, c.after);
        // The record starts with the flag at its default, so quest 0 has to switch it on.
        EXPECT_EQ(Data().questisActive, c.after == 0) << "past the story the flag is left as it was";
        ASSERT_NE(m->activeQuest(), nullptr);
        EXPECT_EQ(m->activeQuest()->index, c.after);
        // A panel shows nothing in the tutorial.
        if (SceneObject* panel = FindObject("Quest_Panel", true)) {
            EXPECT_EQ(panel->GetComponent<QuestGiver>()->_quest.get(), nullptr);
        }
    }
}

TEST_F(QuestStage, ABrokenRecordOrListGivesNoQuestAndAWarning) {
    LogCapture log;
    PlayerData d;
    // A negative index would reach in front of the list; the manager must answer with no quest and
    // a warning that names the value.
    d.activeQuestIndex = -2;
    Boot(d);
    Quest_Manager* m = Manager();
    EXPECT_EQ(m->activeQuest(), nullptr);
    EXPECT_TRUE(log.contains("activeQuestIndex -2 is below 0"));
    // A list entry that is missing.
    Data().activeQuestIndex = 4;
    m->Quests[4] = nullptr;
    // Load is called directly, since the creation step has already run with the old index. The
    // earlier null result cannot hide a failure here, because the warning must name entry 4.
    m->Load();
    EXPECT_EQ(m->activeQuest(), nullptr);
    EXPECT_TRUE(log.contains("entry 4 of Quests is empty"));
}

// ---------------------------------------------------------------- completing

TEST_F(QuestStage, QuestCompletedRunsItsStepsInOrder) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Boot(12);
    // A leftover count, so that the 0 checked below shows the reset and not a fresh record.
    Data().questobjectCounter = 3;
    SceneObject* panel = CreateObject("Quest_Panel");
    // The panel stays off until the manager exists, then registers with it on activation, which
    // the ASSERT below confirms. Without that link completing would start no hand-over.
    panel->SetActive(false);
    auto* giver = panel->AddComponent<QuestGiver>();
    CreateObject("NPC_A")->AddComponent<RecordingNPC>();
    CreateObject("NPC_B")->AddComponent<RecordingNPC>();
    CreateObject("Smith")->AddComponent<RecordingSmith>();
    Quest_Manager* m = Manager();
    panel->SetActive(true);
    ASSERT_EQ(m->questGiver.get(), giver);
    LogCapture log;
    m->QuestCompleted(12);
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "QuestCompleted 12"));
    EXPECT_EQ(Data().activeQuestIndex, 13);
    EXPECT_EQ(Data().questobjectCounter, 0);
    EXPECT_TRUE(Data().questisActive);
    EXPECT_TRUE(giver->handingOver()) << "the hand-over runs";
    // Both NPCs come before the smith and all three see 13, so the index must be advanced before
    // they are asked to recalculate.
    EXPECT_EQ(calls, (std::vector<std::string>{"npc 13", "npc 13", "smith 13"}));
    EXPECT_FALSE(Data().gameCompleted);
    // The hand-over resolves the new quest after the check mark's second and the slide-out second.
    EXPECT_EQ(m->activeQuest()->index, 12);
    // Two seconds are 128 frames: 64 for the check mark and 64 for sliding out. The two extra
    // frames let the routine finish its last step.
    Frames(2 * kSecond + 2);
    EXPECT_EQ(m->activeQuest()->index, 13);
    EXPECT_EQ(giver->_quest->index, 13);
    EXPECT_FALSE(giver->handingOver());
}

TEST_F(QuestStage, TheLastStoryQuestPlaysTheCreditsOnceFourSecondsLater) {
    Boot(49);
    // The credits are added under the object named Canvas, so one has to exist before the quest
    // completes.
    CreateObject("Canvas")->AddComponent<RectTransform>();
    Quest_Manager* m = Manager();
    // Counts direct children by their clone name instead of looking for one, so a second copy
    // would be noticed.
    auto credits = [] {
        int n = 0;
        for (Transform* c : FindObject("Canvas")->transform().children())
            if (c->sceneObject().name() == "Credits_Panel(Clone)") ++n;
        return n;
    };
    m->QuestCompleted(49);
    EXPECT_TRUE(Data().gameCompleted);
    EXPECT_EQ(Data().activeQuestIndex, 50);
    // Frame 252 is just short of the 256 that make four seconds; the next six reach 258. The gap
    // on both sides allows for a frame of rounding.
    Frames(4 * kSecond - 4);
    EXPECT_EQ(credits(), 0);
    Frames(6);
    ASSERT_EQ(credits(), 1);
    // The last child of a canvas is drawn on top, so the credits must be the newest child to cover
    // the HUD.
    Transform* panel = FindObject("Canvas")->transform().children().back();
    EXPECT_EQ(panel->localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(panel->sceneObject().activeSelf());
    // Completing it again later does not replay them.
    Data().activeQuestIndex = 49;
    m->QuestCompleted(49);
    Frames(6 * kSecond);
    EXPECT_EQ(credits(), 1);
}

TEST_F(QuestStage, APassedRecordGetsTheCreditsOnEnteringOnlyTheThroneRoom) {
    // Four things decide it: scene 2, an index of at least 50, gameCompleted still false, and all
    // of them together. Each of the last three rows breaks one: the index is 49, the flag is
    // already set, or the scene is 3.
    struct Case {
        int scene;
        int index;
        bool completed;
        bool credits;
    } cases[] = {{2, 50, false, true}, {2, 60, false, true}, {2, 49, false, false},
                 {2, 55, true, false}, {3, 50, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + " quest " + std::to_string(c.index));
        PlayerData d;
        d.activeQuestIndex = c.index;
        d.tutorialIndex = 8;
        d.gameCompleted = c.completed;
        Boot(d);
        rt->LoadScene(c.scene);
        Frames(5 * kSecond);
        EXPECT_EQ(FindObject("Credits_Panel(Clone)") != nullptr, c.credits);
        // The flag may turn true just where the credits were shown; a record that had it keeps it.
        EXPECT_EQ(Data().gameCompleted, c.completed || c.credits);
    }
}

TEST_F(QuestStage, StartNewQuestAndTheRestartLevel) {
    Boot(3);
    Data().questobjectCounter = 2;
    Data().spiderLevel = 6;
    Data().questRestartOnThisLevel = 11;
    Quest_Manager* m = Manager();
    LogCapture log;
    // Starting a quest directly skips the hand-over: index, counter and active quest all change
    // within this call, with no frames in between.
    m->StartNewQuest(m->Quests[7].get());
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "StartNewQuest Quest_7 (Quest)"));
    EXPECT_EQ(Data().activeQuestIndex, 7);
    EXPECT_EQ(Data().questobjectCounter, 0);
    EXPECT_EQ(m->activeQuest()->index, 7);

    // Each playable level type reads its own level number from the record. The Throne Room and the
    // tutorial have none here, so the earlier 11 must stay.
    struct Case {
        LevelType type;
        int expected;
    } cases[] = {{LevelType::SpidersNest, 6}, {LevelType::GoblinsCave, 2}, {LevelType::DwarvenRooms, 3},
                 {LevelType::Eternal_Forge, 4}, {LevelType::Verdant_Depths, 5}, {LevelType::ThroneRoom, 11},
                 {LevelType::Tutorial, 11}};
    // All level numbers differ, so reading the wrong field gives a wrong value instead of passing
    // by chance.
    Data().goblinLevel = 2;
    Data().dwarvenroomsLevel = 3;
    Data().workshopsLevel = 4;
    Data().watercaveLevel = 5;
    for (const Case& c : cases) {
        // Set again for each row, because the row before has overwritten it and an unchanged value
        // must be told from a written one.
        Data().questRestartOnThisLevel = 11;
        m->activeQuest()->levelType = c.type;
        m->SetRestartQuestStartLevel();
        EXPECT_EQ(Data().questRestartOnThisLevel, c.expected) << static_cast<int>(c.type);
    }
}

// ---------------------------------------------------------------- generated quests

TEST_F(QuestStage, GeneratedQuestsByIndex) {
    // The targets below come from these values: gold 130 + 200 = 330, skill level 4 + 1 = 5, and
    // two levels more for a place, so spiders 5 + 2 = 7, goblins 8 and dwarves 9.
    PlayerData d;
    d.tutorialIndex = 8;
    d.playerGold = 130;
    d.playerSkillLevel = 4;
    d.spiderLevel = 5;
    d.goblinLevel = 6;
    d.dwarvenroomsLevel = 7;
    Boot(d);
    Quest_Manager* m = Manager();
    const std::string reach = L("reach") + " ";
    const std::string level = " " + L("level") + " ";
    // The kinds repeat every eight indices, while the details change from round to round:
    // ReachLevel names the Spiders Nest at 52, the Dwarven Rooms at 60 and the Goblins Cave at 68.
    // The rows run in index order, which matters, because a kind that sets no level keeps the one
    // from the row before.
    struct Case {
        int index;
        RandomQuestType type;
        std::vector<std::string> templates;
        int target;
        std::string title;
        LevelType level;  // None: kept from the quest before
        int counter;      // -1: left as it was
    } cases[] = {
        {51, RandomQuestType::Open_Chest, {}, 1, L("open chest") + " 1", LevelType::None, -1},
        {52, RandomQuestType::ReachLevel, {}, 7, reach + L("menu_spiders_nest") + level + "7", LevelType::SpidersNest, 5},
        {53, RandomQuestType::KillEnemy, {"Goblin_Elite"}, 10, L("kill") + " 10 " + L("goblin_elite"), LevelType::DwarvenRooms, -1},
        {54, RandomQuestType::KillBoss, {"Troll_Elite"}, 1, L("kill") + " 1 " + L("troll_elite"), LevelType::DwarvenRooms, -1},
        {55, RandomQuestType::FindFood, {"Quest_Food", "Quest_Food_02"}, 4, L("quest_description_14"), LevelType::None, -1},
        {56, RandomQuestType::Defend_Throne_Room, {}, 4, L("quest_description_16"), LevelType::ThroneRoom, -1},
        {57, RandomQuestType::Get_Gold, {}, 330, "Collect 330 gold", LevelType::None, 0},
        {58, RandomQuestType::Get_Skill_Level, {}, 5, L("reach_skill_level") + " 5", LevelType::None, 4},
        {59, RandomQuestType::Open_Chest, {}, 1, L("open chest") + " 1", LevelType::None, -1},
        {60, RandomQuestType::ReachLevel, {}, 9, reach + L("menu_dwarven_rooms") + level + "9", LevelType::DwarvenRooms, 7},
        {61, RandomQuestType::KillEnemy, {"Goblin_Archer"}, 10, L("kill") + " 10 " + L("goblin_archer"), LevelType::GoblinsCave, -1},
        {62, RandomQuestType::KillBoss, {"Orc_Elit"}, 1, L("kill") + " 1 " + L("orc_elite"), LevelType::DwarvenRooms, -1},
        {64, RandomQuestType::Defend_Throne_Room, {}, 1, L("quest_description_16"), LevelType::ThroneRoom, -1},
        {67, RandomQuestType::Open_Chest, {}, 1, L("open chest") + " 1", LevelType::None, -1},
        {68, RandomQuestType::ReachLevel, {}, 8, reach + L("menu_goblin_cave") + level + "8", LevelType::GoblinsCave, 6},
        {69, RandomQuestType::KillEnemy, {"Spider_Ground", "Spider_Ground_Spit", "Spider_Large"}, 20,
         L("kill") + " 20 " + L("spiders"), LevelType::SpidersNest, -1},
        {70, RandomQuestType::KillBoss, {"Spider_Boss"}, 1, L("kill") + " 1 " + L("spider_boss"), LevelType::SpidersNest, -1},
    };
    // The 100 inside this text is what the target replaces, which is how 330 gets into "Collect
    // 330 gold". Without it the gold titles below could not come out as expected.
    EXPECT_EQ(L("collect_gold").find("100") != std::string::npos, true) << "the English text holds its placeholder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const LevelType before = random->levelType;
        Data().activeQuestIndex = c.index;
        // 99 is a value no kind writes here, so finding it afterwards means the counter was left
        // alone.
        Data().questobjectCounter = 99;
        m->Load();
        // The same object is rewritten for each index, so anything a kind does not need must be
        // cleared. The empty template list at 56 checks that the food of 55 is gone.
        ASSERT_EQ(m->activeQuest(), random);
        EXPECT_EQ(m->randomQuestType, c.type);
        EXPECT_EQ(random->index, c.index);
        EXPECT_EQ(Names(*random), c.templates);
        EXPECT_EQ(random->MaxDependentObjects, c.target);
        EXPECT_EQ(random->RandomQuestDescription, c.title);
        if (c.type == RandomQuestType::FindFood)
            EXPECT_TRUE(random->levelType == LevelType::DwarvenRooms || random->levelType == LevelType::GoblinsCave);
        else
            EXPECT_EQ(random->levelType, c.level == LevelType::None ? before : c.level);
        // ReachLevel and Get_Skill_Level start the counter at the present level, 5 of 7 for
        // example, and Get_Gold starts it at 0; the others do not touch it.
        EXPECT_EQ(Data().questobjectCounter, c.counter < 0 ? 99 : c.counter);
    }
    // The title joins its pieces around the target: a text without the placeholder keeps its words.
    EXPECT_FALSE(Localization::HasKey(Localization::kDefaultTable, "open chest"));
}

TEST_F(QuestStage, FoodIsDrawnBetweenItsTwoLevels) {
    Boot(55);
    Quest_Manager* m = Manager();
    bool dwarven = false, goblins = false;
    // If both levels are equally likely, 40 draws giving just one of them have a chance of 1 in 2
    // to the power of 39, so a failure is not bad luck.
    for (int run = 0; run < 40; ++run) {
        // Load skips the building when the definition already carries the record's index, which
        // would leave the first draw in place for all 40 runs.
        random->index = -1;  // built again
        m->Load();
        dwarven |= random->levelType == LevelType::DwarvenRooms;
        goblins |= random->levelType == LevelType::GoblinsCave;
    }
    EXPECT_TRUE(dwarven && goblins);
}

TEST_F(QuestStage, AllSkillsAtTheirMaximumTurnTheSkillQuestIntoAChest) {
    // An empty skill list must not count as all maxed; otherwise a new player would be given
    // chests in place of skill quests.
    struct Case {
        const char* what;
        int belowMax;  // how many levels the first skill lacks; -1: no skills at all
        RandomQuestType type;
    } cases[] = {{"all maxed", 0, RandomQuestType::Open_Chest},
                 {"one short", 1, RandomQuestType::Get_Skill_Level},
                 {"no skills", -1, RandomQuestType::Get_Skill_Level}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boot returns the live record. The skills are added to it before Manager runs, because
        // the creation step already picks the kind.
        PlayerData& d = Boot(58);
        if (c.belowMax >= 0)
            for (int i = 0; i < Skill_TypeCount; ++i) {
                auto type = static_cast<Skill_Type>(i);
                const Skill* def = Resources::Load<Skill>(std::string("Skills/") + Skill_TypeName(type));
                ASSERT_NE(def, nullptr);
                // Just the first skill is lowered, so "one short" checks that a single skill below
                // its maximum keeps the skill quest.
                d.skills_Container.push_back(std::make_unique<playerSkill>(type, def->maximum_level - (i == 0 ? c.belowMax : 0)));
            }
        Quest_Manager* m = Manager();
        EXPECT_EQ(m->AllSkillsMaxed(), c.type == RandomQuestType::Open_Chest);
        EXPECT_EQ(m->randomQuestType, c.type);
        // A chest quest needs one chest; a skill quest asks for the present skill level plus one.
        EXPECT_EQ(random->MaxDependentObjects, c.type == RandomQuestType::Open_Chest ? 1 : d.playerSkillLevel + 1);
    }
}

TEST_F(QuestStage, TheSameIndexIsNotBuiltAgainButItsKindIs) {
    PlayerData d;
    d.activeQuestIndex = 57;
    d.playerGold = 100;
    Boot(d);
    Quest_Manager* m = Manager();
    EXPECT_EQ(random->MaxDependentObjects, 300);
    // Building again would give 5000 + 200 = 5200 as the target and set the counter to 0, so the
    // old 300 and the 42 below prove that nothing was rebuilt.
    Data().playerGold = 5000;
    Data().questobjectCounter = 42;
    // The kind lives in the manager and not in the quest, so a new manager has to work it out even
    // for a finished definition. A wrong value here shows that Load does so.
    m->randomQuestType = RandomQuestType::KillEnemy;
    m->Load();
    EXPECT_EQ(random->MaxDependentObjects, 300);
    EXPECT_EQ(random->RandomQuestDescription, "Collect 300 gold");
    EXPECT_EQ(Data().questobjectCounter, 42);
    EXPECT_EQ(m->randomQuestType, RandomQuestType::Get_Gold);
    // A second manager in the run (the next scene) shares the definition: still unchanged.
    Quest* shared = random;
    Quest_Manager* next = Manager();
    // This manager has already built its own definition on creation. Swapping in the shared one,
    // which carries index 57, makes the next Load meet a finished quest.
    next->RandomQuest = shared;
    next->Load();
    EXPECT_EQ(next->activeQuest(), shared);
    EXPECT_EQ(shared->MaxDependentObjects, 300);
}

TEST_F(QuestStage, KindsBelowTheTableChangeOnlyTheIndex) {
    // A short list makes the generated quests start below index 21: kind and variant lie outside the table.
    Boot(6);
    // Five entries are indices 0 to 4, so 6 already calls for the generated quest although no kind
    // is meant for it.
    Quest_Manager* m = Manager(5);
    EXPECT_EQ(m->activeQuest(), random);
    EXPECT_EQ(random->index, 6);
    // In C++ the remainder keeps the sign: -15 % 8 is -7, which is no kind in the table. The cast
    // compares the raw number, and the fields below must still hold what Manager gave them.
    EXPECT_EQ(static_cast<int>(m->randomQuestType), (6 - 21) % 8);
    EXPECT_EQ(random->MaxDependentObjects, 0);
    EXPECT_TRUE(random->RandomQuestDescription.empty());
    EXPECT_EQ(random->levelType, LevelType::ThroneRoom);
}

TEST_F(QuestStage, AReachedLevelCompletesTwoSecondsIntoTheScene) {
    // Quest 52 asks for level 5 + 2 = 7, so 7 completes and 6 does not. Quest 53 is a kill quest
    // with a target of 10; even 20 must not complete it, because this check is for reached levels
    // alone.
    struct Case {
        int index;
        int counter;
        bool completes;
    } cases[] = {{52, 7, true}, {52, 6, false}, {53, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index * 100 + c.counter);
        PlayerData d;
        d.activeQuestIndex = c.index;
        d.spiderLevel = 5;
        Boot(d);
        Quest_Manager* m = Manager();
        // The build has already written the present level into the counter, so the test value goes
        // in after it.
        Frames(1);
        Data().questobjectCounter = c.counter;
        LogCapture log;
        // With the frame above this is frame 125, short of the 128 that make two seconds; six more
        // reach 131.
        Frames(2 * kSecond - 4);
        EXPECT_FALSE(log.contains("QuestCompleted"));
        Frames(6);
        EXPECT_EQ(log.contains("QuestCompleted " + std::to_string(c.index)), c.completes);
        // Once per scene.
        Data().activeQuestIndex = c.index;
        Data().questobjectCounter = c.counter;
        log.clear();
        Frames(3 * kSecond);
        EXPECT_FALSE(log.contains("QuestCompleted " + std::to_string(c.index)));
        (void)m;
    }
}

// ---------------------------------------------------------------- the trigger

TEST_F(QuestStage, AQuestTriggerIsUsedUpByItsFirstTouch) {
    // The first touch by the hero uses the trigger up even when another quest is active, as the
    // third row shows. Both player names count; a goblin leaves it unused.
    struct Case {
        const char* who;
        int active;
        bool completes;
        bool usedUp;
    } cases[] = {{"Player", 3, true, true},
                 {"Player_Main_Menu", 3, true, true},
                 {"Player", 4, false, true},
                 {"Goblin", 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " at " + std::to_string(c.active));
        Boot(c.active);
        Manager();
        SceneObject* o = CreateObject("Trigger");
        auto* trigger = o->AddComponent<Quest_Trigger>();
        trigger->questindex = 3;
        ASSERT_NE(trigger->questManager.get(), nullptr);
        auto* other = CreateObject(c.who)->AddComponent<BoxCollider>();
        LogCapture log;
        // The contact is handed over directly, so no physics step or collider overlap is needed.
        trigger->OnTriggerStay(*other);
        EXPECT_EQ(log.contains("QuestCompleted 3"), c.completes);
        EXPECT_EQ(trigger->activated, c.usedUp);
        // The quest it names becoming active later in the visit completes nothing.
        Data().activeQuestIndex = 3;
        log.clear();
        trigger->OnTriggerStay(*other);
        // This comes out false in all four rows: three triggers are used up and the goblin is not
        // the hero. The second touch must therefore complete nothing, even with quest 3 active.
        EXPECT_EQ(log.contains("QuestCompleted"), !c.usedUp && std::string(c.who) == "Player");
    }
}

// ---------------------------------------------------------------- markers

TEST_F(QuestStage, MarkersByTypeQuestLevelCurrentLevelAndMenu) {
    Boot(3);
    Quest_Manager* m = Manager();
    SceneObject* genObject = CreateObject("Gen");
    // The generator stays inactive so that it builds no level; the markers just read its
    // levelType.
    genObject->SetActive(false);
    auto* gen = genObject->AddComponent<Level_Generator>();

    // Builds a marker with its circle as a child. Signs in the world use sprite renderers and the
    // UI kinds use images, so the parts must fit the type before the marker is activated.
    auto make = [&](ExclamationType type, bool menu) {
        SceneObject* o = CreateObject("Marker");
        o->SetActive(false);
        SceneObject* circle = CreateObject("Circle");
        circle->transform().SetParent(&o->transform());
        if (type == ExclamationType::Sprite) {
            o->AddComponent<SpriteRenderer>();
            circle->AddComponent<SpriteRenderer>();
        } else {
            o->AddComponent<RectTransform>();
            o->AddComponent<Image>();
            circle->AddComponent<RectTransform>();
            circle->AddComponent<Image>();
        }
        auto* e = o->AddComponent<Exclamation>();
        e->exclamationType = type;
        // All markers point to the Dwarven Rooms, so the quest column below decides whether a
        // marker matches.
        e->buttonType = LevelType::DwarvenRooms;
        e->isMainMenu = menu;
        o->SetActive(true);
        // Set last, so the marker reads the level given by the current row.
        e->level_Generator = gen;
        return e;
    };
    // The sign and its circle must be switched together, so reading one stands for both once they
    // agree.
    auto shown = [](Exclamation* e) {
        if (e->exclamationType == ExclamationType::Sprite) {
            bool a = e->Srenderer->enabled(), b = e->Circle->enabled();
            EXPECT_EQ(a, b);
            return a;
        }
        bool a = e->UI_image->enabled(), b = e->UI_image_circle->enabled();
        EXPECT_EQ(a, b);
        return a;
    };
    // A Sprite shows when the quest's level is the marker's own, wherever the hero is. A UI_Image
    // needs the same, but outside the menu it also hides in that level. A Teleports_Button ignores
    // its own type: it shows when the quest lies in another level, and not in the menu.
    struct Case {
        ExclamationType type;
        LevelType quest, here;
        bool menu, shown;
    } cases[] = {
        {ExclamationType::Sprite, LevelType::DwarvenRooms, LevelType::DwarvenRooms, false, true},
        {ExclamationType::Sprite, LevelType::DwarvenRooms, LevelType::GoblinsCave, false, true},
        {ExclamationType::Sprite, LevelType::GoblinsCave, LevelType::GoblinsCave, false, false},
        {ExclamationType::UI_Image, LevelType::DwarvenRooms, LevelType::GoblinsCave, false, true},
        {ExclamationType::UI_Image, LevelType::DwarvenRooms, LevelType::DwarvenRooms, false, false},
        {ExclamationType::UI_Image, LevelType::GoblinsCave, LevelType::SpidersNest, false, false},
        {ExclamationType::UI_Image, LevelType::DwarvenRooms, LevelType::DwarvenRooms, true, true},
        {ExclamationType::UI_Image, LevelType::SpidersNest, LevelType::DwarvenRooms, true, false},
        {ExclamationType::Teleports_Button, LevelType::GoblinsCave, LevelType::SpidersNest, false, true},
        {ExclamationType::Teleports_Button, LevelType::GoblinsCave, LevelType::GoblinsCave, false, false},
        {ExclamationType::Teleports_Button, LevelType::GoblinsCave, LevelType::SpidersNest, true, false},
    };
    for (const Case& c : cases) {
        // Packs the row into one number, type, quest level, present level and menu flag from left
        // to right, so a failure names its row.
        SCOPED_TRACE(static_cast<int>(c.type) * 1000 + static_cast<int>(c.quest) * 100 + static_cast<int>(c.here) * 10 + c.menu);
        Exclamation* e = make(c.type, c.menu);
        // The first half keeps this to signs; for UI kinds the state before the recalculation is
        // not checked.
        EXPECT_FALSE(e->exclamationType == ExclamationType::Sprite && shown(e)) << "a sign starts hidden";
        m->activeQuest()->levelType = c.quest;
        gen->levelType = c.here;
        e->RecalculateExclamations();
        EXPECT_EQ(shown(e), c.shown);
    }
    // The marker recalculates itself 0.2 s after its first frame.
    m->activeQuest()->levelType = LevelType::DwarvenRooms;
    Exclamation* later = make(ExclamationType::Sprite, false);
    Frames(2);
    EXPECT_FALSE(shown(later));
    // 0.2 s is 12.8 frames. kSecond / 5 gives 12 in whole numbers, so two more carry it past the
    // mark.
    Frames(kSecond / 5 + 2);
    EXPECT_TRUE(shown(later));
}

// ---------------------------------------------------------------- the panel's layout

TEST_F(QuestStage, MeasureTextWidthLeavesOutInlineSpritesAndBlanks) {
    Boot(3);
    // A wide rectangle and no wrapping keep the text on one line, so its width is the plain sum of
    // its characters.
    auto text = [](const std::string& s) {
        SceneObject* o = CreateObject("T");
        o->AddComponent<RectTransform>()->setSizeDelta({2000, 100});
        auto* t = o->AddComponent<Text>();
        t->setFontSize(30);
        t->setEnableWordWrapping(false);
        t->setText(s);
        return t;
    };
    // A glyph advances half the font size.
    EXPECT_FLOAT_EQ(QuestGiver::MeasureTextWidth(text("12/20")), 75);
    EXPECT_FLOAT_EQ(QuestGiver::MeasureTextWidth(text("<sprite=\"quest_paper\" index=0 tint=0 >12/20")), 75);
    EXPECT_FLOAT_EQ(QuestGiver::MeasureTextWidth(text("1 2")), 37.5f);  // a blank advances a quarter
    EXPECT_FLOAT_EQ(QuestGiver::MeasureTextWidth(text("<sprite=\"quest_paper\" index=0 tint=0 >")), 0);
    EXPECT_FLOAT_EQ(QuestGiver::MeasureTextWidth(text("")), 0);
    // A null text counts as width 0, so a caller need not check whether the field is set.
    EXPECT_FLOAT_EQ(QuestGiver::MeasureTextWidth(nullptr), 0);
    // The title's sprite is shipped.
    EXPECT_NE(Resources::Load<Sprite>("quest_paper"), nullptr);
}

// ---------------------------------------------------------------- scenes

class QuestScene : public QuestStage {
public:
    // The shipped Goblins Cave from a stored record at the given quest.
    void Enter(int quest, int scene = 3, const std::function<void(PlayerData&)>& edit = {}) {
        PlayerData d;
        d.activeQuestIndex = quest;
        d.questisActive = true;
        d.tutorialIndex = 8;
        d.playerGold = 100;
        // The edit comes before Boot, since a generated quest takes its target from the record
        // when the scene starts: a spiderLevel of 5 turns quest 52 into a target of 7.
        if (edit) edit(d);
        Boot(d);
        rt->LoadScene(scene);
        Frames(2);
        manager = FindObject("Quest_Manager")->GetComponent<Quest_Manager>();
        SceneObject* panel = FindObject("Quest_Panel", true);
        giver = panel ? panel->GetComponent<QuestGiver>() : nullptr;
        gui = FindObject("Canvas") ? FindObject("Canvas")->GetComponent<GUIcontroller>() : nullptr;
    }
    // Gives an empty text when the panel has no counter, so a comparison fails with a message
    // instead of crashing.
    std::string Counter() const { return giver->DependentObjectCounter ? giver->DependentObjectCounter->text() : ""; }
    // A reference that is not set also gives false, so an EXPECT_FALSE on it does not prove that
    // the object exists.
    bool Active(const Ref<SceneObject>& o) const { return o && o->activeSelf(); }
    Quest_Manager* manager = nullptr;
    QuestGiver* giver = nullptr;
    GUIcontroller* gui = nullptr;
};

TEST_F(QuestScene, EveryPlayableSceneAndTheMenuShareTheQuestList) {
    for (int scene : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(scene);
        Enter(20, scene);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->Quests.size(), 51u);
        for (size_t i = 0; i < manager->Quests.size(); ++i) {
            ASSERT_NE(manager->Quests[i].get(), nullptr) << i;
            // The record's index is used as the position in this list, so each entry must stand at
            // its own number in every scene.
            EXPECT_EQ(manager->Quests[i]->index, static_cast<int>(i));
            const LocalizedString& title = manager->Quests[i]->description;
            if (!title.IsEmpty()) { EXPECT_TRUE(Localization::HasKey(title.table, title.key)) << i; }
            // The early-quest rule hands on the portal of the entry before, so quests 2 to 8 take
            // theirs from entries 1 to 7.
            if (i <= 8 && i > 0) { EXPECT_NE(manager->Quests[i]->teleport.get(), nullptr) << i; }
        }
        ASSERT_NE(manager->RandomQuest.get(), nullptr);
        // The tutorial has a HUD of its own, without the quest panel yet.
        if (scene == 1) continue;
        ASSERT_NE(giver, nullptr);
        EXPECT_EQ(manager->questGiver.get(), giver);
    }
}

TEST_F(QuestScene, AStoryQuestIsShownASecondIntoTheLevel) {
    Enter(14);
    EXPECT_EQ(giver->_quest->index, 14);
    // The panel waits a second before it shows a quest. Enter has already run two frames, so this
    // goes just past that second.
    Frames(kSecond);
    const std::string title = giver->questTitle->text();
    EXPECT_EQ(title, std::string(QuestGiver::TitlePrefix) + L("quest_description_14"));
    EXPECT_EQ(Counter(), "0/3");
    EXPECT_TRUE(giver->DependentObjectCounter->sceneObject().activeSelf());
    EXPECT_FALSE(Active(giver->pipa));
    Frames(kSecond / 2);
    GUIMover* mover = giver->guiMover.get();
    ASSERT_NE(mover, nullptr);
    // On this panel's mover hiding is true while the panel is in view, the opposite of what the
    // name suggests; the hand-over test relies on the same reading.
    EXPECT_TRUE(mover->hiding) << "slid into view";
    EXPECT_EQ(giver->Quest_Level_Description->text(), L("menu_goblin_cave") + " " + L("level") + " 4");
    // Quest 15 has no counter.
    Enter(15);
    Frames(kSecond + 8);
    EXPECT_FALSE(giver->DependentObjectCounter->sceneObject().activeSelf());
    EXPECT_FALSE(giver->DependentObjectCounter_Background->sceneObject().activeSelf());
}

TEST_F(QuestScene, TheLevelLineByLevelType) {
    Enter(5);
    Frames(kSecond + 8);
    Quest* q = Def(5, LevelType::SpidersNest, "Probe");
    q->activateOnThisLevel = 3;
    // A probe quest takes the active quest's place, so its level type can be changed without
    // touching the shipped definition.
    manager->setActiveQuest(q);
    Data().questobjectCounter = 2;
    // Starts the routine for one combination and gives back the line as the player would see it.
    // The text object is switched on first, because the tutorial case hides it and later calls
    // would otherwise report it as hidden.
    auto line = [&](int index, LevelType type) {
        Data().activeQuestIndex = index;
        q->levelType = type;
        giver->Quest_Level_Description->sceneObject().SetActive(true);
        giver->StartRoutine(giver->SetQuestLevelDescription());
        Frames(2);
        return giver->Quest_Level_Description->sceneObject().activeSelf() ? giver->Quest_Level_Description->text()
                                                                           : std::string("<hidden>");
    };
    const std::string level = " " + L("level") + " ";
    EXPECT_EQ(line(5, LevelType::SpidersNest), L("menu_spiders_nest") + level + "7");
    EXPECT_EQ(line(5, LevelType::GoblinsCave), L("menu_goblin_cave") + level + "7");
    EXPECT_EQ(line(5, LevelType::DwarvenRooms), L("menu_dwarven_rooms") + level + "7");
    EXPECT_EQ(line(5, LevelType::Eternal_Forge), L("menu_eternal_forge") + level + "7");
    EXPECT_EQ(line(5, LevelType::Verdant_Depths), L("menu_verdant_depths") + level + "7");
    // The Throne Room has no level number, so the line ends after the word for level and its
    // blank. None has no place name either and keeps just that word.
    EXPECT_EQ(line(5, LevelType::ThroneRoom), L("menu_shelter") + level);
    EXPECT_EQ(line(5, LevelType::None), level);
    EXPECT_EQ(line(5, LevelType::Tutorial), "<hidden>");
    EXPECT_FALSE(giver->Quest_Level_Description_Background->sceneObject().activeSelf());
    // Index 9 and the indices past the story, 50 and 63, show the place alone. Index 8 has its
    // number again, so this is not a plain split between early and late quests.
    EXPECT_EQ(line(9, LevelType::GoblinsCave), L("menu_goblin_cave"));
    EXPECT_EQ(line(50, LevelType::DwarvenRooms), L("menu_dwarven_rooms"));
    EXPECT_EQ(line(63, LevelType::SpidersNest), L("menu_spiders_nest"));
    EXPECT_EQ(line(8, LevelType::SpidersNest), L("menu_spiders_nest") + level + "7");
}

TEST_F(QuestScene, SetDistancesPlacesTheLevelLineLeftOfTheCounter) {
    Enter(14);
    Frames(kSecond + 8);
    auto* counterRect = giver->DependentObjectCounter->GetComponent<RectTransform>();
    auto* lineRect = giver->Quest_Level_Description->GetComponent<RectTransform>();
    auto* lineBack = giver->Quest_Level_Description_Background.get();
    // The three heights differ, so the checks on y show that just the horizontal places are
    // changed and no height is copied across.
    counterRect->setAnchoredPosition({170, -30});
    lineRect->setAnchoredPosition({0, -31});
    lineBack->setAnchoredPosition({0, -32});
    giver->DependentObjectCounter->setText("12/20");
    const float width = QuestGiver::MeasureTextWidth(giver->DependentObjectCounter.get());
    ASSERT_GT(width, 0);
    giver->SetDistances();
    // The line goes 30 to the left of the counter's text, and its background 10 to the right of
    // that. With a text 75 wide, x would be 170 - 75 - 30 = 65 and the background would stand at
    // 75.
    const float x = 170 - width - 30;
    EXPECT_FLOAT_EQ(lineBack->anchoredPosition().x, x + 10);
    EXPECT_FLOAT_EQ(lineBack->anchoredPosition().y, -32);
    EXPECT_FLOAT_EQ(lineRect->anchoredPosition().x, x);
    EXPECT_FLOAT_EQ(lineRect->anchoredPosition().y, -31);
    // The left-handed mode's shifts: the counter's is taken off, the line's own is added.
    auto* counterShift = giver->DependentObjectCounter->sceneObject().AddComponent<MirrorUIExclude>();
    auto* lineShift = giver->Quest_Level_Description->sceneObject().AddComponent<MirrorUIExclude>();
    counterRect->setAnchoredPosition({170, -30});
    // With shifts of 12 and 5 the line ends at x - 7 and its background at x - 2: the background
    // takes the counter's correction but not the line's own shift.
    counterShift->_contentShift = 12;
    lineShift->_contentShift = 5;
    giver->SetDistances();
    EXPECT_FLOAT_EQ(lineBack->anchoredPosition().x, x - 12 + 10);
    EXPECT_FLOAT_EQ(lineRect->anchoredPosition().x, x - 12 + 5);
    counterShift->_contentShift = 0;
    lineShift->_contentShift = 0;
    // Without the counter's background the counter's own place counts.
    giver->DependentObjectCounter_Background->sceneObject().SetActive(false);
    giver->SetDistances();
    EXPECT_FLOAT_EQ(lineRect->anchoredPosition().x, 170);
    EXPECT_FLOAT_EQ(lineBack->anchoredPosition().x, 180);
    // A missing piece: nothing moves.
    giver->Quest_Level_Description_Background = nullptr;
    // An unlikely place, so that staying at 1 shows the call gave up before moving the line.
    lineRect->setAnchoredPosition({1, 1});
    giver->SetDistances();
    EXPECT_FLOAT_EQ(lineRect->anchoredPosition().x, 1);
}

TEST_F(QuestScene, TurnOnObjectIsCopiedOnce) {
    Enter(14);
    Frames(kSecond + 8);
    SceneObject* off = CreateObject("Old_Door");
    SceneObject* on = CreateObject("New_Door");
    on->transform().setPosition({3, 1, 0});
    // The original is turned, but the copy is expected upright: it takes over the position and not
    // the rotation.
    on->transform().setRotation(Quaternion::Euler({0, 90, 0}));
    giver->TurnOffObject = off;
    giver->TurnOnObject = on;
    giver->DisplayQuest(manager->activeQuest());
    // Showing the same quest again must neither add a second door nor bring back the old one.
    giver->DisplayQuest(manager->activeQuest());
    EXPECT_FALSE(off->activeSelf());
    int copies = 0;
    for (auto* o : FindAllOfType<Transform>(true))
        if (o->sceneObject().name() == "New_Door(Clone)") {
            ++copies;
            EXPECT_EQ(o->position(), Vector3(3, 1, 0));
            EXPECT_EQ(o->rotation(), Quaternion::identity());
        }
    EXPECT_EQ(copies, 1);
}

TEST_F(QuestScene, TheEarlyQuestPortalRule) {
    // The portal is sent when the quest's index is 1 to 8, the tutorial is finished at 8, the
    // active index is at least 2, the quest lies in another level and the entry before it exists.
    // Each row that sends nothing breaks one of these.
    struct Case {
        const char* what;
        int index;
        int tutorialIndex;
        int active;
        LevelType questLevel;  // the level here is the Goblins Cave
        bool missingBefore;
        bool sent;
    } cases[] = {
        {"an early quest elsewhere", 5, 8, 5, LevelType::SpidersNest, false, true},
        {"index 8", 8, 8, 8, LevelType::ThroneRoom, false, true},
        {"index 9", 9, 8, 9, LevelType::SpidersNest, false, false},
        {"tutorial not done", 5, 7, 5, LevelType::SpidersNest, false, false},
        {"active index 1", 1, 8, 1, LevelType::SpidersNest, false, false},
        {"active index 2", 2, 8, 2, LevelType::SpidersNest, false, true},
        {"this level", 5, 8, 5, LevelType::GoblinsCave, false, false},
        {"the entry before is missing", 5, 8, 5, LevelType::SpidersNest, true, false},
        {"quest 0 has no entry before", 0, 8, 2, LevelType::SpidersNest, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(3);
        // The recording panel is a second one beside the scene's own; calling DisplayQuest on it
        // directly leaves the shipped panel out of the count.
        SceneObject* panel = CreateObject("Spy_Panel");
        panel->SetActive(false);
        auto* spy = panel->AddComponent<PortalGiver>();
        panel->SetActive(true);
        Quest* q = Def(c.index, c.questLevel, "Probe");
        Data().tutorialIndex = c.tutorialIndex;
        Data().activeQuestIndex = c.active;
        if (c.missingBefore) manager->Quests[static_cast<size_t>(c.index - 1)] = nullptr;
        spy->DisplayQuest(q);
        EXPECT_EQ(spy->calls, c.sent ? 1 : 0);
        if (c.sent && spy->calls == 1) {
            // Quest 5 must be given the portal of entry 4, not its own.
            EXPECT_EQ(spy->portals[0], manager->Quests[static_cast<size_t>(c.index - 1)]->teleport.get());
        }
    }
}

TEST_F(QuestScene, QuestNineSwitchesTheTeleportsButtonOn) {
    Enter(9);
    ASSERT_NE(gui->TeleportsButton.get(), nullptr);
    SceneObject* button = &gui->TeleportsButton->sceneObject();
    button->SetActive(false);
    // For quest 9 the button comes on even though no portal is passed, so null must be accepted
    // here.
    giver->QuestGetTeleport(nullptr);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(QuestScene, TheHandOverOverTime) {
    // Quest 3 is played in the Spiders Nest, so this level is what should appear as the restart
    // level at the end.
    Enter(2, 3, [](PlayerData& d) { d.spiderLevel = 4; });
    Frames(2 * kSecond);
    GUIMover* mover = giver->guiMover.get();
    EXPECT_TRUE(mover->hiding);
    manager->QuestCompleted(2);
    // No frame has run since QuestCompleted, so the check mark, the banner and the green counter
    // must be set within the call itself.
    EXPECT_TRUE(Active(giver->pipa)) << "the check mark";
    EXPECT_TRUE(Active(giver->questCompleted)) << "the banner, from quest 2 on";
    EXPECT_EQ(giver->DependentObjectCounter->getColor(), Color(13 / 255.f, 1, 28 / 255.f, 1));
    // Counted from the completion, the steps land on frames 62 and 66 around the first second,
    // then on 126 and 130 around the second one, where the new quest takes over.
    Frames(kSecond - 2);
    EXPECT_TRUE(mover->hiding) << "still shown for a second";
    EXPECT_EQ(giver->_quest->index, 2);
    Frames(4);
    EXPECT_FALSE(mover->hiding) << "sliding out";
    Frames(kSecond - 4);
    EXPECT_EQ(giver->_quest->index, 2);
    Frames(4);
    EXPECT_EQ(giver->_quest->index, 3) << "the new quest";
    EXPECT_EQ(manager->activeQuest()->index, 3);
    EXPECT_EQ(giver->questTitle->text(), std::string(QuestGiver::TitlePrefix) + L("quest_description_3"));
    EXPECT_FALSE(Active(giver->pipa));
    Frames(kSecond / 4);
    EXPECT_TRUE(mover->hiding) << "slid back in";
    EXPECT_TRUE(Active(giver->questCompleted));
    // Cleared here so that the 4 found later must have been written after the new quest was shown.
    Data().questRestartOnThisLevel = 0;
    // Reaches frame 254 and then 262, around the 256 that make four seconds. The banner therefore
    // lasts two seconds beyond the change of quest, and the restart level is written as it goes.
    Frames(2 * kSecond - kSecond / 4 - 4);
    EXPECT_EQ(Data().questRestartOnThisLevel, 0);
    Frames(8);
    EXPECT_FALSE(Active(giver->questCompleted));
    EXPECT_EQ(Data().questRestartOnThisLevel, 4) << "quest 3 is played in the Spiders Nest";
    // The save it asked for reaches the file within the keeper's window.
    Frames(6 * kSecond);
    std::string file;
    // Reads the saved file itself, since the record in memory would hold these values without any
    // save.
    ASSERT_TRUE(fs->ReadAllText(GameProgressHandler::MainFileName, file));
    EXPECT_NE(file.find("\"activeQuestIndex\": 3"), std::string::npos);
    EXPECT_NE(file.find("\"questRestartOnThisLevel\": 4"), std::string::npos);
}

TEST_F(QuestScene, APauseHoldsTheHandOver) {
    Enter(2);
    Frames(2 * kSecond);
    manager->QuestCompleted(2);
    Frames(kSecond / 2);
    Time::setTimeScale(0);
    // Frames keep running while the time scale is 0, so the hand-over must count scaled time;
    // counting frames or real time, it would be over by now.
    Frames(10 * kSecond);
    EXPECT_EQ(giver->_quest->index, 2);
    EXPECT_TRUE(Active(giver->pipa));
    Time::setTimeScale(1);
    // Half a second was used up before the pause, so 1.5 s remain and two seconds are enough.
    Frames(2 * kSecond);
    EXPECT_EQ(giver->_quest->index, 3);
}

TEST_F(QuestScene, InsideTheHandOverTheNextQuestIsNotCompletedUnseen) {
    // Quests 54, 57 and 59 are each completed by a single step: one boss, 1000 gold or one chest.
    // The boss row calls the panel's update itself, while the other two just change the record and
    // leave it to the panel's per-frame rules.
    struct Case {
        const char* what;
        int quest;
        std::function<void(QuestScene&)> progress;
    } cases[] = {
        {"a second boss kill", 54,
         [](QuestScene& s) {
             GameProgressHandler::playerData()->questobjectCounter += 1;
             s.giver->UpdateDisplayQuest();
         }},
        {"a chest", 59, [](QuestScene&) { GameProgressHandler::playerData()->questobjectCounter = 1; }},
        {"a gold change", 57, [](QuestScene&) { GameProgressHandler::playerData()->playerGold += 1000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.quest);
        Frames(2 * kSecond);
        // From here the record already names the next quest while the panel still shows the old
        // one. Progress in this gap could be credited to a quest the player has not yet seen.
        c.progress(*this);  // the first completes the quest
        Frames(2);
        ASSERT_EQ(Data().activeQuestIndex, c.quest + 1);
        LogCapture log;
        // Inside the window: before the check mark's second is over, and after it while sliding out.
        for (int at : {kSecond / 2, kSecond + kSecond / 2}) {
            // The first wait is 32 frames and the second 96 - 32 = 64. The repeats thus fall at
            // about 0.5 s and 1.6 s, on both sides of the check mark's end and before the new
            // quest appears at 2 s.
            Frames(at - (at == kSecond / 2 ? 0 : kSecond / 2));
            c.progress(*this);
            Frames(2);
        }
        EXPECT_FALSE(log.contains("QuestCompleted")) << "nothing completes inside the hand-over";
        EXPECT_EQ(Data().activeQuestIndex, c.quest + 1);
        EXPECT_TRUE(giver->handingOver() || giver->_quest->index == c.quest + 1);
        // Long enough for the hand-over to end, after which panel and manager must agree on the
        // next quest.
        Frames(4 * kSecond);
        EXPECT_EQ(giver->_quest->index, c.quest + 1);
        EXPECT_EQ(manager->activeQuest()->index, c.quest + 1);
    }
}

TEST_F(QuestScene, GoldEarnedWithTheInventoryOpenCountsWhenItCloses) {
    Enter(57);  // a gold quest: the balance at building plus 200
    Frames(kSecond + 8);
    EXPECT_EQ(Counter(), "100/300");
    EXPECT_TRUE(giver->DependentObjectCounter->sceneObject().activeSelf());
    // While a window is open the gold may change, but the panel must hold its old count.
    gui->inventoryOpened = true;
    Data().playerGold = 180;
    Frames(3);
    EXPECT_EQ(Counter(), "100/300");
    gui->inventoryOpened = false;
    // The shop opens in the same frame as the inventory closes, so the panel never sees both
    // closed and must keep waiting.
    gui->shopOpened = true;
    Frames(3);
    EXPECT_EQ(Counter(), "100/300");
    gui->shopOpened = false;
    LogCapture log;
    // One frame is enough: the panel compares the gold each frame and catches up on the change
    // made while the windows were open.
    Frames(1);
    EXPECT_EQ(Counter(), "180/300");
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "                     GOLD CHANGED                        "));
    // Spending lowers it; reaching the target completes.
    Data().playerGold = 90;
    Frames(1);
    EXPECT_EQ(Counter(), "90/300");
    Data().playerGold = 300;
    Frames(1);
    EXPECT_TRUE(log.contains("QuestCompleted 57"));
    EXPECT_TRUE(giver->questgived);
}

TEST_F(QuestScene, SkillLevelReachLevelAndChestRules) {
    Enter(58, 3, [](PlayerData& d) { d.playerSkillLevel = 3; });
    Frames(kSecond + 8);
    EXPECT_EQ(Counter(), "3/4");
    LogCapture log;
    // The target was fixed at 3 + 1 = 4 when the quest was built, so raising the level now fulfils
    // it instead of moving the target along.
    Data().playerSkillLevel = 4;
    Frames(1);
    EXPECT_EQ(Counter(), "4/4");
    EXPECT_TRUE(log.contains("QuestCompleted 58"));

    Enter(52, 3, [](PlayerData& d) { d.spiderLevel = 5; });
    Frames(kSecond + 8);
    EXPECT_EQ(Counter(), "5/7");
    // The panel copies the new level into the quest counter as well as into the text; the target
    // stays at 5 + 2 = 7.
    Data().spiderLevel = 6;
    Frames(1);
    EXPECT_EQ(Data().questobjectCounter, 6);
    EXPECT_EQ(Counter(), "6/7");

    Enter(59);
    Frames(kSecond + 8);
    EXPECT_EQ(Counter(), "0/1");
    // The capture has been running since the skill quest, so older lines are dropped before the
    // chest is checked.
    log.clear();
    Data().questobjectCounter = 1;
    Frames(1);
    EXPECT_TRUE(log.contains("QuestCompleted 59"));
}

TEST_F(QuestScene, TheMainMenuMarksTheSpiderButtonForASpiderQuest) {
    struct Case {
        int quest;
        bool marked;
    } cases[] = {{3, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        Enter(c.quest, 5);
        Frames(kSecond + 8);
        // The marker is found by its path under the menu's own canvas, so renaming the button or
        // the marker in the scene breaks this lookup.
        Transform* markerAt = FindObject("Canvas_Main_Menu")->transform().Find("ButtonSpider/Quest_Marker");
        ASSERT_NE(markerAt, nullptr);
        SceneObject* marker = &markerAt->sceneObject();
        EXPECT_EQ(marker->GetComponent<Image>()->enabled(), c.marked);
        EXPECT_EQ(giver->questTitle->text(), std::string(QuestGiver::TitlePrefix) + L(("quest_description_" + std::to_string(c.quest)).c_str()));
    }
}

// The teleport menu's buttons mark the one that leads to the quest's level, and none in that level itself.
TEST_F(QuestScene, TheTeleportMenuMarksTheButtonOfTheQuestLevel) {
    struct Case {
        int quest;
        int scene;
        bool spidersMarked, throneMarked;
    } cases[] = {
        {3, 3, true, false},   // a Spiders Nest quest seen from the cave
        {4, 3, false, true},   // a Throne Room quest seen from the cave
        {3, 6, false, false},  // in the Spiders Nest itself (its own button is not offered)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quest " << c.quest << " in scene " << c.scene);
        Enter(c.quest, c.scene);
        ASSERT_NE(gui, nullptr);
        Frames(2 * kSecond);  // past the panel's first showing, which hides the menu's buttons
        gui->OpenTeleportGroup();
        // The markers recalculate 0.2 s after their first frame, so a second is ample once the
        // menu is open.
        Frames(kSecond);
        auto marked = [&](const char* button) {
            Transform* at = FindObject("Canvas")->transform().Find(std::string("Teleport_Groups/") + button + "/Exclamation");
            EXPECT_NE(at, nullptr) << button;
            // A button that is not offered counts as unmarked, whatever its image says. This is
            // how the row inside the Spiders Nest passes for that level's own button.
            if (!at || !at->sceneObject().activeInHierarchy()) return false;
            Image* sign = at->sceneObject().GetComponent<Image>();
            return sign && sign->enabled();
        };
        EXPECT_EQ(marked("Teleport_SpidersNest"), c.spidersMarked);
        EXPECT_EQ(marked("Teleport_ThroneRoom"), c.throneMarked);
        EXPECT_FALSE(marked("Teleport_DwarvenRooms"));
    }
}

// ---------------------------------------------------------------- quest items

class QuestItems : public QuestScene {
protected:
    // Takes a real food item and renames it, since counting goes by the object's name and not by
    // the template it came from.
    quest_item* Item(const std::string& name) {
        SceneObject* o = Instantiate(*Resources::LoadTemplate("Quest_Food"), {2, 1, 0}, Quaternion::identity());
        o->setName(name);
        return o->GetComponent<quest_item>();
    }
    // The hero's collider is handed straight to OnTriggerStay, so he need not be moved into the
    // item.
    Collider* Hero() { return FindObject("Player")->GetComponent<Collider>(); }
    Ref<SceneObject> Tpl(const char* path) { return Resources::LoadTemplate(path); }
};

TEST_F(QuestItems, TouchingCountsByCloneName) {
    // A listed template matches when its name plus "(Clone)" equals the item's name. Therefore
    // "Quest_Food" does not match without the suffix, and "Quest_Food_02(Clone)" does not match
    // "Quest_Food". A template listed twice counts twice for one item.
    struct Case {
        const char* what;
        std::vector<const char*> listed;  // "" = a missing entry
        const char* item;
        int counted;
        bool warnsMissing;
    } cases[] = {
        {"match", {"Quest_Food"}, "Quest_Food(Clone)", 1, false},
        {"no match", {"Quest_Food"}, "Quest_Food_02(Clone)", 0, false},
        {"a prefix only", {"Quest_Food"}, "Quest_Food", 0, false},
        {"two entries", {"Quest_Food", "Quest_Food"}, "Quest_Food(Clone)", 2, false},
        {"a missing entry", {"", "Quest_Food"}, "Quest_Food(Clone)", 1, true},
        {"an empty list", {}, "Quest_Food(Clone)", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(14);
        Frames(kSecond + 8);
        Quest* q = giver->_quest.get();
        ASSERT_NE(q, nullptr);
        q->QuestDependentObjects.clear();
        // An empty name becomes a null entry. The loop in the item must warn and go on, as the
        // real entry behind it still counts.
        for (const char* n : c.listed) q->QuestDependentObjects.push_back(*n ? Tpl(n) : nullptr);
        quest_item* item = Item(c.item);
        LogCapture log;
        item->OnTriggerStay(*Hero());
        item->OnTriggerStay(*Hero());  // counted once, however long he stands in it
        EXPECT_EQ(Data().questobjectCounter, c.counted);
        // An item that matched nothing stays unused, so it can still count at a later contact.
        EXPECT_EQ(item->activated, c.counted > 0);
        EXPECT_EQ(manager->QuestItem.get() == item, c.counted > 0);
        EXPECT_EQ(log.contains("QuestDependentObjects listában NULL elem van a(z) Quest_Panel questGivernél!"), c.warnsMissing);
        if (c.counted) {
            EXPECT_TRUE(log.contains("GuestobjectCounter  + 1 ------------  UpdateDisplayQuest   ------------------1"));
        }
        // A story item counts silently: the counter is not redrawn and the item stays.
        EXPECT_EQ(Counter(), "0/3");
        EXPECT_FALSE(item->flytoinventroy);
        Frames(kSecond);
        EXPECT_NE(FindObject(c.item), nullptr);
    }
}

TEST_F(QuestItems, OnlyTheHeroCountsAndMissingSetUpsLogAndWait) {
    Enter(14);
    Frames(kSecond + 8);
    quest_item* item = Item("Quest_Food(Clone)");
    auto* goblin = CreateObject("Goblin")->AddComponent<BoxCollider>();
    item->OnTriggerStay(*goblin);
    EXPECT_EQ(Data().questobjectCounter, 0);

    LogCapture log;
    // Each set-up gap must leave activated false; marking the item as used here would lose it for
    // good once the panel is ready.
    item->questGiver = nullptr;
    item->OnTriggerStay(*Hero());
    EXPECT_TRUE(log.containsExact(LogLevel::Error, "Quest_Food(Clone): questGiver NINCS beállítva!"));
    EXPECT_FALSE(item->activated);

    item->questGiver = giver;
    // Keeps the quest so that it can be put back for the retry below.
    Ref<Quest> shown = giver->_quest;
    giver->_quest = nullptr;
    item->OnTriggerStay(*Hero());
    EXPECT_TRUE(log.containsExact(LogLevel::Warning,
                                  "Quest_Food(Clone): questGiver._quest NINCS beállítva, kihagyjuk a quest szamlálást."));
    EXPECT_FALSE(item->activated);
    // A later contact tries again.
    giver->_quest = shown;
    item->OnTriggerStay(*Hero());
    EXPECT_EQ(Data().questobjectCounter, 1);
    item->activatebyanim = true;
    // Cleared by hand, so that activatebyanim is the one thing left that can stop the count.
    item->activated = false;
    item->OnTriggerStay(*Hero());
    EXPECT_EQ(Data().questobjectCounter, 1) << "an item collected by an animation does not count on touch";
}

TEST_F(QuestItems, AGeneratedQuestsFoodFliesAtOnce) {
    Enter(55);
    Frames(kSecond + 8);
    EXPECT_EQ(Counter(), "0/4");
    quest_item* item = Item("Quest_Food_02(Clone)");
    LogCapture log;
    // In a generated quest a touch does three things a story item does not get: the counter is
    // redrawn at once, the flight starts, and no other step has to set it off.
    item->OnTriggerStay(*Hero());
    EXPECT_EQ(Data().questobjectCounter, 1);
    EXPECT_EQ(Counter(), "1/4");
    EXPECT_TRUE(item->flytoinventroy);
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "FlyToInventory"));
}

TEST_F(QuestItems, TheFlightEndsAtAThirdOfItsSizeAndStopsWithTime) {
    Enter(14);
    Frames(kSecond + 8);
    quest_item* item = Item("Quest_Food(Clone)");
    Ref<SceneObject> object = &item->sceneObject();
    auto* body = object->AddComponent<Rigidbody>();
    // Frozen on purpose: the flight moves the object through its transform, so it must lift the
    // constraints and make the body kinematic.
    body->setConstraints(RigidbodyConstraints::FreezeAll);
    const Vector3 start = object->transform().position();
    const Vector3 target = gui->Inventory_Button->transform().position();
    item->FlyToInventory();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
    // Stands still while the time scale is 0.
    Time::setTimeScale(0);
    Frames(kSecond);
    EXPECT_EQ(object->transform().position(), start);
    EXPECT_FLOAT_EQ(item->distance, 0);
    Time::setTimeScale(1);
    // 51 frames are about 0.8 s. The flight takes about 0.83 s, so distance should be near 0.8 /
    // 0.83 = 0.96, inside the bounds below.
    Frames(kSecond * 4 / 5);  // 0.8 s: not there yet
    ASSERT_TRUE(object);
    EXPECT_GT(item->distance, 0.9f);
    EXPECT_LT(item->distance, 1.0f);
    // The path is a straight line, with distance as the share already covered: 0 at the start and
    // 1 at the inventory button.
    const Vector3 expected = start + (target - start) * item->distance;
    EXPECT_NEAR((object->transform().position() - expected).magnitude(), 0, 1e-3f);
    float lastScale = object->transform().localScale().x;
    for (int i = 0; i < kSecond && object; ++i) {
        // Read before each frame, because the object can vanish during it; the last value read is
        // the size just before the end. The loop stops after a second even if the flight never
        // does.
        lastScale = object->transform().localScale().x;
        Frames(1);
    }
    EXPECT_FALSE(object) << "gone after about 0.83 s";
    EXPECT_NEAR(lastScale, 1.f / 3.f, 0.02f);
}

TEST_F(QuestItems, AnItemCollectedByAnimationCountsByItsParentsName) {
    Enter(14);
    Frames(kSecond + 8);
    SceneObject* parent = CreateObject("Quest_Food(Clone)");
    // "Handle" matches no template, so the count can come just from the parent's name.
    quest_item* item = Item("Handle");
    item->transform().SetParent(&parent->transform());
    item->activatebyanim = true;
    item->QuestItemCompleted();
    EXPECT_EQ(Data().questobjectCounter, 1);
    EXPECT_EQ(Counter(), "1/3");
    // At the quest's target the panel completes it.
    Data().questobjectCounter = 2;
    LogCapture log;
    item->QuestItemCompleted();
    EXPECT_TRUE(log.contains("QuestCompleted 14"));
}

TEST_F(QuestScene, TheCameraFollowsTheSentryOnRequestAndTheHeroAgain) {
    Enter(16);
    // The sentry is found by this name and exists before the request, so the camera can switch
    // within one frame.
    SceneObject* sentry = CreateObject("Dwarf_Sentry");
    auto* follower = Camera::main()->GetComponent<CameraFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(manager->playerisKavri);
    // PlayerisSentry is the request and playerisKavri the answer: the manager turns the second one
    // round and moves the camera's target on its next frame.
    manager->PlayerisSentry = true;
    Frames(1);
    EXPECT_FALSE(manager->playerisKavri);
    EXPECT_EQ(follower->TargetTransform.get(), sentry);
    manager->PlayerisSentry = false;
    Frames(1);
    EXPECT_TRUE(manager->playerisKavri);
    EXPECT_EQ(follower->TargetTransform.get(), follower->PlayerTransform.get());
}

TEST_F(QuestScene, TheCaveTriggerCompletesQuestThreeWhenTheHeroWalksIn) {
    Enter(3);
    SceneObject* trigger = FindObject("Quest_Trigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetComponent<Quest_Trigger>()->questindex, 3);
    LogCapture log;
    // The hero is put a unit below the trigger's centre and physics makes the contact, so this
    // also covers the shipped collider, which the direct calls elsewhere do not.
    FindObject("Player")->transform().setPosition(trigger->transform().position() + Vector3(0, -1, 0));
    Frames(8);
    EXPECT_TRUE(log.contains("QuestCompleted 3"));
    EXPECT_EQ(Data().activeQuestIndex, 4);
}

}  // namespace
