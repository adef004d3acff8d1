// The level build: the band and budget tables, the counters it reads and writes, the chain of pieces, the
// population steps, the pieces' slots and markers, the developer file removal and the frame step; and two
// builds of a shipped level from one seed.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "LevelTestSupport.h"
#include "Scripts/enemies/Enemy_Spawn_Position.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/hidden_item.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Level_End.h"
#include "Scripts/world/MusicManager.h"
#include "Scripts/world/chest_spawn_position.h"
#include "Scripts/world/obstacle_position.h"
#include "Scripts/world/random_rotation.h"
#include "Scripts/world/random_variants.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/rendering/RenderAssets.h"
#include "engine/rendering/Rendering.h"

using namespace engine;
using test::LevelStage;

namespace {

// Builds levels from small made-up pieces and from the shipped content and checks what the
// generator leaves in the world. A test boots a record, places markers, containers or templates,
// creates a generator and then either runs the whole Build or calls Go and a single step by hand.
// Random draws are scripted through Draws or seeded where the outcome must be exact.
// OnScreenEnemies, blockedLevel and enable_surprise_enemy are static members of the generator, so
// tests set them after start-up. Loops drop the runtime at the end of a pass to keep one case's
// objects out of the next.
class LevelBuild : public LevelStage {
protected:
    // Live objects of the build whose names are a template's copy.
    static std::vector<SceneObject*> Copies(const std::string& templateName) {
        // The name must match in full, so "Gate" does not find "Spiders_Nest_End_Gate(Clone)".
        // Templates and destroyed objects are left out because the runtime's list holds them too.
        std::vector<SceneObject*> out;
        for (auto& o : Runtime::current().allObjects())
            if (!o->isTemplate() && o->alive() && o->name() == templateName + "(Clone)") out.push_back(o.get());
        return out;
    }
    static SceneObject* Marker(const std::string& name, Vector3 at, EnemySpawnType type) {
        SceneObject* o = CreateObject(name);
        o->transform().setPosition(at);
        o->AddComponent<Enemy_Spawn_Position>()->type = type;
        return o;
    }
    // Writes the JSON of a piece with nothing but its Level_Element. x and y say how far the next
    // piece is moved on from this one, so {12, 2} puts the next one 12 further and 2 higher.
    static std::string PlainPiece(const std::string& name, float x, float y = 0) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "Level_Element", "fields": {"nextPositionX": )" +
               std::to_string(x) + R"(, "nextPositionY": )" + std::to_string(y) + "}}]}";
    }
    static bool Has(const LogCapture& log, const std::string& text) {
        for (const auto& l : log.lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }
};

// ---------------------------------------------------------------- tables

TEST_F(LevelBuild, TheLevelBandByCounterAndDraw) {
    Boot();
    struct Case {
        int level, low, high, onScreen;
        float timer;
    };
    // The bands end at 5, 15, 30 and 60, each limit still belonging to the lower band, and a
    // negative counter falls into the first. The two piece counts of a row differ by one because
    // the draw is either -1 or 0.
    const Case cases[] = {{-3, 5, 6, 2, 8}, {5, 5, 6, 2, 8},   {6, 8, 9, 3, 6},   {15, 8, 9, 3, 6},  {16, 13, 14, 4, 4},
                          {30, 13, 14, 4, 4}, {31, 17, 18, 5, 3}, {60, 17, 18, 5, 3}, {61, 24, 25, 6, 2}};
    Level_Generator* g = Generator(LevelType::SpidersNest);
    Go();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The counter is overwritten after Go, so the value loaded from the record plays no part.
        g->Current_Level = c.level;
        // The scripted draws serve the two calls in turn: -1 gives the low count and 0 the high
        // one. For level 16 that is 13, then 14.
        auto& draws = Draws({-1, 0});
        draws.clearCalls();
        g->CalulateMaxElementCount();
        EXPECT_EQ(g->MaxElementCount, c.low);
        // One draw for each call; an extra one would use up the 0 meant for the second call.
        ASSERT_EQ(draws.calls().size(), 1u);
        EXPECT_EQ(draws.calls()[0].lo, -1);
        EXPECT_EQ(draws.calls()[0].hi, 1) << "the upper bound is excluded: r is -1 or 0";
        g->CalulateMaxElementCount();
        EXPECT_EQ(g->MaxElementCount, c.high);
        EXPECT_EQ(g->MaxEnemyOnScreen, c.onScreen);
        EXPECT_EQ(g->surpirse_enemy_timer_start, c.timer);
    }
}

TEST_F(LevelBuild, TheThroneRoomAndTheTutorialHaveOnePieceAndStopAfterTheLogLine) {
    for (LevelType type : {LevelType::ThroneRoom, LevelType::Tutorial}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Quest 4 gives a budget of 8 in a dungeon, half of it for surprises, so a surprise budget
        // of 0 below comes from the level type and not from the quest.
        Boot(4);
        Level_Element* piece = Piece(PlainPiece("Hall", 12));
        SceneObject* gate = Template(PlainPiece("Gate", 12));
        SceneObject* goblin = Resources::LoadTemplate("Enemies/Goblin_Club");
        // Floor and climb markers are really there, so the empty lists below show that the build
        // stopped early and not that there was nothing to find.
        Marker("Floor_1", {3, 0, 0}, EnemySpawnType::Floor);
        Marker("Climb_1", {5, 0, 0}, EnemySpawnType::Climb);
        LogCapture log;
        Level_Generator* g = Generator(type, [&](Level_Generator& l) {
            l.Level_Elements = {piece};
            l.End_Gate = gate->GetComponent<Level_Element>();
            l.Enemies = {goblin};
        });
        Build(*g);
        ASSERT_TRUE(g->built());
        EXPECT_EQ(g->MaxElementCount, 1);
        EXPECT_EQ(g->MaxEnemyOnScreen, 2) << "the band's other values stay";
        EXPECT_EQ(Copies("Hall").size(), 1u);
        EXPECT_TRUE(Copies("Gate").empty()) << "no gate";
        EXPECT_TRUE(Has(log, "Is level blocked? : False"));
        EXPECT_TRUE(Copies("Goblin_Club").empty()) << "no floor enemies";
        EXPECT_TRUE(g->Spawn_Positions_Floor.empty());
        EXPECT_TRUE(Copies("Foreground_Rock_01").empty() && g->Front_Rock_Positions.empty()) << "no rocks";
        EXPECT_EQ(g->MaxSurpiseEnemyCount, 0) << "no surprise budget";
        // The next pass boots a world of its own, so the counts of copies never include this
        // pass's objects.
        rt.reset();
    }
}

