#pragma once
// The inventory and shop screen of the HUD. Only what the options panel and the owned items use so far;
// the screen follows.
#include "Scripts/items/InventoryType.h"
#include "Scripts/items/Item.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

class DisplayInventory : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "DisplayInventory";
    InventoryType inventoryType = InventoryType::Inventory;
    engine::Ref<engine::SceneObject> Not_Enough_Gem;  // pop-up: gems missing
    engine::Ref<engine::SceneObject> Not_Enough_Gold;  // pop-up: gold missing
    engine::Ref<Item> SelectedItem;
    engine::Ref<engine::Sprite> icon_gold;
    engine::Ref<engine::Sprite> icon_gem;
    // The screen's own quick-potion buttons (each with a panel slide).
    engine::Ref<engine::RectTransform> quickHealingButton;
    engine::Ref<engine::RectTransform> quickStaminaButton;

    // Redraws the quick healing (true) or stamina (false) button. Virtual, as are the others the owned
    // items call, so a test can stand a counting screen in.
    virtual void RecalculateQuickButtons(bool isHP) { (void)isHP; }
    // Moves the owned selection back by one after a removal.
    virtual void ReduceID() {}
    // What the HUD calls when it opens and closes the screen.
    virtual void SetButtonsAndDescriptionPanel() {}
    virtual void SwitchPanel(const std::string& category) { (void)category; }
    virtual void CreateDisplay() {}
    virtual void ClearVisibleItems() {}

    static void Describe(engine::TypeTable<DisplayInventory>& t) {
        t.Field("inventoryType", &DisplayInventory::inventoryType)
            .Field("Not_Enough_Gem", &DisplayInventory::Not_Enough_Gem)
            .Field("Not_Enough_Gold", &DisplayInventory::Not_Enough_Gold)
            .Field("SelectedItem", &DisplayInventory::SelectedItem)
            .Field("icon_gold", &DisplayInventory::icon_gold)
            .Field("icon_gem", &DisplayInventory::icon_gem)
            .Field("quickHealingButton", &DisplayInventory::quickHealingButton)
            .Field("quickStaminaButton", &DisplayInventory::quickStaminaButton)
            .Message("ReduceID", &DisplayInventory::ReduceID)
            .Message("ClearVisibleItems", &DisplayInventory::ClearVisibleItems);
    }
};
