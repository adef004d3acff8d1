/*
 * Ranks rarity from 0 to 3; ItemRarityCount must match the enum.
 */
#pragma once

enum class ItemRarity { Normal = 0, Rare = 1, Epic = 2, Legendary = 3 };

constexpr int ItemRarityCount = 4;
