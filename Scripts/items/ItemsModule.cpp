/*
 * Registers the item, shop and stand component types with the engine's TypeRegistry and resets the
 * statics of IAPFulfillmentService.
 */
#include "Scripts/items/ItemsModule.h"

#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/IAPFulfillmentService.h"
#include "Scripts/items/Item.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/items/Kavri_Mesh_Item.h"
#include "Scripts/items/Shop.h"
#include "Scripts/items/Shop_button.h"
#include "Scripts/items/armor_stand.h"
#include "Scripts/items/weapon_stand.h"
#include "engine/core/Reflection.h"

// Registering a type also resets its statics: a new runtime is a new app start.
void RegisterItems(engine::Runtime&) {
    engine::TypeRegistry::Add<Item>();
    engine::TypeRegistry::Add<ItemDatabase>();
    engine::TypeRegistry::Add<Kavri_Mesh_Item>();
    engine::TypeRegistry::Add<DisplayInventory>();
    engine::TypeRegistry::Add<Shop>();
    engine::TypeRegistry::Add<Shop_button>();
    engine::TypeRegistry::Add<weapon_stand>();
    engine::TypeRegistry::Add<armor_stand>();
    // This service is not among the types added above, so the reset that comes with registration
    // does not reach it and has to be called directly.
    IAPFulfillmentService::ResetStatics();
}
