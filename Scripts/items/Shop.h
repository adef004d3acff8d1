#pragma once
// The smith's stock, on "Smith": rebuilt from the active quest each time his scene starts. The four potions
// always; from quest 10 the bolts and a quest-scaled choice of weapons, armours, helmets and crossbows.
// The smith takes up his tools from quest 7 on.
#include <vector>

#include "Scripts/items/Item.h"
#include "Scripts/items/ItemDatabase.h"
#include "Scripts/items/ItemType.h"
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class Shop : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "Shop";
    static constexpr int BoltItemID = 87;

    std::vector<engine::Ref<Item>> ShopContainer;  // shared catalogue entries, in display order
    engine::Ref<ItemDatabase> itemDatabase;
    engine::Ref<engine::SceneObject> smith_tool_01;
    engine::Ref<engine::SceneObject> smith_tool_02;
    engine::Ref<engine::RuntimeAnimatorController> animator_Tools;
    engine::Ref<engine::RuntimeAnimatorController> animator_No_Tools;
    int questindex = 0;

    void FillShop(int questIndex);
    // A window of count candidates of the type around a centre that rises with the quest.
    void AddItemsForQuest(const std::vector<engine::Ref<Item>>& DatabaseContainer, int questIndex, ItemType type,
                          int count, int maxQuestIndex);
    // The weakest candidates of the type, more of them as the story advances.
    void AddGrowingItemsForQuest(const std::vector<engine::Ref<Item>>& DatabaseContainer, int questIndex,
                                 ItemType type, int minCount, int maxCount, int maxQuestIndex);
    void SetSmithAnimAndTools();
    // Nothing in the game calls these two.
    void RemoveItemFromShop(Item& item, int amount);
    void Load();

    static void Describe(engine::TypeTable<Shop>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void Append(int ID);
};
