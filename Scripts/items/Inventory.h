#pragma once
// The hero's owned items. What the hero calls so far; the inventory follows.
#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/items/playerItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Inventory : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Inventory";

    bool ischestkey = false;
    bool isgatekey = false;
    engine::Ref<ItemDatabase> itemDatabase;
    engine::Ref<DisplayInventory> displayInventory;

    void AddItemToInventory(playerItem* item, int amount) { (void)item, (void)amount; }
    void RemoveItemFromInventory(playerItem* item, int amount) { (void)item, (void)amount; }
    void CheckChestKey() {}

    static void Describe(engine::TypeTable<Inventory>& t) {
        t.Field("ischestkey", &Inventory::ischestkey)
            .Field("isgatekey", &Inventory::isgatekey)
            .Field("itemDatabase", &Inventory::itemDatabase)
            .Field("displayInventory", &Inventory::displayInventory);
    }
};
