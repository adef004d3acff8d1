#pragma once
// The hero's owned items: the only way items enter and leave the record's list, keeping the HUD's key
// counters and the quick potion buttons in step. The list itself lives in the record.
#include <memory>

#include "Scripts/items/DisplayInventory.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/items/playerItem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class Equip;
class GUIcontroller;
class playerController;

class Inventory : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Inventory";
    static constexpr const char* PickUpSoundPath = "PickUpSound";

    engine::Ref<ItemDatabase> itemDatabase;
    engine::Ref<DisplayInventory> displayInventory;
    engine::Ref<GUIcontroller> guicontroller;
    engine::Ref<::Equip> Equip;
    bool ischestkey = false;
    bool isgatekey = false;
    engine::Ref<playerController> _playerController;
    engine::Ref<engine::SceneObject> PickUpSound;
    bool gotHealthPotion = false;
    bool gotStaminaPotion = false;

    // Adds amount to the stack of the record's ID, or stores the record itself as a new stack of its
    // totalAmount + 1 (a caller's plain pointer to it stays good while it is listed). Plays the pickup
    // sound first, whatever follows. Requests a save.
    void AddItemToInventory(std::unique_ptr<playerItem> item, int amount);
    // Takes amount off every stack of the record's ID, or removes the record itself (by address) where one
    // is left. No save.
    void RemoveItemFromInventory(playerItem& item, int amount);
    // The same for the entry at a list position; a position outside the list is ignored. No save.
    void RemoveItemFromInventoryAtIndex(int index, int amount);
    void CheckChestKey();
    void CheckPotion();
    void ResolveUIReferences();
    void RefreshInventoryUI(int ID);

    static void Describe(engine::TypeTable<Inventory>& t);

protected:
    void Awake() override;

private:
    bool ScreenActive() const;
    void RedrawQuickButton(int ID);
};
