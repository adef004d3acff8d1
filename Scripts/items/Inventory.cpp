/*
 * Adds, reduces and removes the playerItem records in the inventoryContainer of the current
 * PlayerData, which is fetched in each call and not kept here. An addition passes from the
 * catalogue check to the list, then to the key and potion displays, and ends with a save request.
 * The two removals change the list and call ReduceID when the screen is active, but neither saves
 * nor redraws the quick buttons. CheckChestKey and CheckPotion recompute their flags from the
 * list, so the flags are only as fresh as the last call.
 */
#include "Scripts/items/Inventory.h"

#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Equip.h"
#include "Scripts/items/IAPFulfillmentService.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"

namespace {
// IDs are catalogue positions, because ItemDatabase::SetID numbers entries by their place.
// Reordering the catalogue would make these constants and the potion tests below match other
// items.
constexpr int kChestKeyID = 18;
constexpr int kGateKeyID = 19;
bool IsHealthPotion(int id) { return id == 3 || id == 4; }
bool IsStaminaPotion(int id) { return id == 5 || id == 6; }
}  // namespace

void Inventory::Awake() {
    ResolveUIReferences();
    _playerController = engine::FindFirstOfType<playerController>();
    // The leading :: is needed because the member Equip hides the class of the same name.
    Equip = GetComponent<::Equip>();
    PickUpSound = engine::Resources::LoadTemplate(PickUpSoundPath);
}

void Inventory::ResolveUIReferences() {
    // With only one reference missing, the search below fills that one and leaves the other as it
    // was.
    if (displayInventory && guicontroller) return;
    engine::SceneObject* canvas = engine::FindObject("Canvas");
    if (!canvas) return;
    // The screen's panel is normally hidden: inactive children count.
    if (!displayInventory) displayInventory = canvas->GetComponentInChildren<DisplayInventory>(true);
    if (!guicontroller) guicontroller = canvas->GetComponentInChildren<GUIcontroller>(true);
}

void Inventory::AddItemToInventory(std::unique_ptr<playerItem> item, int amount) {
    if (PickUpSound) {
        engine::SceneObject* sound =
            engine::Instantiate(*PickUpSound, transform().position(), engine::Quaternion::identity());
        if (sound) engine::Destroy(sound, 1);
    }
    PlayerData* data = GameProgressHandler::playerData();
    // The record was handed over by value, so returning here destroys it.
    if (!item || !data) return;
    // Awake may have run without finding the canvas, so the lookup is tried again before the
    // displays are used.
    ResolveUIReferences();

    // Copied now because item is empty once it has been moved into the list, and the ID is still
    // needed after that.
    const int id = item->ID;
    // A damaged record or a broken caller may name any number: nothing outside the catalogue is listed.
    Item* entry = itemDatabase ? itemDatabase->GetItem(id) : nullptr;
    if (!entry) {
        engine::Log::Warning("Inventory: item ID " + std::to_string(id) + " is not in the item catalogue (" +
                             std::to_string(itemDatabase ? itemDatabase->Count() : 0) + " entries); nothing added");
        return;
    }

    playerItem* stack = nullptr;
    for (auto& owned : data->inventoryContainer)
        if (owned && owned->ID == id) {
            stack = owned.get();
            break;
        }
    if (stack) {
        // A stack of 5 with an amount of 3 becomes 8. The handed record's own totalAmount plays no
        // part here, and the record is destroyed on return.
        stack->totalAmount = SaturatingAdd(stack->totalAmount, amount);
    } else {
        // A new stack is the handed record itself, one more than it held, whatever the amount.
        item->totalAmount = SaturatingAdd(item->totalAmount, 1);
        // Type and rarity are taken from the catalogue, overwriting whatever the record carried.
        item->Type = entry->type;
        item->Rarity = entry->rarity;
        data->inventoryContainer.push_back(std::move(item));
        if (displayInventory && displayInventory->inventoryType == InventoryType::Inventory) RedrawQuickButton(id);
    }
    RefreshInventoryUI(id);
    // Reached only after the list has changed; the early returns above request no save.
    GameProgressHandler::SaveGameProgress();
}