TEST_F(LevelBuild, TheEnemyBudgetFollowsTheQuest) {
    Boot();
    Level_Generator* g = Generator(LevelType::GoblinsCave);
    for (auto [quest, budget] : {std::pair{0, 6}, {1, 6}, {21, 16}, {48, 30}}) {
        // The budget is worked out from the record at the time of the call, so changing the quest
        // index is enough and no new boot is needed. Quests 0 and 1 share the budget of 6.
        Data().activeQuestIndex = quest;
        g->CalculateMaxEnemyCount();
        EXPECT_EQ(g->MaxEnemyCount, budget) << quest;
    }
}

// ---------------------------------------------------------------- the record

TEST_F(LevelBuild, LoadAndSaveUseTheCounterOfTheLevelType) {
    PlayerData& d = Boot();
    struct Case {
        LevelType type;
        int PlayerData::*counter;  // none: the type has no counter
    };
    const Case cases[] = {{LevelType::SpidersNest, &PlayerData::spiderLevel},
                          {LevelType::GoblinsCave, &PlayerData::goblinLevel},
                          {LevelType::DwarvenRooms, &PlayerData::dwarvenroomsLevel},
                          {LevelType::Eternal_Forge, &PlayerData::workshopsLevel},
                          {LevelType::Verdant_Depths, &PlayerData::watercaveLevel},
                          {LevelType::Tutorial, nullptr},
                          {LevelType::MainMenu, nullptr},
                          {LevelType::ThroneRoom, nullptr}};
    // The order must match that of the before array below, because the lambda pairs the two by
    // position.
    int PlayerData::*const counters[] = {&PlayerData::spiderLevel, &PlayerData::goblinLevel, &PlayerData::dwarvenroomsLevel,
                                         &PlayerData::workshopsLevel, &PlayerData::watercaveLevel};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Five different values make a mix-up visible: reading the wrong counter gives a wrong
        // number, and writing the wrong one disturbs its old value.
        d.spiderLevel = 11, d.goblinLevel = 12, d.dwarvenroomsLevel = 13, d.workshopsLevel = 14, d.watercaveLevel = 15;
        d.vuvadudedlevel = 4;
        const int before[] = {11, 12, 13, 14, 15};
        auto was = [&](int PlayerData::*f) {
            for (size_t i = 0; i < 5; ++i)
                if (counters[i] == f) return before[i];
            return -1;
        };
        Level_Element* piece = Piece(PlainPiece("Counted", 12));
        // A plain local generator is enough here, because Load and Save are called directly and
        // work on the record without a scene.
        Level_Generator g;
        g.levelType = c.type;
        g.Level_Elements = {piece};
        g.Load();
        // A type without a counter loads 0, so Current_Level never carries a stale value.
        EXPECT_EQ(g.Current_Level, c.counter ? was(c.counter) : 0);
        EXPECT_EQ(g.VuvadudedLevel, 4);
        EXPECT_EQ(piece->currentlevel, g.Current_Level) << "stamped on the template";
        g.Current_Level = 40;
        g.VuvadudedLevel = 7;
        g.Save();
        // For the Goblins Cave, Load reads 12 and Save writes 40 to goblinLevel, while the others
        // keep 11, 13, 14 and 15. For a type without a counter the 40 is written nowhere.
        for (int PlayerData::*f : counters) EXPECT_EQ(d.*f, f == c.counter ? 40 : was(f));
        // This level is shared, so it is written for every type in the table, even those without a
        // counter of their own.
        EXPECT_EQ(d.vuvadudedlevel, 7);
    }
}

TEST_F(LevelBuild, EveryCopyOfAPieceCarriesTheLevelCounter) {
    PlayerData& d = Boot();
    d.spiderLevel = 17;
    Level_Element* a = Piece(PlainPiece("Piece_A", 12));
    Level_Element* b = Piece(PlainPiece("Piece_B", 12));
    Level_Generator* g = Generator(LevelType::SpidersNest, [&](Level_Generator& l) { l.Level_Elements = {a, b}; });
    Build(*g);
    std::vector<SceneObject*> copies = Copies("Piece_A");
    // Which of the two templates stands at each place is drawn at random, so only the sum of both
    // lists is fixed: it equals MaxElementCount.
    for (SceneObject* o : Copies("Piece_B")) copies.push_back(o);
    ASSERT_EQ(copies.size(), static_cast<size_t>(g->MaxElementCount));
    for (SceneObject* o : copies) EXPECT_EQ(o->GetComponent<Level_Element>()->currentlevel, 17);
}

