#pragma once
// An item the hero picks up in the tutorial. What his pickup animation calls so far; the tutorial follows.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class Tutorial_Item : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Tutorial_Item";

    // Touching it starts the hero's pickup animation.
    bool play_pickup_anim = false;

    void AttachToWeaponBone() {}
    void FinishPickup() {}

    static void Describe(engine::TypeTable<Tutorial_Item>& t) {
        t.Field("play_pickup_anim", &Tutorial_Item::play_pickup_anim);
    }
};
