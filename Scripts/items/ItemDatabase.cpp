/*
 * Numbers the catalogue entries by position and finds them again by that number.
 */
#include "Scripts/items/ItemDatabase.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

void ItemDatabase::SetID() {
    // An empty slot still uses up its position, so later entries keep their numbers.
    for (size_t i = 0; i < DatabaseContainer.size(); ++i)
        if (Item* entry = DatabaseContainer[i].get()) entry->ID = static_cast<int>(i);
}

Item* ItemDatabase::GetItem(int ID) const {
    // An empty slot inside the range also gives null, so callers test the result.
    if (ID < 0 || ID >= Count()) return nullptr;
    return DatabaseContainer[static_cast<size_t>(ID)].get();
}

ItemDatabase* ItemDatabase::Load() {
    ItemDatabase* db = engine::Resources::Load<ItemDatabase>(ResourcePath);
    if (!db) engine::Log::Error(std::string("The item catalogue \"") + ResourcePath + "\" is missing or holds no ItemDatabase");
    return db;
}