void Inventory::RefreshInventoryUI(int ID) {
    if (guicontroller) guicontroller->RedrawChestKey();
    if (displayInventory) RedrawQuickButton(ID);
}

// Uses displayInventory without testing it, so callers must check it first. IDs that are not
// potions redraw nothing.
void Inventory::RedrawQuickButton(int ID) {
    if (IsHealthPotion(ID)) displayInventory->RecalculateQuickButtons(true);
    else if (IsStaminaPotion(ID)) displayInventory->RecalculateQuickButtons(false);
}

// ResolveUIReferences can bind a hidden panel, so a set reference does not mean the screen is
// open; the object's own active flag decides.
bool Inventory::ScreenActive() const { return displayInventory && displayInventory->sceneObject().activeSelf(); }

void Inventory::RemoveItemFromInventory(playerItem& item, int amount) {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    auto& list = data->inventoryContainer;
    // The record may be the list's own: it stays alive until this call is done with it.
    std::unique_ptr<playerItem> removed;
    const int id = item.ID;
    for (size_t i = 0; i < list.size(); ++i) {
        playerItem* entry = list[i].get();
        if (!entry || entry->ID != id) continue;
        if (entry->totalAmount > 1) {
            entry->totalAmount -= amount;
            engine::Log::Info("Sell, de csokkentettuk a totalAmountot");
            continue;
        }
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == &item) {
                removed = std::move(*it);
                list.erase(it);
                break;
            }
        engine::Log::Info("RemoveItemFromInventory : playerItem ID : " + std::to_string(item.ID));
        if (ScreenActive()) displayInventory->ReduceID();
    }
}

void Inventory::RemoveItemFromInventoryAtIndex(int index, int amount) {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    auto& list = data->inventoryContainer;
    // The sign is tested before the cast, since -1 as a size_t would be a huge number, and the
    // size is tested before the slot is read.
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) {
        engine::Log::Warning("Inventory: no owned item at index " + std::to_string(index) + " (" +
                             std::to_string(list.size()) + " owned); nothing removed");
        return;
    }
    playerItem& entry = *list[static_cast<size_t>(index)];
    // With 5 held, an amount of 2 leaves 3, while 5 or more drops the whole entry.
    if (amount < entry.totalAmount) {
        entry.totalAmount -= amount;
        return;
    }
    // Erasing destroys the record, so the entry reference must not be used after this.
    list.erase(list.begin() + index);
    if (ScreenActive()) displayInventory->ReduceID();
}

void Inventory::CheckChestKey() {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    // Collected in locals and stored after the full scan, so a key that is gone clears its flag.
    // Without player data the old flags stay.
    bool chest = false, gate = false;
    for (auto& owned : data->inventoryContainer) {
        if (!owned) continue;
        chest = chest || owned->ID == kChestKeyID;
        gate = gate || owned->ID == kGateKeyID;
    }
    ischestkey = chest;
    isgatekey = gate;
}

void Inventory::CheckPotion() {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    bool health = false, stamina = false;
    for (auto& owned : data->inventoryContainer) {
        if (!owned) continue;
        // One listed ID of either kind is enough; the amount in the stack is not looked at.
        health = health || IsHealthPotion(owned->ID);
        stamina = stamina || IsStaminaPotion(owned->ID);
    }
    gotHealthPotion = health;
    gotStaminaPotion = stamina;
}

void Inventory::Describe(engine::TypeTable<Inventory>& t) {
    t.Field("itemDatabase", &Inventory::itemDatabase)
        .Field("displayInventory", &Inventory::displayInventory)
        .Field("guicontroller", &Inventory::guicontroller)
        .Field("Equip", &Inventory::Equip)
        .Field("ischestkey", &Inventory::ischestkey)
        .Field("isgatekey", &Inventory::isgatekey)
        .Field("_playerController", &Inventory::_playerController)
        .Field("PickUpSound", &Inventory::PickUpSound)
        .Field("gotHealthPotion", &Inventory::gotHealthPotion)
        .Field("gotStaminaPotion", &Inventory::gotStaminaPotion);
}