TEST_F(LevelBuild, TheHudShowsTheLevelCounterExceptInTheMainMenu) {
    for (LevelType type : {LevelType::Verdant_Depths, LevelType::Tutorial, LevelType::MainMenu}) {
        SCOPED_TRACE(static_cast<int>(type));
        PlayerData& d = Boot();
        d.watercaveLevel = 21;
        SceneObject* canvas = Instantiate(*Resources::LoadTemplate("Canvas"));
        // Instantiate names the copy "Canvas(Clone)"; the plain name is restored so that the copy
        // looks like the HUD of a real scene. This happens before the generator exists, as it
        // picks up its HUD while starting.
        canvas->setName("Canvas");
        auto* hud = canvas->GetComponent<GUIcontroller>();
        ASSERT_NE(hud, nullptr);
        // No counter here can be -5, so finding it again in the main menu shows that the HUD was
        // not written to at all, whereas the tutorial writes its 0.
        hud->currentlevel = -5;
        Level_Generator* g = Generator(type);
        Build(*g);
        EXPECT_EQ(g->gui_controller.get(), hud);
        int expected = type == LevelType::Verdant_Depths ? 21 : type == LevelType::Tutorial ? 0 : -5;
        EXPECT_EQ(hud->currentlevel, expected);
        rt.reset();
    }
}

// ---------------------------------------------------------------- the chain of pieces

TEST_F(LevelBuild, ARaisingPieceLiftsEveryLaterPieceAndTheGate) {
    Boot();
    Level_Element* step = Piece(PlainPiece("Step", 12, 2));
    SceneObject* gate = Template(PlainPiece("Gate", 12));
    Level_Generator* g = Generator(LevelType::SpidersNest, [&](Level_Generator& l) {
        l.Level_Elements = {step};
        l.End_Gate = gate->GetComponent<Level_Element>();
        l.startelemOffset = -6;
    });
    generatorObject->transform().setPosition({100, 1, 0});
    Go();
    // Go has already set a count from the band, so it is replaced here, just before the map step
    // is called by itself.
    g->MaxElementCount = 3;
    g->GenereteMap();
    std::vector<SceneObject*> steps = Copies("Step");
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Vector3 p = steps[i]->transform().position();
        // The chain starts at the generator's own position plus the offset: x 100 - 6 = 94, y 1.
        // The three pieces stand at (94, 1), (106, 3) and (118, 5), each moved on by the one
        // before it.
        EXPECT_EQ(p, Vector3(100 - 6 + 12.f * i, 1 + 2.f * i, 0)) << i;
    }
    ASSERT_EQ(Copies("Gate").size(), 1u);
    // The gate takes the place a fourth piece would have had, at (130, 7), so it gets the lift of
    // all three steps.
    EXPECT_EQ(Copies("Gate")[0]->transform().position(), Vector3(100 - 6 + 36, 1 + 6, 0));
    EXPECT_EQ(g->endGateName, "Gate(Clone)");
    EXPECT_EQ(g->endGate()->name(), g->endGateName);
}

TEST_F(LevelBuild, NoOrdinaryPiecesPutTheGateRightAfterTheStartPiece) {
    Boot();
    // The start piece moves the chain on by 0, so the gate lands on the same spot at x 4. A null
    // entry that was counted as a piece would push it away or crash the build.
    SceneObject* start = Template(PlainPiece("Start", 0));
    SceneObject* gate = Template(PlainPiece("Gate", 12));
    Level_Generator* g = Generator(LevelType::DwarvenRooms, [&](Level_Generator& l) {
        l.Start_Element = start->GetComponent<Level_Element>();
        l.End_Gate = gate->GetComponent<Level_Element>();
        l.startelemOffset = 4;
        l.Level_Elements = {nullptr};  // an empty entry is no piece either
    });
    Build(*g);
    ASSERT_TRUE(g->built());
    ASSERT_EQ(Copies("Start").size(), 1u);
    EXPECT_EQ(Copies("Start")[0]->transform().position(), Vector3(4, 0, 0));
    ASSERT_EQ(Copies("Gate").size(), 1u);
    EXPECT_EQ(Copies("Gate")[0]->transform().position(), Vector3(4, 0, 0));
}

TEST_F(LevelBuild, ArrivingThroughAPortalFreezesTheStartPieceAtItsEnd) {
    for (bool portal : {false, true}) {
        SCOPED_TRACE(portal);
        Boot();
        // The type is set before the generator starts; the map step reads it to choose between
        // playing the entrance and freezing it.
        playerController::SetLastUsedTeleportType(portal ? LevelType::GoblinsCave : LevelType::None);
        SceneObject* start = Resources::LoadTemplate("Levels/Spiders_Nest/Start");
        ASSERT_NE(start, nullptr);
        Level_Generator* g = Generator(LevelType::SpidersNest, [&](Level_Generator& l) {
            l.Start_Element = start->GetComponent<Level_Element>();
        });
        Go();
        g->GenereteMap();
        SceneObject* copy = g->startPiece();
        ASSERT_NE(copy, nullptr);
        auto* clip = copy->transform().Find("Entrance_Machine")->sceneObject().GetComponent<Animation>();
        auto* door = copy->transform().Find("Entrance_Door")->sceneObject().GetComponent<Animator>();
        ASSERT_TRUE(clip && door);
        // Ten frames give an entrance that is not frozen time to move, so the two cases can be
        // told apart.
        Frames(10);
        EXPECT_EQ(clip->enabled(), !portal);
        // The door is frozen by speed 0 at normalized time 1, so it still reports the state
        // Door_Open and stands open instead of falling back to closed.
        EXPECT_EQ(door->speed(), portal ? 0.f : 1.f);
        AnimatorStateInfo state = door->GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(state.name, "Door_Open");
        if (portal)
            EXPECT_FLOAT_EQ(state.normalizedTime, 1) << "held at its last frame";
        else
            EXPECT_LT(state.normalizedTime, 1) << "plays from the start";
        rt.reset();
    }
}

// ---------------------------------------------------------------- population

