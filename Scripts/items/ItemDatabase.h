#pragma once
// The item catalogue: every item definition in order, an item's ID being its position. What the hero
// reaches so far; the catalogue follows.
#include <vector>

#include "Scripts/items/Item.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class ItemDatabase : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "ItemDatabase";

    std::vector<engine::Ref<Item>> DatabaseContainer;

    static void Describe(engine::TypeTable<ItemDatabase>& t) {
        t.Field("DatabaseContainer", &ItemDatabase::DatabaseContainer);
    }
};
