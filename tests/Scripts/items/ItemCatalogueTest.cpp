// The shipped item catalogue: one list that every user shares, an ID being the position, the IDs the rules
// name holding the items they name, each entry a whole template; and the bounds of the one lookup.
#include <limits>
#include <map>

#include "ItemsTestSupport.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/items/Shop.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/Resources.h"
#include "engine/localization/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Rendering.h"

using namespace engine;
using test::ItemsTest;

TEST_F(ItemsTest, EveryEntryAnswersToItsPositionAndIsAWholeTemplate) {
    Start();
    // The rules name IDs up to 87, so a shorter list would leave one of them without an item.
    ASSERT_GE(catalogue->Count(), 88);
    for (int i = 0; i < catalogue->Count(); ++i) {
        SCOPED_TRACE(i);
        // The position is the ID, so a null or misplaced entry would shift what stored records
        // mean.
        Item* entry = catalogue->GetItem(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ID, i) << "the stored value already holds where the catalogue is only loaded";
        EXPECT_EQ(entry->item.get(), entry) << "an entry stands for itself";
        const SceneObject& object = entry->sceneObject();
        EXPECT_NE(object.GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(object.GetComponent<BoxCollider>(), nullptr);
        // An ASSERT, because the next line takes the first child without looking whether there is
        // one.
        ASSERT_GE(object.transform().childCount(), 1);
        EXPECT_NE(object.transform().GetChild(0)->sceneObject().GetComponent<Renderer>(), nullptr) << "the first child is the model";
        // Names and descriptions are stored as table and key, not as text; a key missing from its
        // table would leave the item without its words.
        EXPECT_TRUE(Localization::HasKey(entry->itemName.table, entry->itemName.key)) << entry->itemName.ToString();
        EXPECT_TRUE(Localization::HasKey(entry->description.table, entry->description.key)) << entry->description.ToString();
        EXPECT_GE(entry->buyPrice, 0);
        EXPECT_GE(entry->sellPrice, 0);
    }
}

TEST_F(ItemsTest, TheIDsTheRulesNameHoldTheirItems) {
    Start();
    // Item 87, the bolts, carries the type Crossbow. Code that gathers crossbows by type has to
    // leave it out by its ID.
    struct Case {
        int id;
        ItemType type;
    } cases[] = {{0, ItemType::Weapon},      {3, ItemType::Potion},    {4, ItemType::Potion},  {5, ItemType::Potion},
                 {6, ItemType::Potion},      {18, ItemType::Chest_Key}, {19, ItemType::Gate_Key}, {20, ItemType::Coin},
                 {23, ItemType::Armor},      {27, ItemType::Helmet},   {87, ItemType::Crossbow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(Entry(c.id), nullptr);
        EXPECT_EQ(Entry(c.id)->type, c.type);
    }
    for (int potion : {3, 4, 5, 6}) EXPECT_GT(Entry(potion)->addPoint, 0) << potion;
    EXPECT_FALSE(Entry(23)->meshID.empty()) << "an armour names its mesh";
    // The keys are the very templates the enemies and the level builder load by path.
    EXPECT_EQ(Resources::Load<Item>("Keys/Key_Chest"), Entry(18));
    // Compares pointers, not contents: a key loaded by path and one looked up by ID must be the
    // same object.
    EXPECT_EQ(Resources::Load<Item>("Keys/Key_End_Gate"), Entry(19));
    EXPECT_EQ(Entry(18)->tag(), "Chest_Key");
    EXPECT_EQ(Entry(19)->tag(), "Gate_Key");
}

TEST_F(ItemsTest, TheCatalogueHoldsEnoughOfEachKindForTheSmith) {
    Start();
    std::map<ItemType, int> kinds;
    // Keyed by type and damage, so items are grouped when their strength is exactly equal within
    // one kind.
    std::map<std::pair<ItemType, float>, int> strengths;
    int legendary = 0;
    for (int i = 0; i < catalogue->Count(); ++i) {
        Item* e = Entry(i);
        // The bolts would otherwise be counted among the crossbows the smith can choose from.
        if (i == Shop::BoltItemID) continue;
        ++kinds[e->type];
        ++strengths[{e->type, e->hit_damage}];
        if (e->rarity == ItemRarity::Legendary) {
            ++legendary;
            // Prices that ten divides would hide how the tenth is rounded; a price of 125, for
            // instance, gives 12.5.
            EXPECT_NE(e->buyPrice % 10, 0) << "a tenth in gems is a whole number only for some prices";
            EXPECT_NE(e->sellPrice % 10, 0);
        }
    }
    EXPECT_GE(kinds[ItemType::Weapon], 20);
    EXPECT_GE(kinds[ItemType::Armor], 6);
    EXPECT_GE(kinds[ItemType::Helmet], 2);
    EXPECT_GE(kinds[ItemType::Crossbow], 5);
    EXPECT_GE(legendary, 1);
    // Counts strengths shared by two or more weapons or armours, not the items that share them.
    int sharedStrengths = 0;
    for (auto& [key, n] : strengths)
        if (n > 1 && (key.first == ItemType::Weapon || key.first == ItemType::Armor)) ++sharedStrengths;
    EXPECT_GE(sharedStrengths, 2) << "equal strengths show the order the smith keeps them in";
}

TEST_F(ItemsTest, EveryUserSharesTheOneLoadedCatalogue) {
    Start();
    // A second load has to give the same object, since users compare and keep pointers to its
    // entries.
    EXPECT_EQ(ItemDatabase::Load(), catalogue);
    SceneObject* smith = CreateObject("Smith");
    Shop* shop = smith->AddComponent<Shop>();
    EXPECT_EQ(shop->itemDatabase.get(), catalogue);
    SceneObject* heroTemplate = Resources::LoadTemplate("Player");
    ASSERT_NE(heroTemplate, nullptr);
    // The hero's template already points at the shared catalogue before any hero is created from
    // it.
    EXPECT_EQ(heroTemplate->GetComponent<Inventory>()->itemDatabase.get(), catalogue);
}

TEST_F(ItemsTest, ACatalogueCreatedInASceneNumbersItsEntriesAgain) {
    Start();
    // Entries stored out of order, as an edit in the editor can leave them.
    std::vector<int> before;
    for (int i = 0; i < catalogue->Count(); ++i) before.push_back(Entry(i)->ID);
    // The changes go to the shared entries themselves: 5 and 40 trade IDs and 0 gets one below the
    // list.
    Entry(5)->ID = 40;
    Entry(40)->ID = 5;
    Entry(0)->ID = -3;
    // Creating the copy is what triggers the numbering. The copy lists the shared entries, so
    // numbering them through it also puts 0, 5 and 40 right in the loaded catalogue.
    SceneObject* copy = Instantiate(catalogue->sceneObject());
    ASSERT_NE(copy, nullptr);
    ItemDatabase* live = copy->GetComponent<ItemDatabase>();
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(live->Count(), catalogue->Count());
    for (int i = 0; i < live->Count(); ++i) {
        EXPECT_EQ(live->GetItem(i)->ID, i);
        EXPECT_EQ(live->GetItem(i), Entry(i)) << "the copy lists the shared entries, not copies of them";
    }
}

TEST_F(ItemsTest, TheLookupAnswersNoneOutsideTheList) {
    Start();
    const int n = catalogue->Count();
    // The count itself is the first position past the end, and the two int limits catch a bounds
    // check that does arithmetic on the ID.
    for (int id : {-1, n, n + 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(catalogue->GetItem(id), nullptr) << id;
    EXPECT_EQ(catalogue->GetItem(n - 1)->ID, n - 1);
}

TEST(playerItemRecord, ANewRecordIsAnEmptySlotOfZerosInKeyOrder) {
    playerItem fresh;
    // The text fixes the order of the keys and the storing of enums as numbers, both of which a
    // changed field order or enum order would alter.
    EXPECT_EQ(RecordToJson(fresh, false), R"({"Type":0,"Rarity":0,"ID":0,"totalAmount":0})");
    PlayerData d;
    // The ID cannot mark an empty slot, because 0 is a real weapon; the amount of 0 does.
    EXPECT_EQ(d.equipedWeapon.totalAmount, 0) << "an equipment slot holding a new record is empty";
}