TEST_F(LevelBuild, FloorMarkersAreCutToHalfTheBudget) {
    // Half of the budget of 6 is 3: four markers are cut to three, while two or three are all
    // kept.
    for (auto [markers, placed] : {std::pair{4, 3}, {2, 2}, {3, 3}}) {
        SCOPED_TRACE(markers);
        Boot(0);  // budget 6
        // Markers stand 4 apart, so the tolerance of 0.5 below cannot take a neighbour's goblin
        // for the right one.
        for (int i = 0; i < markers; ++i) Marker("Floor_" + std::to_string(i), {4.f * i, 0, 0}, EnemySpawnType::Floor);
        Marker("Jump", {30, 0, 0}, EnemySpawnType::Jump_in);
        Marker("Vuvaduded", {40, 0, 0}, EnemySpawnType::Vuvaduded);
        Level_Generator* g = Generator(LevelType::GoblinsCave, [&](Level_Generator& l) {
            l.Enemies = {Resources::LoadTemplate("Enemies/Goblin_Club")};
        });
        Build(*g);
        EXPECT_EQ(g->Spawn_Positions_Floor.size(), static_cast<size_t>(placed));
        EXPECT_EQ(g->Spawn_Positions_Jump.size(), 1u);
        EXPECT_TRUE(g->Spawn_Positions_Climb.empty()) << "a Vuvaduded marker goes into no list";
        std::vector<SceneObject*> goblins = Copies("Goblin_Club");
        ASSERT_EQ(goblins.size(), static_cast<size_t>(placed));
        // Goblin i belongs to marker i, so the enemies are placed in the order of the list that is
        // left after the cut.
        for (size_t i = 0; i < goblins.size(); ++i) {
            Vector3 at = g->Spawn_Positions_Floor[i]->transform().position();
            // Only x is compared, with some slack, as the frames of the build may already have
            // moved the enemy a little.
            EXPECT_NEAR(goblins[i]->transform().position().x, at.x, 0.5f) << "at its marker";
        }
        rt.reset();
    }
}

TEST_F(LevelBuild, TemplatesAboveTheCounterAreFilteredAdjacentOnesToo) {
    PlayerData& d = Boot();
    // At counter 6 an enemy stays if both of its limits are at most 6. Early (5) and Plain (0)
    // pass, Late_1 (7) and Late_2 (8) fail on the first limit, and Locked (9) on the second.
    d.goblinLevel = 6;
    auto enemy = [&](const std::string& name, int from, int available) {
        return Template(R"({"name": ")" + name + R"(", "components": [{"type": "enemyController", "fields": {"SpawnFromThisLevel": )" +
                        std::to_string(from) + R"(, "availabefromlevel": )" + std::to_string(available) + "}}]}");
    };
    SceneObject* early = enemy("Early", 5, 0);
    SceneObject* late1 = enemy("Late_1", 7, 0);
    SceneObject* late2 = enemy("Late_2", 8, 0);
    SceneObject* locked = enemy("Locked", 0, 9);
    SceneObject* plain = enemy("Plain", 0, 0);
    Level_Generator* g = Generator(LevelType::GoblinsCave, [&](Level_Generator& l) {
        // The three to be removed stand next to each other. A loop that erases an entry and then
        // steps on would skip the one that moved up and leave Late_2 in the list.
        l.Enemies = {early, late1, late2, locked, plain};
    });
    Build(*g);
    ASSERT_TRUE(g->built());
    std::vector<SceneObject*> left;
    for (auto& e : g->Enemies) left.push_back(e.get());
    EXPECT_EQ(left, (std::vector<SceneObject*>{early, plain}));
}

TEST_F(LevelBuild, AnEmptyEnemyListOrObstacleListPlacesNothing) {
    Boot(0);
    Marker("Floor_1", {2, 0, 0}, EnemySpawnType::Floor);
    SceneObject* spot = CreateObject("Obstacle_Spot");
    spot->AddComponent<obstacle_position>();
    Level_Generator* g = Generator(LevelType::GoblinsCave);
    Build(*g);
    ASSERT_TRUE(g->built());
    // The markers are still collected; it is only the placing that has nothing to choose from.
    EXPECT_EQ(g->Spawn_Positions_Floor.size(), 1u);
    EXPECT_EQ(g->Obstacle_Positions.size(), 1u);
    EXPECT_EQ(spot->transform().childCount(), 0);
    // Looks at every object of the runtime for a copy, so anything placed by any step would be
    // found, whatever its name.
    for (auto& o : Runtime::current().allObjects())
        EXPECT_EQ(o->name().find("(Clone)"), std::string::npos) << o->name();
}

TEST_F(LevelBuild, AtMostOneObstacleAtItsMarkerUpright) {
    Boot();
    SceneObject* log = Template(R"({"name": "Log_Wall"})");
    SceneObject* rock = Template(R"({"name": "Rock_Wall"})");
    for (int i = 0; i < 3; ++i) {
        SceneObject* spot = CreateObject("Spot_" + std::to_string(i));
        // The spots are at x 0, 10 and 20, which is why the check on the remainder by 10 accepts
        // each of them and nothing in between.
        spot->transform().setPosition({10.f * i, 1, 0});
        spot->transform().setRotation(Quaternion::Euler(0, 45, 0));
        spot->AddComponent<obstacle_position>()->obstacles = {log, rock};
    }
    Level_Generator* g = Generator(LevelType::GoblinsCave);
    Build(*g);
    EXPECT_EQ(g->Obstacle_Positions.size(), 3u);
    // Either template may be drawn, so the copies of both are put together before counting.
    std::vector<SceneObject*> placed = Copies("Log_Wall");
    for (SceneObject* o : Copies("Rock_Wall")) placed.push_back(o);
    ASSERT_EQ(placed.size(), 1u);
    Vector3 p = placed[0]->transform().position();
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(std::fmod(p.x, 10.f), 0);
    EXPECT_EQ(placed[0]->transform().rotation(), Quaternion{}) << "the marker's rotation is not used";
}

