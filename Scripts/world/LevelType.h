/*
 * Numbers the level types from 0 without gaps, so LevelTypeCount is one past None.
 */
#pragma once

enum class LevelType {
    SpidersNest = 0,
    GoblinsCave = 1,
    DwarvenRooms = 2,
    MainMenu = 3,
    ThroneRoom = 4,
    Tutorial = 5,
    Eternal_Forge = 6,
    Verdant_Depths = 7,
    None = 8
};

constexpr int LevelTypeCount = 9;
