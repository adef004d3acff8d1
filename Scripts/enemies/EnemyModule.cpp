/*
 * Adds the enemy types, together with several player and world types they work with, to the type
 * registry.
 */
#include "Scripts/enemies/EnemyModule.h"

#include "Scripts/enemies/EndOfLandBehaviour.h"
#include "Scripts/enemies/Enemy_Position.h"
#include "Scripts/enemies/Enemy_Spawn_Position.h"
#include "Scripts/enemies/Player_Enemy_Positions.h"
#include "Scripts/enemies/enemyAudio.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/enemies/enemy_cutscene_controller.h"
#include "Scripts/enemies/light_podium_controller.h"
#include "Scripts/player/projectile.h"
#include "Scripts/world/Quest.h"
#include "Scripts/world/shadow_plane.h"
#include "Scripts/enemies/special_attack_deflector.h"
#include "Scripts/player/sentry_controller.h"
#include "Scripts/world/QuestGiver.h"
#include "engine/core/Reflection.h"

// The runtime parameter is unnamed because the registry is reached statically; no hooks are queued
// here.
void RegisterEnemies(engine::Runtime&) {
    engine::TypeRegistry::Add<enemyController>();
    engine::TypeRegistry::Add<enemyAudio>();
    engine::TypeRegistry::Add<EndOfLandBehaviour>();
    engine::TypeRegistry::Add<Enemy_Position>();
    engine::TypeRegistry::Add<Player_Enemy_Positions>();
    engine::TypeRegistry::Add<Enemy_Spawn_Position>();
    engine::TypeRegistry::Add<special_attack_deflector>();
    // The sentry, the quest giver, the shadow plane, the projectile and the quest come from the
    // player and world folders but are registered here, so they depend on this call as well.
    engine::TypeRegistry::Add<sentry_controller>();
    engine::TypeRegistry::Add<QuestGiver>();
    engine::TypeRegistry::Add<enemy_cutscene_controller>();
    engine::TypeRegistry::Add<light_podium_controller>();
    engine::TypeRegistry::Add<shadow_plane>();
    engine::TypeRegistry::Add<projectile>();
    engine::TypeRegistry::Add<Quest>();
}
