#pragma once
// The item catalogue, on the packed resource "ItemDatabase": every item definition in order, an item's ID
// being its position. Everyone shares the one loaded list and reads it through GetItem.
#include <vector>

#include "Scripts/items/Item.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class ItemDatabase : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "ItemDatabase";
    static constexpr const char* ResourcePath = "ItemDatabase";

    std::vector<engine::Ref<Item>> DatabaseContainer;

    // Writes ID = position into every entry, first to last.
    void SetID();
    // The entry of an ID, or none for an ID outside the list (a damaged record may hold any number).
    Item* GetItem(int ID) const;
    int Count() const { return static_cast<int>(DatabaseContainer.size()); }

    // The shared catalogue, loaded on first ask; none (with an error) when the resource is missing.
    static ItemDatabase* Load();

    static void Describe(engine::TypeTable<ItemDatabase>& t) {
        t.Field("DatabaseContainer", &ItemDatabase::DatabaseContainer);
    }

protected:
    void Awake() override { SetID(); }
};
