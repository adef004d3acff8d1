/*
 * Numbers the item kinds 0 to 8; ItemTypeCount must match.
 */
#pragma once

enum class ItemType { Weapon = 0, Armor = 1, Potion = 2, Misc = 3, Helmet = 4, Chest_Key = 5, Gate_Key = 6, Coin = 7, Crossbow = 8 };

constexpr int ItemTypeCount = 9;
