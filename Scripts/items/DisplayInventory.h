#pragma once
// The inventory and shop screen of the HUD. Only what the options panel and the owned items use so far;
// the screen follows.
#include "Scripts/items/InventoryType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

class DisplayInventory : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "DisplayInventory";
    InventoryType inventoryType = InventoryType::Inventory;
    engine::Ref<engine::SceneObject> Not_Enough_Gem;  // pop-up: gems missing
    // The screen's own quick-potion buttons (each with a panel slide).
    engine::Ref<engine::RectTransform> quickHealingButton;
    engine::Ref<engine::RectTransform> quickStaminaButton;

    // Redraws the quick healing (true) or stamina (false) button. Virtual, as are the others the owned
    // items call, so a test can stand a counting screen in.
    virtual void RecalculateQuickButtons(bool isHP) { (void)isHP; }
    // Moves the owned selection back by one after a removal.
    virtual void ReduceID() {}

    static void Describe(engine::TypeTable<DisplayInventory>& t) {
        t.Field("inventoryType", &DisplayInventory::inventoryType)
            .Field("Not_Enough_Gem", &DisplayInventory::Not_Enough_Gem)
            .Field("quickHealingButton", &DisplayInventory::quickHealingButton)
            .Field("quickStaminaButton", &DisplayInventory::quickStaminaButton)
            .Message("ReduceID", &DisplayInventory::ReduceID);
    }
};
