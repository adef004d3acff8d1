/*
 * Builds a dungeon from templates and then watches it run. Awake finds scene objects and loads
 * templates; Start launches Generate, which waits for the progress record, reads the level number,
 * derives the limits, lays the pieces end to end and then fills the markers found in the scene.
 * The order matters: the number before the limits, the limits before the map, the map before the
 * marker search. Update counts live enemies for the music and the surprise enemy, and built_ holds
 * that timer back until the build is done.
 */
#include "Scripts/world/Level_Generator.h"

#include <algorithm>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/enemies/Enemy_Spawn_Position.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/hidden_item.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/LevelCounter.h"
#include "Scripts/world/Level_Element.h"
#include "Scripts/world/MusicManager.h"
#include "Scripts/world/Quest_Manager.h"
#include "Scripts/world/chest_spawn_position.h"
#include "Scripts/world/loot_spawn_position.h"
#include "Scripts/world/obstacle_position.h"
#include "Scripts/world/quest_spawn_position.h"
#include "engine/animation/Animator.h"
#include "engine/content/FileSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/loop/World.h"

namespace {

// A uniformly drawn index of a list of n entries; n must be above 0.
int RandomIndex(size_t n) { return engine::Random::Range(0, static_cast<int>(n)); }

template <class T>
void RemoveRandom(std::vector<T>& list) {
    // The list must not be empty, as RandomIndex needs a count above 0.
    list.erase(list.begin() + RandomIndex(list.size()));
}

// Null both when the object is missing and when it lacks the component, so callers test one
// pointer.
template <class T>
T* ComponentOn(const char* objectName) {
    engine::SceneObject* o = engine::FindObject(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

Level_Generator::Level_Generator() = default;
Level_Generator::~Level_Generator() = default;

// GenerateEmelentPosition is an offset from this point, so the pieces are laid out relative to the
// generator.
engine::Vector3 Level_Generator::Origin() const { return transform().position(); }

// A missing template is logged and comes back as null. Place accepts null, so the build goes on
// with that object left out.
Level_Generator::ObjectRef Level_Generator::LoadTemplate(const char* path) {
    engine::SceneObject* t = engine::Resources::LoadTemplate(path);
    if (!t) engine::Log::Error(std::string("Level_Generator: no template at \"") + path + "\"", this);
    return t;
}

engine::SceneObject* Level_Generator::Place(engine::SceneObject* tmpl, const engine::Vector3& at,
                                            const engine::Quaternion& rot) {
    if (!tmpl) return nullptr;
    return engine::Instantiate(*tmpl, at, rot);
}

// ---------------------------------------------------------------- creation and frame

void Level_Generator::Awake() {
    static constexpr const char* rocks[] = {"Foreground_Rock_01", "Foreground_Rock_02", "Foreground_Rock_03",
                                            "Foreground_Rock_04", "Foreground_Rock_05", "Foreground_Rock_06"};
    Front_Rocks.clear();
    for (const char* r : rocks) Front_Rocks.push_back(LoadTemplate(r));
    Chest = LoadTemplate("Chest");
    enable_surprise_enemy = true;

    musicManager = ComponentOn<MusicManager>("MusicManager");
    Player = engine::FindObject("Player");
    gui_controller = ComponentOn<GUIcontroller>("Canvas");
    // The main menu stops here, so Awake sets neither questManager nor the dungeon templates
    // there.
    if (IsMainMenu()) return;

    isThroneRoom = levelType == LevelType::ThroneRoom;
    isTutorial = levelType == LevelType::Tutorial;
    // Cleared before the build; HideGateKey reads it after the quest item and NPC steps have run.
    blockedLevel = false;
    questManager = ComponentOn<Quest_Manager>("Quest_Manager");

    // The first offset lies along x only. GenereteMap moves it on piece by piece, so it has to be
    // set before a build.
    GenerateEmelentPosition = {static_cast<float>(startelemOffset), 0, 0};
    // Empty without a gate template; a template named Gate gives Gate(Clone).
    endGateName = End_Gate ? End_Gate->sceneObject().name() + "(Clone)" : std::string();

    King = LoadTemplate("Characters/King");
    King_Standing = LoadTemplate("King_First_Cutscene");
    Barrel = LoadTemplate("Destroyable_Barrel");
    Smith = LoadTemplate("Smith_Trapped_Cutscene");
    Spiders_Nest_End_Smith_Tools = LoadTemplate("Spiders_Nest_End_Smith_Tools");
    Spiders_Nest_End_Machine = LoadTemplate("Spiders_Nest_End_Machine");
    Cave_Nest_End_Machine = LoadTemplate("Cave_End_Machine");
    Sentry_Body = LoadTemplate("Dwarf_Sentry_Body");
    Sentry_Legs = LoadTemplate("Dwarf_Sentry_Legs");
    Sentry_Left_Arm = LoadTemplate("Dwarf_Sentry_Left_Arm");
    Sentry_Right_Arm = LoadTemplate("Dwarf_Sentry_Right_Arm");
    Food_01 = LoadTemplate("Quest_Food");
    Food_02 = LoadTemplate("Quest_Food_02");
    // Copies the two references just loaded, so it must follow them.
    Foods = {Food_01, Food_02};
    Troll_Nest = LoadTemplate("Troll_Nest");
    Troll = LoadTemplate("Enemies/Troll");
    Troll_Elite = LoadTemplate("Enemies/Troll_Elite");
    Orc_Elite = LoadTemplate("Enemies/Orc_Elit");
    Room_Library = LoadTemplate("Room_Library");
    Room_Raven = LoadTemplate("Room_Raven");
    Nodium = LoadTemplate("Nodium_Ore");
    AltarSpider = LoadTemplate("Spiders_Nest_Vuvaduded_Altar");
    AltarCave = LoadTemplate("Cave_Vuvaduded_Altar");
    Valve = LoadTemplate("Workshop_Valve");
    CaveValve = LoadTemplate("Watercave_Valve");
    CaveValve_02 = LoadTemplate("Watercave_Valve_02");
    CaveValve_03 = LoadTemplate("Watercave_Valve_03");
    CaveValve_04 = LoadTemplate("Watercave_Valve_04");
    DiveSuit = LoadTemplate("Quest_Divesuit");
    Mirror = LoadTemplate("WaterCave_Mirror");
    Hall_Of_Light = LoadTemplate("WaterCave_Hall_Of_Light");

    // Entries without an enemyController are left out, as they have no climbable flag to read.
    ClimbEnemies.clear();
    for (const auto& e : Enemies) {
        auto* c = e ? e->GetComponent<enemyController>() : nullptr;
        if (c && c->climbable) ClimbEnemies.push_back(e);
    }
}

// Runs as a routine because Generate may have to wait, frame by frame, for the progress record.
void Level_Generator::Start() { StartRoutine(Generate()); }

void Level_Generator::Update() {
    engine::KeyboardDevice* keyboard = engine::KeyboardDevice::current();
    if (keyboard && keyboard->wasPressedThisFrame("k") && Player && End_Gate) {
        // Developer shortcut to the end of the level: past where the gate template itself stands.
        engine::Vector3 gate = End_Gate->transform().position();
        // Only x changes; the player keeps its height and depth. A gate template at x 100 puts the
        // player at 120.
        engine::Vector3 at = Player->transform().position();
        Player->transform().setPosition({gate.x + 20, at.y, at.z});
    }
    if (IsMainMenu()) return;
    // Counted before the next return, so empty entries leave OnScreenEnemies in the throne room
    // and tutorial too.
    int count = LiveOnScreenEnemyCount();
    // This also skips the music switch below, so clearing enable_surprise_enemy stops both.
    if (isThroneRoom || isTutorial || !enable_surprise_enemy) return;

    // The build starts the timer; before it nothing has run out.
    if (built_ && count <= MaxEnemyOnScreen) {
        // Counts down only while the screen is not over its limit: with MaxEnemyOnScreen at 3, a
        // fourth enemy pauses the timer, and it later goes on from the same value.
        if (surpirse_enemy_timer > 0) {
            surpirse_enemy_timer -= engine::Time::deltaTime();
        } else if (!surpirse_enemy_spawned) {  // run out: at 0 too, where an exact frame time lands
            // Set before the call. The timer stays at or below 0 afterwards, so without this flag
            // the next frame would spawn again.
            surpirse_enemy_spawned = true;
            SpawnSurpriseEnemy();
        }
    }
    // One enemy is enough for battle music. The switch is requested on each frame that gets here,
    // not just when the count changes.
    if (MusicManager* music = musicManager.get()) {
        if (count >= 1)
            music->SwitchToBattle();
        else
            music->SwitchToCalm();
    }
}

// Removes references that have become empty, so the remaining size is the count. It changes the
// list and must not be called while looping over OnScreenEnemies.
int Level_Generator::LiveOnScreenEnemyCount() {
    std::erase_if(OnScreenEnemies, [](const ObjectRef& e) { return !e; });
    return static_cast<int>(OnScreenEnemies.size());
}

// ---------------------------------------------------------------- the build

engine::Routine Level_Generator::Generate() {
    while (!GameProgressHandler::IsLoaded()) co_await engine::NextFrame{};
    // Comes first because the limits and the enemy filter below use Current_Level, and the pieces
    // must carry the number before they are copied.
    Load();
    if (IsMainMenu()) co_return;
    CalculateMaxEnemyCount();
    CalulateMaxElementCount();
    GenereteMap();
    // The reference is stored before the object is switched off, so it stays reachable through
    // dwarfSentry.
    if (engine::SceneObject* sentry = engine::FindObject("Dwarf_Sentry")) {
        dwarfSentry = sentry;
        sentry->SetActive(false);
    }
    // Drops enemies meant for later levels: one with availabefromlevel 10 goes at level 9 and
    // stays at level 10. Entries without an enemyController are kept. GenerateEnemies filters once
    // more, by SpawnFromThisLevel.
    std::erase_if(Enemies, [this](const ObjectRef& e) {
        auto* c = e ? e->GetComponent<enemyController>() : nullptr;
        return c && c->availabefromlevel > Current_Level;
    });
    GenereateQuestItem();
    GenereateNPCs();
    HideGateKey();
    if (isThroneRoom) SetUpThroneRoom();
    engine::Log::Info(std::string("Is level blocked? : ") + (blockedLevel ? "True" : "False"), this);
    // The throne room and the tutorial end here and get none of the enemies, chest, loot,
    // obstacles or rocks placed below.
    if (isThroneRoom || isTutorial) {
        built_ = true;
        co_return;
    }
    // Also collects the climb markers that GenerateRocks copies, so it must run before that step.
    GenerateEnemies();
    GenerateChest();
    GenerateLoot();
    GenerateObstacles();
    surpirse_enemy_spawned = false;
    // Filled only now, from the value CalulateMaxElementCount picked, so the time spent on the
    // build is not taken off it.
    surpirse_enemy_timer = surpirse_enemy_timer_start;
    // Integer half: a maximum of 9 gives 4.
    MaxSurpiseEnemyCount = MaxEnemyCount / 2;
    if (GUIcontroller* hud = gui_controller.get()) {
        SetHudLevel(*hud);
        hud->RedrawChestKey();
    }
    if (Player) {
        if (Inventory* inventory = Player->GetComponent<Inventory>()) inventory->CheckChestKey();
    }
    GenerateRocks();
    // Comes last, as it lets Update start the countdown.
    built_ = true;
}

void Level_Generator::CalculateMaxEnemyCount() {
    const PlayerData* data = GameProgressHandler::playerData();
    // Grows by one every two quests. Index 7 gives 7 / 2 = 3, plus 6 makes 9; without a record the
    // result is 6.
    MaxEnemyCount = (data ? data->activeQuestIndex : 0) / 2 + 6;
}

void Level_Generator::CalulateMaxElementCount() {
    struct Band {
        int upTo;  // the last level of the band
        int elements, onScreen;
        float timer;
    };
    // The bands rise by upTo, and the first one that reaches the level wins, so they must stay
    // sorted. Level 5 takes the first and level 6 the second; above 60 the default below stays,
    // with 25 elements, 6 on screen and 2 seconds.
    static constexpr Band bands[] = {{5, 6, 2, 8}, {15, 9, 3, 6}, {30, 14, 4, 4}, {60, 18, 5, 3}};
    Band band{0, 25, 6, 2};
    for (const Band& b : bands) {
        if (Current_Level <= b.upTo) {
            band = b;
            break;
        }
    }
    // The upper bound is excluded, so r is -1 or 0: level 12 gets 8 or 9 pieces.
    int r = engine::Random::Range(-1, 1);
    MaxElementCount = band.elements + r;
    MaxEnemyOnScreen = band.onScreen;
    surpirse_enemy_timer_start = band.timer;
    // Must follow the band result, which it overrides: these rooms get a single piece whatever the
    // level.
    if (isThroneRoom || isTutorial) MaxElementCount = 1;
}

// The start piece does not move the offset on, so the first drawn piece is placed at the same
// point.
void Level_Generator::GenereteMap() {
    if (Level_Element* start = Start_Element.get()) {
        engine::SceneObject* copy = Place(&start->sceneObject(), Origin() + GenerateEmelentPosition, engine::Quaternion{});
        startPiece_ = copy;
        // Level_End sets None, so a start piece reached through an end gate keeps its animations.
        if (copy && playerController::LastUsedTeleportType() != LevelType::None) FreezeStartPiece(*copy);
    }
    // The range is never empty here: the smallest band gives at least 5 and the story rooms give
    // 1.
    fixelementindex = engine::Random::Range(0, MaxElementCount);
    for (int i = 0; i < MaxElementCount && !Level_Elements.empty(); ++i) {
        // Pieces are drawn with replacement, so one can repeat. An empty entry uses up its turn,
        // and the level comes out one piece shorter.
        Level_Element* piece = Level_Elements[RandomIndex(Level_Elements.size())].get();
        if (!piece) continue;
        Place(&piece->sceneObject(), Origin() + GenerateEmelentPosition, engine::Quaternion{});
        // The step is read from the template, not the copy. With startelemOffset 10 and two pieces
        // of nextPositionX 20, the gate lands at x 50 from the origin.
        GenerateEmelentPosition.x += piece->nextPositionX;
        GenerateEmelentPosition.y += piece->nextPositionY;
        GenerateEmelentPosition.z = 0;
    }
    // The throne room and the tutorial get no end gate, and endGate_ is not set for them here.
    if (isThroneRoom || isTutorial) return;
    if (Level_Element* gate = End_Gate.get())
        endGate_ = Place(&gate->sceneObject(), Origin() + GenerateEmelentPosition, engine::Quaternion{});
}

void Level_Generator::FreezeStartPiece(engine::SceneObject& piece) {
    // Arriving through a portal: the doors and machines of the start piece stand finished.
    for (engine::Animation* clip : piece.GetComponentsInChildren<engine::Animation>(true)) clip->setEnabled(false);
    for (engine::Animator* animator : piece.GetComponentsInChildren<engine::Animator>(true)) {
        engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        // Time 1 jumps to the end of the current state, Update(0) applies that pose at once, and
        // speed 0 then holds it.
        animator->Play(state.fullPathHash, 0, 1);
        animator->Update(0);
        animator->setSpeed(0);
    }
}

void Level_Generator::GenerateEnemies() {
    // Caps the floor markers in use: a MaxEnemyCount of 9 leaves at most 4, and the surplus is
    // removed at random rather than from one end.
    int half = MaxEnemyCount / 2;
    std::erase_if(Enemies, [this](const ObjectRef& e) {
        auto* c = e ? e->GetComponent<enemyController>() : nullptr;
        return c && c->SpawnFromThisLevel > Current_Level;
    });
    // The lists are rebuilt from the scene, so the map must already stand. Only floor markers get
    // an enemy here; the jump and climb lists are just collected.
    Spawn_Positions_Floor.clear();
    Spawn_Positions_Jump.clear();
    Spawn_Positions_Climb.clear();
    for (Enemy_Spawn_Position* marker : engine::FindAllOfType<Enemy_Spawn_Position>()) {
        switch (marker->type) {
            case EnemySpawnType::Climb: Spawn_Positions_Climb.push_back(marker); break;
            case EnemySpawnType::Jump_in: Spawn_Positions_Jump.push_back(marker); break;
            case EnemySpawnType::Floor: Spawn_Positions_Floor.push_back(marker); break;
            default: break;
        }
    }
    while (static_cast<int>(Spawn_Positions_Floor.size()) > half) RemoveRandom(Spawn_Positions_Floor);
    // Checked after the marker lists are filled, because GenerateRocks needs the climb markers
    // even when no enemy is left.
    if (Enemies.empty()) return;
    for (const auto& markerRef : Spawn_Positions_Floor) {
        Enemy_Spawn_Position* marker = markerRef.get();
        if (!marker) continue;
        // An empty entry may be drawn; Place then does nothing and the marker stays bare.
        engine::SceneObject* tmpl = Enemies[RandomIndex(Enemies.size())].get();
        Place(tmpl, marker->transform().position(), marker->transform().rotation());
    }
}

// Places at most one chest. The skip needs both a quest and a record: index 23 with a timer of -1
// gets no chest, with a timer of 0 it does.
void Level_Generator::GenerateChest() {
    const Quest_Manager* quests = questManager.get();
    const Quest* quest = quests ? quests->activeQuest() : nullptr;
    const PlayerData* data = GameProgressHandler::playerData();
    // The apparition is due here: no chest.
    if (quest && data && quest->index > 22 && data->vuvadudedtimer < 0) return;
    std::vector<chest_spawn_position*> markers = engine::FindAllOfType<chest_spawn_position>();
    if (markers.empty()) return;
    chest_spawn_position* at = markers[RandomIndex(markers.size())];
    Place(Chest.get(), at->transform().position(), at->transform().rotation());
}

// One barrel at most, at a marker drawn from all those found.
void Level_Generator::GenerateLoot() {
    std::vector<loot_spawn_position*> markers = engine::FindAllOfType<loot_spawn_position>();
    if (markers.empty()) return;
    loot_spawn_position* at = markers[RandomIndex(markers.size())];
    Place(Barrel.get(), at->transform().position(), at->transform().rotation());
}

// At most one container receives the key, and the key replaces whatever item it held.
void Level_Generator::HideGateKey() {
    std::vector<hidden_item*> containers = engine::FindAllOfType<hidden_item>();
    if (blockedLevel) {
        // A blocked level empties the containers altogether, so no item set earlier remains in
        // them.
        for (hidden_item* c : containers) c->_item = nullptr;
        return;
    }
    const Quest_Manager* quests = questManager.get();
    const Quest* quest = quests ? quests->activeQuest() : nullptr;
    if (!quest) return;
    // The throne room is ruled out here and has its own test below: it gets a key only up to quest
    // index 1, even when a later quest names it as its level.
    bool questLevel = levelType == quest->levelType && levelType != LevelType::ThroneRoom;
    bool openingThroneRoom = isThroneRoom && quest->index <= 1;
    if (!questLevel && !openingThroneRoom) return;
    if (containers.empty()) return;
    Item* key = engine::Resources::Load<Item>("Keys/Key_End_Gate");
    if (!key) {
        engine::Log::Error("Level_Generator: no item at \"Keys/Key_End_Gate\"", this);
        return;
    }
    containers[RandomIndex(containers.size())]->_item = key;
}

void Level_Generator::GenerateObstacles() {
    std::vector<obstacle_position*> markers = engine::FindAllOfType<obstacle_position>();
    if (markers.empty()) return;
    // Keeps the full marker list, though only one marker is used below.
    Obstacle_Positions.assign(markers.begin(), markers.end());
    obstacle_position* at = markers[RandomIndex(markers.size())];
    // There is no second draw: a marker with an empty list means no obstacle in this build.
    if (at->obstacles.empty()) return;
    engine::SceneObject* tmpl = at->obstacles[RandomIndex(at->obstacles.size())].get();
    // Placed unrotated; unlike for chests and barrels, the marker's rotation is not used.
    Place(tmpl, at->transform().position(), engine::Quaternion{});
}

void Level_Generator::GenerateRocks() {
    // Works on a copy, so thinning it out leaves Spawn_Positions_Climb whole.
    Front_Rock_Positions = Spawn_Positions_Climb;
    while (static_cast<int>(Front_Rock_Positions.size()) > MaxElementCount && !Front_Rock_Positions.empty())
        RemoveRandom(Front_Rock_Positions);
    if (Front_Rocks.empty()) return;
    for (const auto& markerRef : Front_Rock_Positions) {
        Enemy_Spawn_Position* marker = markerRef.get();
        if (!marker) continue;
        engine::SceneObject* rock = Front_Rocks[RandomIndex(Front_Rocks.size())].get();
        // With the upper bound excluded, the shift is -4, -3 or -2, so a rock never sits at the
        // marker's own depth. The yaw is a whole degree from 0 to 359.
        float dz = static_cast<float>(engine::Random::Range(-4, -1));
        float yaw = static_cast<float>(engine::Random::Range(0, 360));
        Place(rock, marker->transform().position() + engine::Vector3{0, 4, dz}, engine::Quaternion::Euler(0, yaw, 0));
    }
}

// ---------------------------------------------------------------- the record

void Level_Generator::Load() {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) {
        engine::Log::Error("Level_Generator: Load without a progress record; the level counter stays 0", this);
        return;
    }
    VuvadudedLevel = data->vuvadudedlevel;
    // Level types without a counter, the main menu among them, end up with level 0.
    int* counter = LevelCounter(*data, levelType);
    Current_Level = counter ? *counter : 0;
    // Stamped on the templates so that the copies already carry the number when
    // Level_Element::Awake reads it; after GenereteMap it would come too late.
    for (const auto& t : Level_Elements)
        if (t) t->currentlevel = Current_Level;
    if (IsMainMenu()) return;
    if (GUIcontroller* hud = gui_controller.get()) SetHudLevel(*hud);
}

// The reverse of Load. For level types without a counter only vuvadudedlevel is written, and
// without a record nothing is.
void Level_Generator::Save() {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    if (int* counter = LevelCounter(*data, levelType)) *counter = Current_Level;
    data->vuvadudedlevel = VuvadudedLevel;
}

void Level_Generator::DeleteSave() {
    // Names are relative to the data folder; the layer refuses the rest and says why.
    engine::FileResult result = engine::Files().Delete(savePath);
    // A failed delete is only logged; the caller gets no result.
    if (!result) engine::Log::Error("Level_Generator: cannot delete \"" + savePath + "\": " + result.error, this);
}

// ---------------------------------------------------------------- story hooks

void Level_Generator::SetUpThroneRoom() {}

// The HUD holds its own copy of the number, so it has to be set again after Current_Level changes.
void Level_Generator::SetHudLevel(GUIcontroller& hud) { hud.currentlevel = Current_Level; }

void Level_Generator::Describe(engine::TypeTable<Level_Generator>& t) {
    using L = Level_Generator;
    // The strings are separate from the members, so renaming a member leaves its registered name
    // as it was. Message entries register methods, Field entries data.
    t.Field("levelType", &L::levelType)
        .Field("Current_Level", &L::Current_Level)
        .Field("Level_Elements", &L::Level_Elements)
        .Field("Enemies", &L::Enemies)
        .Field("ClimbEnemies", &L::ClimbEnemies)
        .Field("Spawn_Positions_Floor", &L::Spawn_Positions_Floor)
        .Field("Spawn_Positions_Jump", &L::Spawn_Positions_Jump)
        .Field("Spawn_Positions_Climb", &L::Spawn_Positions_Climb)
        .Field("Spawn_Positions_Chest_List", &L::Spawn_Positions_Chest_List)
        .Field("Loot_Positions_Chest_List", &L::Loot_Positions_Chest_List)
        .Field("Quest_Items_Positions_List", &L::Quest_Items_Positions_List)
        .Field("Obstacle_Positions", &L::Obstacle_Positions)
        .Field("Front_Rock_Positions", &L::Front_Rock_Positions)
        .Field("Vuvaduded_Spawn_Positions", &L::Vuvaduded_Spawn_Positions)
        .Field("Front_Rocks", &L::Front_Rocks)
        .Field("HangingSpiderTemplate", &L::HangingSpiderTemplate)
        .Field("hangingSpiderChance", &L::hangingSpiderChance)
        .Field("Chest", &L::Chest)
        .Field("MaxElementCount", &L::MaxElementCount)
        .Field("MaxEnemyCount", &L::MaxEnemyCount)
        .Field("MaxSurpiseEnemyCount", &L::MaxSurpiseEnemyCount)
        .Field("GenerateEmelentPosition", &L::GenerateEmelentPosition)
        .Field("Player", &L::Player)
        .Field("End_Gate", &L::End_Gate)
        .Field("Start_Element", &L::Start_Element)
        .Field("startelemOffset", &L::startelemOffset)
        .Field("savePath", &L::savePath)
        .Field("bestJumpPosition", &L::bestJumpPosition)
        .Field("bestClimbPosition", &L::bestClimbPosition)
        .Field("MaxEnemyOnScreen", &L::MaxEnemyOnScreen)
        .Field("surpirse_enemy_timer", &L::surpirse_enemy_timer)
        .Field("surpirse_enemy_timer_start", &L::surpirse_enemy_timer_start)
        .Field("surpirse_enemy_spawned", &L::surpirse_enemy_spawned)
        .Field("isThroneRoom", &L::isThroneRoom)
        .Field("isTutorial", &L::isTutorial)
        .Field("VuvadudedLevel", &L::VuvadudedLevel)
        .Field("questManager", &L::questManager)
        .Field("endGateName", &L::endGateName)
        .Field("dwarfSentry", &L::dwarfSentry)
        .Field("gui_controller", &L::gui_controller)
        .Field("Enemy_Spawnpoint_End", &L::Enemy_Spawnpoint_End)
        .Field("Level_Name", &L::Level_Name)
        .Field("fixelementindex", &L::fixelementindex)
        .Field("musicManager", &L::musicManager)
        .Message("Spawn_Vuvaduded", &L::Spawn_Vuvaduded)
        .Message("SpawnSurpriseEnemy", &L::SpawnSurpriseEnemy)
        .Message("EnemyDie", &L::EnemyDie)
        .Message("DeleteSave", &L::DeleteSave)
        .Message("Save", &L::Save)
        .Message("Load", &L::Load);
}