TEST_F(LevelBuild, RocksStandFourAboveClimbMarkersAndNoMoreThanThePieces) {
    PlayerData& d = Boot();
    d.spiderLevel = 1;  // 5 or 6 pieces
    // Eight markers are more than the 5 or 6 pieces of this band, so the limit on rocks has
    // something to cut.
    for (int i = 0; i < 8; ++i) Marker("Climb_" + std::to_string(i), {3.f * i, 0.5f * i, 1}, EnemySpawnType::Climb);
    Level_Generator* g = Generator(LevelType::SpidersNest);
    Build(*g);
    ASSERT_TRUE(g->built());
    EXPECT_EQ(g->Spawn_Positions_Climb.size(), 8u) << "the surprise spawns keep them all";
    ASSERT_EQ(g->Front_Rock_Positions.size(), static_cast<size_t>(g->MaxElementCount));
    std::vector<SceneObject*> rocks;
    // Rocks come from six numbered templates and any of them may be drawn, so all six names are
    // searched.
    for (int i = 1; i <= 6; ++i)
        for (SceneObject* o : Copies("Foreground_Rock_0" + std::to_string(i))) rocks.push_back(o);
    ASSERT_EQ(rocks.size(), g->Front_Rock_Positions.size());
    for (SceneObject* r : rocks) {
        Vector3 p = r->transform().position();
        bool onMarker = false;
        for (auto& m : g->Front_Rock_Positions) {
            Vector3 at = m->transform().position();
            // x and y can be compared exactly, because the marker positions are multiples of one
            // half and adding 4 to them rounds nothing off.
            if (p.x == at.x && p.y == at.y + 4) {
                onMarker = true;
                // The depth offset is drawn from three whole values, so rocks stand 2, 3 or 4 in
                // front of their marker along negative z.
                float dz = p.z - at.z;
                EXPECT_TRUE(dz == -2 || dz == -3 || dz == -4) << dz;
            }
        }
        EXPECT_TRUE(onMarker) << r->name();
        Vector3 e = r->transform().rotation().eulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3);
        EXPECT_NEAR(e.z, 0, 1e-3);
        EXPECT_NEAR(e.y, std::round(e.y), 1e-2) << "a whole number of degrees";
    }
}

TEST_F(LevelBuild, TheGateKeyGoesIntoOneContainerWhereTheQuestAsksForIt) {
    struct Case {
        const char* what;
        LevelType level;
        int questIndex;
        LevelType questLevel;
        bool blocked;
        int keys;  // containers given the gate key; -1: every container emptied
    };
    // In a dungeon the key is hidden when the quest's level is this level. In the throne room the
    // index decides instead: quest 1 gets a key although its level is the Goblins Cave, and quest
    // 2 gets none although its level is the throne room.
    const Case cases[] = {{"quest level", LevelType::SpidersNest, 5, LevelType::SpidersNest, false, 1},
                          {"other level", LevelType::GoblinsCave, 5, LevelType::SpidersNest, false, 0},
                          {"blocked", LevelType::SpidersNest, 5, LevelType::SpidersNest, true, -1},
                          {"throne room, quest 0", LevelType::ThroneRoom, 0, LevelType::Tutorial, false, 1},
                          {"throne room, quest 1", LevelType::ThroneRoom, 1, LevelType::GoblinsCave, false, 1},
                          {"throne room, quest 2", LevelType::ThroneRoom, 2, LevelType::ThroneRoom, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot(c.questIndex);
        Item* chestKey = Resources::Load<Item>("Keys/Key_Chest");
        Item* gateKey = Resources::Load<Item>("Keys/Key_End_Gate");
        ASSERT_TRUE(chestKey && gateKey);
        std::vector<hidden_item*> containers;
        // All three start with the chest key, so a container that was replaced, left alone or
        // emptied can be told apart afterwards.
        for (int i = 0; i < 3; ++i) {
            containers.push_back(CreateObject("Urn_" + std::to_string(i))->AddComponent<hidden_item>());
            containers.back()->_item = chestKey;
        }
        Quests(c.questIndex, c.questLevel);
        Level_Generator* g = Generator(c.level);
        Go();
        // The flag is static, so it is set after Go and right before the call to be sure that
        // HideGateKey sees this value.
        Level_Generator::blockedLevel = c.blocked;
        g->HideGateKey();
        int keys = 0, kept = 0, empty = 0;
        for (hidden_item* h : containers) {
            keys += h->_item.get() == gateKey;
            kept += h->_item.get() == chestKey;
            empty += !h->_item;
        }
        if (c.keys < 0) {
            // A blocked level gets no gate key, and the items already in the containers are taken
            // out as well.
            EXPECT_EQ(empty, 3);
        } else {
            EXPECT_EQ(keys, c.keys);
            EXPECT_EQ(kept, 3 - c.keys) << "the others keep their own item";
        }
        rt.reset();
    }
}

TEST_F(LevelBuild, NoChestWhereTheApparitionIsDue) {
    struct Case {
        int questIndex;
        float timer;
        bool chest;
    };
    // It takes both conditions to leave out the chest, quest index 23 and a negative timer. Index
    // 22 with -1 still gets one, and so does 40 with a timer of exactly 0.
    for (const Case& c : {Case{23, -1, false}, Case{22, -1, true}, Case{23, 5, true}, Case{40, 0, true}}) {
        SCOPED_TRACE(c.questIndex);
        SCOPED_TRACE(c.timer);
        PlayerData& d = Boot(c.questIndex);
        d.vuvadudedtimer = c.timer;
        SceneObject* spot = CreateObject("Chest_Spot");
        spot->transform().setPosition({7, 0.5f, 1});
        // The half turn shows that a chest takes over its marker's rotation, which an obstacle
        // does not.
        spot->transform().setRotation(Quaternion::Euler(0, 180, 0));
        spot->AddComponent<chest_spawn_position>();
        Quests(c.questIndex, LevelType::SpidersNest);
        Level_Generator* g = Generator(LevelType::SpidersNest);
        Go();
        g->GenerateChest();
        std::vector<SceneObject*> chests = Copies("Chest");
        ASSERT_EQ(chests.size(), c.chest ? 1u : 0u);
        if (c.chest) {
            EXPECT_EQ(chests[0]->transform().position(), Vector3(7, 0.5f, 1));
            EXPECT_EQ(chests[0]->transform().rotation(), spot->transform().rotation());
        }
        rt.reset();
    }
}

// ---------------------------------------------------------------- pieces and markers

TEST_F(LevelBuild, APieceFillsItsSlotsWithVariantsAndSeedsOnlyTheCopysOwnMaterial) {
    Boot();
    // The slots are given by name and must be resolved inside each copy. Slot_2 is raised and
    // turned, so a variant that ignored its slot's pose would be caught.
    SceneObject* piece = Template(R"({"name": "Slotted", "components": [{"type": "Level_Element", "fields": {
        "Random_Elements": [{"resource": "Levels/Decor/Decor_Crates"}, {"resource": "Levels/Decor/Decor_Bones"}],
        "Spawn_Points": ["Slot_1", "Slot_2", "Slot_3"], "currentlevel": 25}}],
        "children": [{"name": "Slot_1", "position": [1, 0, 2]}, {"name": "Slot_2", "position": [5, 1, 2], "rotation": [0, 90, 0]},
                     {"name": "Slot_3", "position": [9, 0, 2]}]})");
    // One draw for each slot picks the entry of Random_Elements: 0 is the crates, 1 the bones, 0
    // the crates again.
    Draws({0, 1, 0});
    SceneObject* copy = Instantiate(*piece, Vector3(10, 0, 0), Quaternion{});
    // The scripted source is taken out once the copy has filled its slots, so later draws do not
    // run on a used-up list.
    Random::SetSource(nullptr);
    const char* expected[] = {"Decor_Crates(Clone)", "Decor_Bones(Clone)", "Decor_Crates(Clone)"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Transform* slot = copy->transform().Find("Slot_" + std::to_string(i + 1));
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(slot->childCount(), 1) << "the copy's own slot";
        SceneObject& v = slot->GetChild(0)->sceneObject();
        EXPECT_EQ(v.name(), expected[i]);
        EXPECT_EQ(v.transform().position(), slot->position());
        EXPECT_EQ(v.transform().rotation(), slot->rotation());
        // The seed is a tenth of the piece's level counter: 25 gives 2.5.
        EXPECT_FLOAT_EQ(v.GetComponent<MeshRenderer>()->sharedMaterial()->GetFloat("_seed"), 2.5f);
        auto* detail = v.transform().Find("Detail")->sceneObject().GetComponent<MeshRenderer>();
        EXPECT_FLOAT_EQ(detail->sharedMaterial()->GetFloat("_seed"), 0) << "its children keep their look";
    }
    EXPECT_EQ(piece->transform().Find("Slot_1")->childCount(), 0) << "the template's slots stay empty";
    // The seed must be written to a material owned by the copy. Writing to the loaded one would
    // change everything else that uses it, later levels included.
    EXPECT_FLOAT_EQ(Resources::Load<Material>("Materials/Level_Decor")->GetFloat("_seed"), 0) << "the shared material";
}

