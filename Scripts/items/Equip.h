#pragma once
// The hero's equipment: what he wears and holds. What the hero and his animator use so far; the rest
// follows with the items.
#include <vector>

#include "Scripts/items/Item.h"
#include "Scripts/items/ItemType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Equip : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Equip";

    engine::Ref<Item> equipedWeapon;
    engine::Ref<Item> equipedCrossbow;
    engine::Ref<Item> equipedArmor;
    engine::Ref<Item> equipedHelmet;
    std::vector<engine::Ref<Item>> equippedItems;
    ItemType activeWeaponType = ItemType::Weapon;  // Weapon or Crossbow
    bool setWeaponPending = false;                  // a weapon change waits for its animation

    // Rebuilds the hand model from the active weapon kind. The request is taken here; the models follow
    // with the items.
    void SetWeapon() { setWeaponPending = false; }
    void SetEquipment() {}
    // Blends the idle pose in at the start of a weapon change.
    void BlendIdleToBase() {}
    void HolsterPickedUpItem(int itemID) { (void)itemID; }

    static void Describe(engine::TypeTable<Equip>& t) {
        t.Field("equipedWeapon", &Equip::equipedWeapon)
            .Field("equipedCrossbow", &Equip::equipedCrossbow)
            .Field("equipedArmor", &Equip::equipedArmor)
            .Field("equipedHelmet", &Equip::equipedHelmet)
            .Field("equippedItems", &Equip::equippedItems)
            .Field("activeWeaponType", &Equip::activeWeaponType)
            .Message("SetWeapon", &Equip::SetWeapon)
            .Message("SetEquipment", &Equip::SetEquipment);
    }
};
