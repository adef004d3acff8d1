#include "Scripts/items/ItemsModule.h"

#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/IAPFulfillmentService.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/items/Kavri_Mesh_Item.h"
#include "engine/core/Reflection.h"

// Registering a type also resets its statics: a new runtime is a new app start.
void RegisterItems(engine::Runtime&) {
    engine::TypeRegistry::Add<Item>();
    engine::TypeRegistry::Add<ItemDatabase>();
    engine::TypeRegistry::Add<Kavri_Mesh_Item>();
    engine::TypeRegistry::Add<DisplayInventory>();
    IAPFulfillmentService::ResetStatics();
}
