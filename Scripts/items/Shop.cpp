/*
 * Builds the smith's stock from catalogue entries according to the quest reached. Awake fetches
 * the catalogue, then Start reads the player's quest, sets the smith's animation and tools, and
 * calls FillShop. For each scaled item type a helper sorts the matching entries by hit_damage and
 * takes a run of them, whose position or length follows Progress. ShopContainer refers to the
 * shared catalogue entries, so a change made through it would show wherever the catalogue is read.
 */
#include "Scripts/items/Shop.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/DisplayInventory.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/loop/World.h"

namespace {
constexpr int kPotionIDs[] = {3, 4, 5, 6};
constexpr int kStockQuest = 10;  // below it the smith sells potions only

// Entries of the type, the bolts never among them, weakest first; equal values keep catalogue order.
std::vector<Item*> Candidates(const std::vector<engine::Ref<Item>>& DatabaseContainer, ItemType type) {
    std::vector<Item*> out;
    for (const auto& ref : DatabaseContainer)
        if (Item* entry = ref.get(); entry && entry->type == type && entry->ID != Shop::BoltItemID) out.push_back(entry);
    // A stable sort is what keeps entries of equal hit_damage in catalogue order.
    std::stable_sort(out.begin(), out.end(), [](const Item* a, const Item* b) { return a->hit_damage < b->hit_damage; });
    return out;
}

// How far the story is toward maxQuestIndex, 0..1.
float Progress(int questIndex, int maxQuestIndex) {
    // A limit of zero or less counts as a finished story, which also avoids dividing by zero.
    if (maxQuestIndex <= 0) return 1;
    // Quest 25 of 50 gives 0.5, and quest 60 of 50 is held at 1. The casts prevent integer
    // division, which would give 0 for the first case.
    return engine::math::Clamp01(static_cast<float>(questIndex) / static_cast<float>(maxQuestIndex));
}
}  // namespace

void Shop::Awake() { itemDatabase = ItemDatabase::Load(); }

void Shop::Start() {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    questindex = data->activeQuestIndex;
    SetSmithAnimAndTools();
    FillShop(data->activeQuestIndex);
}

// Reads the questindex field, so Start stores the record's quest there before calling.
void Shop::SetSmithAnimAndTools() {
    const bool tools = questindex > 6;
    if (smith_tool_01) smith_tool_01->SetActive(tools);
    if (smith_tool_02) smith_tool_02->SetActive(tools);
    if (engine::Animator* animator = GetComponent<engine::Animator>())
        animator->setRuntimeAnimatorController(tools ? animator_Tools.get() : animator_No_Tools.get());
}

// An ID without an entry is logged and skipped, so the rest of the stock is still filled.
void Shop::Append(int ID) {
    if (Item* entry = itemDatabase ? itemDatabase->GetItem(ID) : nullptr) {
        ShopContainer.emplace_back(entry);
        return;
    }
    engine::Log::Warning("Shop: the item catalogue has no entry " + std::to_string(ID) + "; left out of the stock");
}

void Shop::FillShop(int questIndex) {
    // Emptying the list first keeps a second call from doubling the stock.
    ShopContainer.clear();
    for (int id : kPotionIDs) Append(id);
    // The stock follows the record's quest, whatever the caller passed.
    PlayerData* data = GameProgressHandler::playerData();
    // Quest 9 stops here with the potions alone, quest 10 goes on. The catalogue is tested too
    // because it is dereferenced below.
    if (!data || data->activeQuestIndex < kStockQuest || !itemDatabase) return;
    // Added by ID because Candidates leaves the bolts out, so they cannot turn up a second time
    // among the scaled items.
    Append(BoltItemID);
    const auto& catalogue = itemDatabase->DatabaseContainer;
    AddItemsForQuest(catalogue, questIndex, ItemType::Weapon, 6, 50);
    AddItemsForQuest(catalogue, questIndex, ItemType::Armor, 6, 50);
    AddItemsForQuest(catalogue, questIndex, ItemType::Helmet, 2, 50);
    // Crossbows grow from 2 to 5 and reach the full number at quest 42, earlier than the limit of
    // 50 used for the other types.
    AddGrowingItemsForQuest(catalogue, questIndex, ItemType::Crossbow, 2, 5, 42);
    engine::Log::Info("Shop feltöltve " + std::to_string(ShopContainer.size()) + " itemmel (questIndex: " +
                      std::to_string(questIndex) + ")");
}