TEST_F(LevelBuild, AnEmptySlotEntryEndsTheFilling) {
    Boot();
    // The null stands between two valid slots. Slot_3 staying empty shows that the loop ends there
    // and does not just skip the entry.
    SceneObject* piece = Template(R"({"name": "Gappy", "components": [{"type": "Level_Element", "fields": {
        "Random_Elements": [{"resource": "Levels/Decor/Decor_Crates"}], "Spawn_Points": ["Slot_1", null, "Slot_3"]}}],
        "children": [{"name": "Slot_1"}, {"name": "Slot_3"}]})");
    SceneObject* copy = Instantiate(*piece);
    EXPECT_EQ(copy->transform().Find("Slot_1")->childCount(), 1);
    EXPECT_EQ(copy->transform().Find("Slot_3")->childCount(), 0);
    SceneObject* bare = Template(R"({"name": "Bare", "components": [{"type": "Level_Element", "fields": {
        "Spawn_Points": ["Slot_1"]}}], "children": [{"name": "Slot_1"}]})");
    EXPECT_EQ(Instantiate(*bare)->transform().Find("Slot_1")->childCount(), 0) << "no variants: nothing";
}

TEST_F(LevelBuild, RandomRotationStandsUprightOnAQuarterTurnAndOneVariantStaysOn) {
    Boot();
    for (int draw = 0; draw < 4; ++draw) {
        SceneObject* o = CreateObject("Tilted");
        // All three axes are tilted, so the test can tell that x and z are set back to 0 and that
        // y is replaced rather than added to.
        o->transform().setRotation(Quaternion::Euler(20, 33, -10));
        // The draw is the index into random_rotation::Angles. It is scripted before the component
        // is added, so it is ready whenever the component asks for it.
        Draws({draw});
        o->AddComponent<random_rotation>();
        Frames(1);
        Random::SetSource(nullptr);
        Quaternion expected = Quaternion::Euler(0, random_rotation::Angles[draw], 0);
        // Comparing by angle avoids a false failure, since a quaternion and its negative stand for
        // the same rotation.
        EXPECT_NEAR(Quaternion::Angle(o->transform().rotation(), expected), 0, 1e-3) << draw;
    }
    SceneObject* lamp = CreateObject("Lamp");
    std::vector<SceneObject*> variants;
    for (const char* n : {"Lit", "Dim", "Dark"}) {
        variants.push_back(CreateObject(n));
        variants.back()->transform().SetParent(&lamp->transform());
    }
    auto* rv = lamp->AddComponent<random_variants>();
    // The list is filled before the first frame, in which the component makes its choice.
    rv->Variants = {variants[0], variants[1], variants[2]};
    // Draw 1 keeps the second entry, Dim, and switches the other two off.
    Draws({1});
    Frames(1);
    Random::SetSource(nullptr);
    EXPECT_FALSE(variants[0]->activeSelf());
    EXPECT_TRUE(variants[1]->activeSelf());
    EXPECT_FALSE(variants[2]->activeSelf());
}

