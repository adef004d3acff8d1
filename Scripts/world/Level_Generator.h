#pragma once
// The level builder of a dungeon scene and the enemy registries of the level. What the hero reads of it so
// far; the generator itself follows with the level build.
#include <vector>

#include "Scripts/world/LevelType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class Level_Generator : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Level_Generator";

    LevelType levelType = LevelType::None;

    // Every enemy whose renderer is visible, and the ones engaged in close combat.
    static inline std::vector<engine::Ref<engine::SceneObject>> OnScreenEnemies;
    static inline std::vector<engine::Ref<engine::SceneObject>> CloseCombatEnemies;
    // The end gate cannot be used in this level.
    static inline bool blockedLevel = false;
    static inline bool enable_surprise_enemy = true;

    // Where the Vuvaduded apparition comes; a marker calls it when the hero walks in.
    void Spawn_Vuvaduded(engine::Transform* marker) { (void)marker; }
    // Purges the entries whose enemy is gone, then counts the rest.
    static int LiveOnScreenEnemyCount() {
        std::erase_if(OnScreenEnemies, [](const engine::Ref<engine::SceneObject>& e) { return !e; });
        return static_cast<int>(OnScreenEnemies.size());
    }

    static void ResetStatics() {
        OnScreenEnemies.clear();
        CloseCombatEnemies.clear();
        blockedLevel = false;
        enable_surprise_enemy = true;
    }

    static void Describe(engine::TypeTable<Level_Generator>& t) {
        t.Field("levelType", &Level_Generator::levelType).Message("Spawn_Vuvaduded", &Level_Generator::Spawn_Vuvaduded);
    }
};
