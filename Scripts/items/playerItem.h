/*
 * Holds one item record as plain values and lists its four fields by name in the type table.
 */
#pragma once
// One owned item stack, or an equipment slot (totalAmount 0 = empty).
#include "Scripts/items/ItemRarity.h"
#include "Scripts/items/ItemType.h"
#include "engine/core/Reflection.h"

class playerItem {
public:
    ItemType Type = ItemType::Weapon;
    ItemRarity Rarity = ItemRarity::Normal;
    // Setup in GUIcontroller removes entries by this value alone, whatever their Type or amount.
    int ID = 0;
    int totalAmount = 0;

    static void Describe(engine::TypeTable<playerItem>& t) {
        t.Field("Type", &playerItem::Type)
            .Field("Rarity", &playerItem::Rarity)
            .Field("ID", &playerItem::ID)
            .Field("totalAmount", &playerItem::totalAmount);
    }
};
