/*
 * Adds both components to the type registry through static calls, without using the runtime.
 */
#include "Scripts/world/MusicModule.h"

#include "Scripts/world/MusicManager.h"
#include "Scripts/world/RollingCredits.h"
#include "engine/core/Reflection.h"

void RegisterMusic(engine::Runtime&) {
    engine::TypeRegistry::Add<MusicManager>();
    engine::TypeRegistry::Add<RollingCredits>();
}
