#pragma once
// The place a map button of the main menu stands for.
enum class MenuButtonType { Throne = 0, Spider = 1, Cave = 2, DwarvenRooms = 3, Eternal_Forge = 4, Verdant_Depths = 5 };
