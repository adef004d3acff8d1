#pragma once
// The weapon-swap icon beside the attack button. What the HUD calls so far; the icon and its gesture follow.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

class WeaponSwapIcon : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "WeaponSwapIcon";

    // Shows the weapon the swap would change to.
    void SetMode(bool crossbowMode) { (void)crossbowMode; }

    static void Describe(engine::TypeTable<WeaponSwapIcon>&) {}
};
