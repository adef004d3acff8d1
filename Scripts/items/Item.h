#pragma once
// An item definition: every catalogue template and its copies in the world (pickups, loot, the thrown
// weapon). What the hero reads and calls so far; the item follows with the item catalogue.
#include <string>

#include "Scripts/items/ItemRarity.h"
#include "Scripts/items/ItemType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIGraphics.h"

class Item : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Item";

    engine::Ref<engine::Sprite> Icon;
    ItemType type = ItemType::Weapon;
    ItemRarity rarity = ItemRarity::Normal;
    std::string itemName;  // content key "name": the localized name, shown in logs
    int ID = 0;
    int sellPrice = 0;
    int buyPrice = 0;
    int addPoint = 0;        // the health or stamina a potion restores
    float hit_damage = 0;    // a weapon's damage, or the armour value of armour and helmets
    std::string meshID;      // key of the armour mesh
    bool stuck = false;      // a thrown weapon stuck in a body
    engine::Vector3 PreImpactVelocity;

    // Marks the item as a thrown weapon carrying that damage.
    void Throw(float damage) { (void)damage; }

    static void Describe(engine::TypeTable<Item>& t) {
        t.Field("Icon", &Item::Icon)
            .Field("type", &Item::type)
            .Field("rarity", &Item::rarity)
            .Field("name", &Item::itemName)
            .Field("ID", &Item::ID)
            .Field("sellPrice", &Item::sellPrice)
            .Field("buyPrice", &Item::buyPrice)
            .Field("addPoint", &Item::addPoint)
            .Field("hit_damage", &Item::hit_damage)
            .Field("meshID", &Item::meshID);
    }
};
