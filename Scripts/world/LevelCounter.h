#pragma once

#include "Scripts/app/PlayerData.h"
#include "Scripts/world/LevelType.h"

// The record's level counter of a dungeon; none for the level types that keep no counter.
inline int* LevelCounter(PlayerData& pd, LevelType type) {
    switch (type) {
        case LevelType::SpidersNest: return &pd.spiderLevel;
        case LevelType::GoblinsCave: return &pd.goblinLevel;
        case LevelType::DwarvenRooms: return &pd.dwarvenroomsLevel;
        case LevelType::Eternal_Forge: return &pd.workshopsLevel;
        case LevelType::Verdant_Depths: return &pd.watercaveLevel;
        default: return nullptr;
    }
}
