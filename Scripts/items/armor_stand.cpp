/*
 * Waits for the end of the frame, ranks the shop's stock by ID through stands::HighestIDs and sets
 * at most one armour and one helmet model at their positions.
 */
#include "Scripts/items/armor_stand.h"

#include "Scripts/items/StandModels.h"
#include "engine/core/Log.h"
#include "engine/loop/World.h"

engine::Routine armor_stand::PlaceArmor() {
    co_await engine::WaitForEndOfFrame{};  // the stock is filled in the scene's first frame
    shop = engine::FindFirstOfType<Shop>();
    if (!shop || shop->ShopContainer.empty()) co_return;
    // With middlerange set and IDs 4 and 9 in stock the pick is 4; with a single item of the kind
    // it falls back to best[0].
    auto pick = [this](ItemType type) {
        auto best = stands::HighestIDs<2>(shop->ShopContainer, type);
        return middlerange && best[1] ? best[1] : best[0];
    };
    Item* armor = pick(ItemType::Armor);
    Item* helmet = pick(ItemType::Helmet);
    if (armor) engine::Log::Info("Armor max ID: " + armor->itemName.ToString());
    if (helmet) engine::Log::Info("Helmet max ID: " + helmet->itemName.ToString());
    if (armor) stands::PlaceModel(*armor, Armor_Position.get(), transform(), "Armor_Position");
    if (helmet) stands::PlaceModel(*helmet, Helmet_Position.get(), transform(), "Helmet_Position");
    if (!armor) engine::Destroy(&sceneObject());
}
