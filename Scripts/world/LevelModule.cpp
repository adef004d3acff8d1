/*
 * Enters the level's component types into the engine's type registry, one after another, in a
 * single call. It creates no objects and reads no game state; the includes are here because the
 * registry calls name the types as template arguments.
 */
#include "Scripts/world/LevelModule.h"

#include "Scripts/items/Chest.h"
#include "Scripts/items/hidden_item.h"
#include "Scripts/world/DestroyableObstacle.h"
#include "Scripts/world/Level_Element.h"
#include "Scripts/world/Level_End.h"
#include "Scripts/world/NPC_controller.h"
#include "Scripts/world/QuestDatabase.h"
#include "Scripts/world/Quest_Trigger.h"
#include "Scripts/world/quest_item.h"
#include "Scripts/world/chest_spawn_position.h"
#include "Scripts/world/loot_spawn_position.h"
#include "Scripts/world/obstacle_position.h"
#include "Scripts/world/quest_spawn_position.h"
#include "Scripts/world/random_rotation.h"
#include "Scripts/world/random_variants.h"
#include "Scripts/world/teleport.h"
#include "Scripts/world/teleport_acivator.h"
#include "Scripts/world/teleport_button_activator.h"
#include "Scripts/world/tram_bridge.h"
#include "Scripts/world/triggerable_object.h"
#include "Scripts/world/valve_controller.h"
#include "engine/core/Reflection.h"

// The runtime argument stays unnamed because the body has no use for it: the registry is reached
// through static calls.
void RegisterLevel(engine::Runtime&) {
    // A type added to this list needs two edits, its header among the includes above and its own
    // Add line here. The spelling must follow the class, as in teleport_acivator, since the class
    // itself is the argument.
    engine::TypeRegistry::Add<Level_Element>();
    engine::TypeRegistry::Add<chest_spawn_position>();
    engine::TypeRegistry::Add<loot_spawn_position>();
    engine::TypeRegistry::Add<quest_spawn_position>();
    engine::TypeRegistry::Add<obstacle_position>();
    engine::TypeRegistry::Add<random_variants>();
    engine::TypeRegistry::Add<random_rotation>();
    engine::TypeRegistry::Add<Level_End>();
    engine::TypeRegistry::Add<Chest>();
    engine::TypeRegistry::Add<hidden_item>();
    engine::TypeRegistry::Add<DestroyableObstacle>();
    engine::TypeRegistry::Add<Quest_Trigger>();
    engine::TypeRegistry::Add<quest_item>();
    engine::TypeRegistry::Add<QuestDatabase>();
    engine::TypeRegistry::Add<teleport>();
    engine::TypeRegistry::Add<teleport_acivator>();
    engine::TypeRegistry::Add<teleport_button_activator>();
    engine::TypeRegistry::Add<triggerable_object>();
    engine::TypeRegistry::Add<valve_controller>();
    engine::TypeRegistry::Add<tram_bridge>();
    engine::TypeRegistry::Add<NPC_controller>();
}
