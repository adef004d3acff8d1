#pragma once
// The icon on the weapon-swap button: it shows the weapon a swap changes to. The HUD sets it whenever it
// redraws the attack button.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class WeaponSwapIcon : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "WeaponSwapIcon";

    engine::Ref<engine::SceneObject> axeIcon;
    engine::Ref<engine::SceneObject> crossbowIcon;

    // In crossbow mode the swap leads to the axe, and the other way round.
    void SetMode(bool isCrossbow);

    static void Describe(engine::TypeTable<WeaponSwapIcon>& t) {
        t.Field("axeIcon", &WeaponSwapIcon::axeIcon).Field("crossbowIcon", &WeaponSwapIcon::crossbowIcon);
    }
};
