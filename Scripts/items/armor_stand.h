#pragma once
// The smith's armour stand: the armour and the helmet with the highest IDs in his stock (or the second
// highest, in the middle range), read once after the stock is filled.
#include "Scripts/items/Shop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Routine.h"

class armor_stand : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "armor_stand";

    engine::Ref<engine::Transform> Armor_Position;
    engine::Ref<engine::Transform> Helmet_Position;
    engine::Ref<Shop> shop;
    bool middlerange = false;  // show the second highest of each kind

    static void Describe(engine::TypeTable<armor_stand>& t) {
        t.Field("Armor_Position", &armor_stand::Armor_Position)
            .Field("Helmet_Position", &armor_stand::Helmet_Position)
            .Field("shop", &armor_stand::shop)
            .Field("middlerange", &armor_stand::middlerange);
    }

protected:
    void Start() override { StartRoutine(PlaceArmor()); }

private:
    engine::Routine PlaceArmor();
};