// ---------------------------------------------------------------- the developer file removal

TEST_F(LevelBuild, DeleteSaveRemovesOnlyANameInsideTheDataFolder) {
    Boot();
    Level_Generator* g = Generator(LevelType::SpidersNest);
    Go();
    ASSERT_TRUE(fs->WriteAllText("level.json", "{}"));
    g->savePath = "level.json";
    {
        LogCapture log;
        g->DeleteSave();
        EXPECT_FALSE(fs->Exists("level.json"));
        EXPECT_FALSE(Has(log, "cannot delete"));
        g->DeleteSave();
        EXPECT_FALSE(Has(log, "cannot delete")) << "a missing file is no error";
    }
    // This file is what the bad names below would hit if their leading part were dropped, so its
    // survival shows that they are refused and not trimmed into something valid.
    ASSERT_TRUE(fs->WriteAllText("x", "{}"));
    for (const char* bad : {"../x", "/x", ""}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        g->savePath = bad;
        g->DeleteSave();
        // The expected reason is taken from the same check the file layer uses, so the test holds
        // even when its wording changes.
        std::string layerError = CheckDataName(bad).error;
        ASSERT_FALSE(layerError.empty());
        EXPECT_TRUE(Has(log, "cannot delete \"" + std::string(bad) + "\": " + layerError));
        EXPECT_TRUE(fs->Exists("x"));
    }
    // The player's record lies in the same folder and must outlast every call above.
    EXPECT_TRUE(fs->Exists(GameProgressHandler::MainFileName));
}

// ---------------------------------------------------------------- the frame step

TEST_F(LevelBuild, TheOnScreenCountPurgesDestroyedEnemies) {
    Boot();
    Level_Generator* g = Generator(LevelType::SpidersNest);
    Go();
    SceneObject* a = CreateObject("A");
    SceneObject* b = CreateObject("B");
    // The list may hold the same enemy twice. Destroying a has to remove both of its entries,
    // which leaves the single b.
    Level_Generator::OnScreenEnemies = {a, b, a};
    Destroy(a);
    Frames(2);  // gone at the end of the first
    EXPECT_EQ(Level_Generator::OnScreenEnemies.size(), 1u) << "the frame step purged it";
    Level_Generator::OnScreenEnemies.push_back(b);
    Destroy(b);
    // The object goes at the end of this frame, after the frame step has looked at the list, so
    // the count method has to drop the dead entries itself.
    Frames(1);
    EXPECT_EQ(g->LiveOnScreenEnemyCount(), 0);
    EXPECT_TRUE(Level_Generator::OnScreenEnemies.empty());
}

