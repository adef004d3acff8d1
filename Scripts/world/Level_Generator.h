#pragma once
// The level builder of a scene: once the record is loaded it sizes the level from its counter and the
// story, chains the pieces from the start piece to the end gate and fills them. During play it keeps the
// registries of live enemies, the surprise spawns and the calm/battle music switch.
#include <array>
#include <string>
#include <vector>

#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/localization/Localization.h"
#include "engine/loop/Routine.h"

class Level_Element;
class Enemy_Spawn_Position;
class loot_spawn_position;
class quest_spawn_position;
class obstacle_position;
class Quest_Manager;
class GUIcontroller;
class MusicManager;

class Level_Generator : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Level_Generator";
    template <class T>
    using Ref = engine::Ref<T>;
    using ObjectRef = engine::Ref<engine::SceneObject>;

    LevelType levelType = LevelType::None;
    int Current_Level = 0;
    std::vector<Ref<Level_Element>> Level_Elements;
    std::vector<ObjectRef> Enemies;
    std::vector<ObjectRef> ClimbEnemies;
    std::vector<Ref<Enemy_Spawn_Position>> Spawn_Positions_Floor;
    std::vector<Ref<Enemy_Spawn_Position>> Spawn_Positions_Jump;
    std::vector<Ref<Enemy_Spawn_Position>> Spawn_Positions_Climb;
    std::vector<Ref<Enemy_Spawn_Position>> Spawn_Positions_Chest_List;
    std::vector<Ref<loot_spawn_position>> Loot_Positions_Chest_List;
    std::vector<Ref<quest_spawn_position>> Quest_Items_Positions_List;
    std::vector<Ref<obstacle_position>> Obstacle_Positions;
    std::vector<Ref<Enemy_Spawn_Position>> Front_Rock_Positions;
    std::vector<ObjectRef> Vuvaduded_Spawn_Positions;
    std::vector<ObjectRef> Front_Rocks;
    ObjectRef HangingSpiderTemplate;
    float hangingSpiderChance = 0;
    ObjectRef Chest;
    int MaxElementCount = 0;
    int MaxEnemyCount = 0;
    int MaxSurpiseEnemyCount = 0;
    engine::Vector3 GenerateEmelentPosition;
    ObjectRef Player;
    Ref<Level_Element> End_Gate;
    Ref<Level_Element> Start_Element;
    int startelemOffset = 0;
    std::string savePath;
    Ref<Enemy_Spawn_Position> bestJumpPosition;
    Ref<Enemy_Spawn_Position> bestClimbPosition;
    // Every enemy whose renderer is visible, and the ones engaged in close combat.
    static inline std::vector<ObjectRef> OnScreenEnemies;
    static inline std::vector<ObjectRef> CloseCombatEnemies;
    int MaxEnemyOnScreen = 0;
    float surpirse_enemy_timer = 0;
    float surpirse_enemy_timer_start = 0;
    bool surpirse_enemy_spawned = false;
    // Surprise spawns and the music switch; dialogues and the Vuvaduded spawn turn it off.
    static inline bool enable_surprise_enemy = true;
    bool isThroneRoom = false;
    bool isTutorial = false;
    int VuvadudedLevel = 0;
    Ref<Quest_Manager> questManager;
    ObjectRef King;
    ObjectRef Barrel, King_Standing, Smith, Spiders_Nest_End_Smith_Tools, Spiders_Nest_End_Machine,
        Cave_Nest_End_Machine, Troll_Nest, Troll, Troll_Elite, Orc_Elite, Room_Library, Room_Raven, AltarSpider,
        AltarCave;
    std::string endGateName;
    ObjectRef Sentry_Body, Sentry_Legs, Sentry_Left_Arm, Sentry_Right_Arm, Food_01, Food_02;
    std::array<ObjectRef, 2> Foods;
    ObjectRef Nodium;
    ObjectRef dwarfSentry;
    Ref<GUIcontroller> gui_controller;
    ObjectRef Enemy_Spawnpoint_End;
    engine::LocalizedString Level_Name;
    int fixelementindex = 0;
    ObjectRef Valve, CaveValve, CaveValve_02, CaveValve_03, CaveValve_04, DiveSuit, Mirror, Hall_Of_Light;
    Ref<MusicManager> musicManager;
    // The end gate cannot be used in this level.
    static inline bool blockedLevel = false;

    Level_Generator();
    ~Level_Generator() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The build, started on the first frame; it waits for the record first.
    engine::Routine Generate();

    void CalculateMaxEnemyCount();
    void CalulateMaxElementCount();
    void GenereteMap();
    void GenerateEnemies();
    void GenerateChest();
    void GenerateLoot();
    void HideGateKey();
    void GenerateObstacles();
    void GenerateRocks();
    void GenereateQuestItem() {}
    void GenereateNPCs() {}
    void SpawnSurpriseEnemy() {}
    // Where the Vuvaduded apparition comes; a marker calls it when the hero walks in.
    void Spawn_Vuvaduded(engine::Transform* marker) { (void)marker; }
    engine::Transform* GetClosestTransformInX(engine::Transform* hero, const std::vector<engine::Transform*>& list) {
        (void)hero;
        (void)list;
        return nullptr;
    }

    // Purges the entries whose enemy is gone, then counts the rest.
    static int LiveOnScreenEnemyCount();
    void Load();
    void Save();
    void EnemyDie() {}
    void DeleteSave();

    // The copy of the start piece and of the end gate in this build, when placed.
    engine::SceneObject* startPiece() const { return startPiece_.get(); }
    engine::SceneObject* endGate() const { return endGate_.get(); }
    bool built() const { return built_; }

    static void ResetStatics() {
        OnScreenEnemies.clear();
        CloseCombatEnemies.clear();
        blockedLevel = false;
        enable_surprise_enemy = true;
    }

    static void Describe(engine::TypeTable<Level_Generator>& t);

private:
    bool IsMainMenu() const { return levelType == LevelType::MainMenu; }
    engine::Vector3 Origin() const;
    // A copy of a template at a point, or none for an empty template.
    engine::SceneObject* Place(engine::SceneObject* tmpl, const engine::Vector3& at, const engine::Quaternion& rot);
    void FreezeStartPiece(engine::SceneObject& piece);
    ObjectRef LoadTemplate(const char* path);
    // The Throne Room's own set-up; filled with the story in the level.
    void SetUpThroneRoom();
    void SetHudLevel(GUIcontroller& hud);

    ObjectRef startPiece_;
    ObjectRef endGate_;
    bool built_ = false;
};
