#pragma once
// The inventory and shop screen of the HUD. Only what the options panel uses so far.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class DisplayInventory : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "DisplayInventory";
    engine::Ref<engine::SceneObject> Not_Enough_Gem;  // pop-up: gems missing

    static void Describe(engine::TypeTable<DisplayInventory>& t) { t.Field("Not_Enough_Gem", &DisplayInventory::Not_Enough_Gem); }
};