TEST_F(LevelBuild, TheMusicFollowsTheEnemiesOnlyInDungeonsWhileSurprisesAreOn) {
    struct Case {
        LevelType type;
        bool surprises;
        bool switches;
    };
    const Case cases[] = {{LevelType::SpidersNest, true, true},   {LevelType::Verdant_Depths, true, true},
                          {LevelType::SpidersNest, false, false}, {LevelType::MainMenu, true, false},
                          {LevelType::ThroneRoom, true, false},   {LevelType::Tutorial, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SCOPED_TRACE(c.surprises);
        Boot();
        SceneObject* musicObject = Instantiate(*Resources::LoadTemplate("MusicManager"));
        musicObject->setName("MusicManager");
        auto* music = musicObject->GetComponent<MusicManager>();
        Level_Generator* g = Generator(c.type);
        Build(*g);
        // The switch is static and is set after the build, so start-up cannot replace the value
        // under test.
        Level_Generator::enable_surprise_enemy = c.surprises;
        SceneObject* enemy = CreateObject("Seen");
        // A bare object will do as an enemy, because the music depends only on whether something
        // living is in the list.
        Level_Generator::OnScreenEnemies = {enemy};
        Frames(64 * 2);
        EXPECT_EQ(music->currentState == MusicManager::MusicState::Battle, c.switches);
        Level_Generator::OnScreenEnemies.clear();
        // Going back to calm is given twice as many frames as the change to battle. Where the
        // music never changed, this just confirms that it stayed calm.
        Frames(64 * 4);
        EXPECT_EQ(music->currentState, MusicManager::MusicState::Calm);
        rt.reset();
    }
}

TEST_F(LevelBuild, KeyKPutsTheHeroPastTheGateTemplate) {
    Boot();
    SceneObject* gate = Template(PlainPiece("Gate", 12));
    // y and z are 9 so that a hero who took more than x from the gate would be noticed; x 3 leads
    // to the expected 23.
    gate->transform().setPosition({3, 9, 9});
    SceneObject* hero = CreateObject("Player");
    hero->transform().setPosition({1, 2, 0.5f});
    Level_Generator* g = Generator(LevelType::SpidersNest, [&](Level_Generator& l) {
        l.End_Gate = gate->GetComponent<Level_Element>();
    });
    Go();
    auto& input = rt->system<InputSystem>().UseTestSource();
    // Two frames without the key prove that the hero stays where he is until it is pressed.
    Frames(2);
    EXPECT_EQ(hero->transform().position(), Vector3(1, 2, 0.5f));
    input.Key("k", true);
    Frames(1);
    input.Key("k", false);
    Frames(1);
    EXPECT_EQ(g->Player.get(), hero);
    EXPECT_EQ(hero->transform().position(), Vector3(23, 2, 0.5f)) << "the template's x + 20, his own y and z";
}

TEST_F(LevelBuild, TheSurpriseTimerRunsFromTheBandsStartOnlyWithFewEnemiesOnScreen) {
    PlayerData& d = Boot(4);
    d.spiderLevel = 3;  // the first band: 2 on screen, 8 s
    Level_Generator* g = Generator(LevelType::SpidersNest);
    Build(*g);
    ASSERT_TRUE(g->built());
    EXPECT_EQ(g->MaxSurpiseEnemyCount, 4) << "half the budget of 8";
    EXPECT_FALSE(g->surpirse_enemy_spawned);
    float start = g->surpirse_enemy_timer;
    EXPECT_LE(start, 8);
    // The build itself runs some frames and they already count, so the timer is a little below the
    // band's 8 s.
    EXPECT_GT(start, 7.9f);
    std::vector<SceneObject*> seen = {CreateObject("E1"), CreateObject("E2"), CreateObject("E3")};
    Level_Generator::OnScreenEnemies = {seen[0], seen[1], seen[2]};
    Frames(64);
    // The comparison is exact on purpose: not even one frame may be taken off while more than the
    // band's two enemies are on screen.
    EXPECT_EQ(g->surpirse_enemy_timer, start) << "three on screen: it waits";
    Level_Generator::OnScreenEnemies = {seen[0], seen[1]};
    // 8 s are 512 frames of 1/64 s. 510 are run first, and the three after them carry the timer to
    // its end.
    Frames(64 * 8 - 2);
    EXPECT_FALSE(g->surpirse_enemy_spawned);
    Frames(3);
    EXPECT_TRUE(g->surpirse_enemy_spawned) << "the run-out timer, though it reads exactly 0 at 1/64 s frames";
    EXPECT_LE(g->surpirse_enemy_timer, 0);
}

// ---------------------------------------------------------------- a shipped level

TEST_F(LevelBuild, EveryShippedSceneButTheLogoHasItsGeneratorAndTheDungeonsBuild) {
    struct Case {
        int scene;
        LevelType type;
        bool dungeon;
    };
    const Case cases[] = {{1, LevelType::Tutorial, false},     {2, LevelType::ThroneRoom, false},
                          {3, LevelType::GoblinsCave, true},   {4, LevelType::DwarvenRooms, true},
                          {5, LevelType::MainMenu, false},     {6, LevelType::SpidersNest, true},
                          {7, LevelType::Eternal_Forge, true}, {8, LevelType::Verdant_Depths, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Boot(3);
        // The count is taken before the load, so the later comparison concerns only errors caused
        // by this scene.
        int errors = rt->contentErrors();
        LogCapture log;
        rt->LoadScene(c.scene);
        Frames(8);
        EXPECT_EQ(rt->contentErrors(), errors);
        SceneObject* o = FindObject("Level_Generator");
        ASSERT_NE(o, nullptr);
        auto* g = o->GetComponent<Level_Generator>();
        EXPECT_EQ(g->levelType, c.type);
        // The main menu has a generator too, but it never reports a finished build.
        EXPECT_EQ(g->built(), c.type != LevelType::MainMenu);
        EXPECT_FALSE(g->savePath.empty());
        if (c.dungeon) {
            EXPECT_FALSE(g->Level_Name.key.empty());
            ASSERT_NE(g->endGate(), nullptr);
            // The gate is found again by its stored name, so name and object must agree in every
            // dungeon.
            EXPECT_EQ(g->endGate()->name(), g->endGateName);
            EXPECT_NE(g->endGate()->GetComponent<Level_End>(), nullptr);
            EXPECT_NE(g->startPiece(), nullptr);
            EXPECT_NE(FindObject("Player"), nullptr);
            EXPECT_NE(FindObject("Canvas"), nullptr);
            EXPECT_EQ(g->gui_controller->currentlevel, 1) << "a fresh record's counter";
            EXPECT_GE(g->Spawn_Positions_Floor.size(), 1u);
            EXPECT_GE(g->Spawn_Positions_Jump.size(), 1u);
            EXPECT_GE(g->Spawn_Positions_Climb.size(), 1u);
            EXPECT_FALSE(g->Obstacle_Positions.empty());
            EXPECT_EQ(Copies("Chest").size(), 1u);
            EXPECT_EQ(Copies("Destroyable_Barrel").size(), 1u);
        }
        EXPECT_FALSE(Has(log, "no template at"));
        rt.reset();
    }
}

TEST_F(LevelBuild, OneSeedBuildsTheSameSpidersNestTwice) {
    auto layout = [&]() {
        PlayerData& d = Boot(3);
        d.spiderLevel = 5;
        // The seed is set after the boot, right before the load, so draws made while booting
        // cannot shift the sequence.
        Random::InitState(9);
        LogCapture log;
        rt->LoadScene(6);
        Frames(8);
        EXPECT_EQ(rt->activeScene().name, "Spiders_Nest");
        EXPECT_TRUE(Has(log, "Is level blocked? : False"));
        auto* g = FindObject("Level_Generator")->GetComponent<Level_Generator>();
        EXPECT_TRUE(g->built());
        std::vector<std::tuple<std::string, float, float, float>> out;
        for (auto& o : Runtime::current().allObjects())
            if (!o->isTemplate() && o->alive() && o->name().find("(Clone)") != std::string::npos) {
                // Name and position of each copy are taken in the order of the runtime's object
                // list, so the comparison also covers the order of creation.
                Vector3 p = o->transform().position();
                out.emplace_back(o->name(), p.x, p.y, p.z);
            }
        rt.reset();
        return out;
    };
    auto first = layout();
    auto second = layout();
    // Two empty layouts would be equal as well, so a minimum size is asked for first.
    EXPECT_GE(first.size(), 10u);
    EXPECT_EQ(first, second);
    int gates = 0, chests = 0;
    for (auto& [name, x, y, z] : first) {
        // The full copy name is compared; each match adds 1, and a level must end up with exactly
        // one gate and one chest.
        gates += name == "Spiders_Nest_End_Gate(Clone)";
        chests += name == "Chest(Clone)";
    }
    EXPECT_EQ(gates, 1);
    EXPECT_EQ(chests, 1);
}

}  // namespace