void Shop::AddItemsForQuest(const std::vector<engine::Ref<Item>>& DatabaseContainer, int questIndex, ItemType type,
                            int count, int maxQuestIndex) {
    std::vector<Item*> candidates = Candidates(DatabaseContainer, type);
    const int n = static_cast<int>(candidates.size());
    // With no candidates the clamp below would get an upper bound of -1, under its lower bound,
    // which std::clamp does not allow.
    if (n == 0) return;
    const float f = Progress(questIndex, maxQuestIndex);
    // With 21 candidates at quest 25 of 50, the centre is 0.5 * 20 = 10 before the random shift,
    // which varies the stock from one fill to the next.
    int centre = engine::math::RoundToInt(f * static_cast<float>(n - 1)) + engine::Random::Range(-1, 2);
    // The shift can step past either end of the list, so the centre is pulled back into it.
    centre = std::clamp(centre, 0, n - 1);
    // A centre of 10 and a count of 6 start the window at 7, giving entries 7 to 12. The upper
    // bound keeps the window full near the end: with 21 candidates it starts at 15 at the latest.
    // With fewer candidates than count, the bound is 0 and all of them are taken.
    const int start = std::clamp(centre - count / 2, 0, std::max(n - count, 0));
    for (int i = start, added = 0; i < n && added < count; ++i, ++added) ShopContainer.emplace_back(candidates[static_cast<size_t>(i)]);
}

void Shop::AddGrowingItemsForQuest(const std::vector<engine::Ref<Item>>& DatabaseContainer, int questIndex,
                                   ItemType type, int minCount, int maxCount, int maxQuestIndex) {
    std::vector<Item*> candidates = Candidates(DatabaseContainer, type);
    const int n = static_cast<int>(candidates.size());
    const float f = Progress(questIndex, maxQuestIndex);
    // For a range of 2 to 5 at quest 21 of 42, 0.5 * 3 = 1.5 is floored to 1, so k is 3. The full
    // 5 comes only when progress reaches 1.
    int k = minCount + static_cast<int>(engine::math::Floor(f * static_cast<float>(maxCount - minCount)));
    k = std::min(k, std::min(maxCount, n));
    k = std::max(k, minCount);
    // Needed again after the raise to minCount: with one candidate and a minimum of 2, k goes to
    // 1, up to 2 and back to 1. Without this step the loop would read past the end.
    k = std::min(k, n);
    for (int i = 0; i < k; ++i) ShopContainer.emplace_back(candidates[static_cast<size_t>(i)]);
}

void Shop::RemoveItemFromShop(Item& item, int amount) {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    // The stock entry carrying the item's own name object, which only the item itself does.
    Item* stocked = nullptr;
    for (const auto& ref : ShopContainer)
        if (Item* entry = ref.get(); entry && &entry->itemName == &item.itemName) {
            stocked = entry;
            break;
        }
    if (!stocked) return;
    playerItem* owned = nullptr;
    for (auto& entry : data->inventoryContainer)
        if (entry && entry->ID == stocked->ID) {
            owned = entry.get();
            break;
        }
    if (!owned) return;
    const int held = owned->totalAmount;
    owned->totalAmount -= amount;
    if (held > 1) return;
    for (auto it = ShopContainer.begin(); it != ShopContainer.end(); ++it)
        if (it->get() == &item) {
            ShopContainer.erase(it);
            break;
        }
    if (engine::SceneObject* panel = engine::FindObject("Inventory_Panel", true))
        if (DisplayInventory* screen = panel->GetComponent<DisplayInventory>()) screen->SendMessage("ReduceID");
}

void Shop::Load() {
    PlayerData* data = GameProgressHandler::playerData();
    if (!data) return;
    const int q = data->activeQuestIndex;
    auto add = [this](std::initializer_list<int> ids) {
        for (int id : ids) Append(id);
    };
    add({3, 4, 5, 6});
    if (q >= 10 && q <= 13) add({23, 45, 7, 1, 55, 57, 63, 9, 12, 82});
    else if (q >= 14 && q <= 16) add({30, 43, 44, 34, 36, 22, 42, 55, 56, 63, 61, 12, 71});
    else if (q >= 17 && q <= 20) add({27, 34, 35, 40, 42, 8, 39, 61, 62, 71, 70, 2, 60});
    else if (q >= 21 && q <= 24) add({28, 40, 41, 39, 37, 24, 48, 70, 72, 60, 58, 10, 66});
    else if (q >= 25 && q <= 29) add({29, 37, 38, 48, 46, 25, 51, 58, 59, 66, 64, 11, 69});
    else if (q >= 30 && q <= 39) {
        add({31, 46, 47, 51, 49, 26, 54});
        if (q == 30) add({64, 65, 69, 67, 13, 75});
        else if (q >= 32) add({67, 68, 75, 73, 14, 78});
    } else if (q >= 40 && q <= 43) add({47, 49, 50, 52, 53, 54, 73, 74, 78, 76, 15, 81, 16, 17});
    else if (q >= 44) add({47, 49, 50, 52, 53, 54, 74, 77, 76, 79, 81, 80, 16, 17});
}

void Shop::Describe(engine::TypeTable<Shop>& t) {
    t.Field("ShopContainer", &Shop::ShopContainer)
        .Field("itemDatabase", &Shop::itemDatabase)
        .Field("smith_tool_01", &Shop::smith_tool_01)
        .Field("smith_tool_02", &Shop::smith_tool_02)
        .Field("animator_Tools", &Shop::animator_Tools)
        .Field("animator_No_Tools", &Shop::animator_No_Tools)
        .Field("questindex", &Shop::questindex);
}
