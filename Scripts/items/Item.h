#pragma once
// An item definition: every catalogue template and its copies in the world (pickups, loot, the thrown
// weapon). The catalogue fields; the world behaviour follows with the pickups.
#include "Scripts/items/ItemRarity.h"
#include "Scripts/items/ItemType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/localization/Localization.h"
#include "engine/ui/UIGraphics.h"

class Item : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Item";

    engine::Ref<engine::Sprite> Icon;
    ItemType type = ItemType::Weapon;
    ItemRarity rarity = ItemRarity::Normal;
    engine::LocalizedString itemName;  // content key "name" (a component has a name of its own)
    engine::LocalizedString description;
    int ID = 0;
    engine::Ref<Item> item;  // the catalogue entry this object stands for; an entry points at itself
    int sellPrice = 0;
    int buyPrice = 0;
    int addPoint = 0;      // the health or stamina a potion restores
    bool equiped = false;
    float hit_damage = 0;  // a weapon's damage, or the armour value of armour and helmets
    std::string meshID;    // armour only: key of the armour mesh on the hero's model

    bool stuck = false;  // a thrown weapon stuck in a body
    engine::Vector3 PreImpactVelocity;

    // The thrown weapon; the enemies call these when it hits them. Nothing is thrown yet.
    void Throw(float damage) { (void)damage; }
    bool CanHitTarget() const { return false; }
    float ApplyThrownHit(float damageToKill, engine::Transform& target) {
        (void)damageToKill, (void)target;
        return 0;
    }

    static void Describe(engine::TypeTable<Item>& t) {
        t.Field("Icon", &Item::Icon)
            .Field("type", &Item::type)
            .Field("rarity", &Item::rarity)
            .Field("name", &Item::itemName)
            .Field("description", &Item::description)
            .Field("ID", &Item::ID)
            .Field("item", &Item::item)
            .Field("sellPrice", &Item::sellPrice)
            .Field("buyPrice", &Item::buyPrice)
            .Field("addPoint", &Item::addPoint)
            .Field("equiped", &Item::equiped)
            .Field("hit_damage", &Item::hit_damage)
            .Field("meshID", &Item::meshID);
    }
};
