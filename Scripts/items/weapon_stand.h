#pragma once
// The smith's weapon rack: models of the three weapons with the highest IDs in his stock, best first, read
// once after the stock is filled.
#include "Scripts/items/Shop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Routine.h"

class weapon_stand : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "weapon_stand";

    engine::Ref<engine::Transform> Weapon_Position_01;
    engine::Ref<engine::Transform> Weapon_Position_02;
    engine::Ref<engine::Transform> Weapon_Position_03;
    engine::Ref<Shop> shop;

    static void Describe(engine::TypeTable<weapon_stand>& t) {
        t.Field("Weapon_Position_01", &weapon_stand::Weapon_Position_01)
            .Field("Weapon_Position_02", &weapon_stand::Weapon_Position_02)
            .Field("Weapon_Position_03", &weapon_stand::Weapon_Position_03)
            .Field("shop", &weapon_stand::shop);
    }

protected:
    void Start() override { StartRoutine(PlaceWeapons()); }

private:
    engine::Routine PlaceWeapons();
};
