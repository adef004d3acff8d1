// Owned items entering and leaving the record's list through the hero's Inventory: stacks, the handed record
// kept as the new stack, the catalogue's kind and rarity, refused IDs, removals by identity, the key and potion
// checks, the quick buttons and the selection of the screen, the pickup sound and the save requests.
#include "ItemsTestSupport.h"
#include "Scripts/items/Inventory.h"
#include "Scripts/player/GUIcontroller.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// The screen as the owned items see it: counts what they ask of it.
class CountingScreen : public DisplayInventory {
public:
    static constexpr const char* TypeName = "CountingScreen";
    int healRedraws = 0, staminaRedraws = 0, reduced = 0;
    // Overrides count and do not call the base, so a test sees how often a redraw was asked for
    // without any buttons having to exist.
    void RecalculateQuickButtons(bool isHP) override { ++(isHP ? healRedraws : staminaRedraws); }
    void ReduceID() override { ++reduced; }
    // Naming the base matters because the inventory holds its screen as a DisplayInventory; the
    // creation test expects it to find this class under that type.
    static void Describe(TypeTable<CountingScreen>& t) { t.Base<DisplayInventory>(); }
};

// A record as a caller hands it over, owned by the pointer until it is moved into the inventory.
// The amount defaults to 0, the value a new record has.
std::unique_ptr<playerItem> Handed(int id, int amount = 0, ItemType type = ItemType::Weapon,
                                   ItemRarity rarity = ItemRarity::Normal) {
    auto r = std::make_unique<playerItem>();
    r->ID = id;
    r->totalAmount = amount;
    r->Type = type;
    r->Rarity = rarity;
    return r;
}

class InventoryTest : public test::ItemsTest {
protected:
    // The hero's inventory, with the HUD canvas and its hidden screen unless told otherwise.
    void Build(bool withCanvas = true) {
        // The screen type exists only in these tests, so it is registered through the hook that
        // Start passes to the new runtime. A loop may call Build for each case: runtime, objects
        // and counters then start afresh, and the record is set after it.
        Start([](Runtime&) { TypeRegistry::Add<CountingScreen>(); });
        if (withCanvas) {
            SceneObject* canvas = CreateObject("Canvas");
            hud = canvas->AddComponent<GUIcontroller>();
            panel = CreateObject("Inventory_Panel");
            panel->transform().SetParent(&canvas->transform());
            screen = panel->AddComponent<CountingScreen>();
            // Hidden before the hero is made, so the inventory has to find an inactive screen.
            // Tests that need it shown activate the panel themselves.
            panel->SetActive(false);
        }
        SceneObject* player = CreateObject("Player");
        player->transform().setPosition({4, 1, 0});
        // Comes after the canvas because the inventory looks up the HUD and the screen on
        // creation. Made first, it would find neither.
        inventory = player->AddComponent<Inventory>();
        inventory->itemDatabase = catalogue;
    }
    // Owned stacks, each its own record.
    std::vector<playerItem*> Own(std::initializer_list<std::pair<int, int>> stacks) {
        // The pointers handed back are owned by the record's list. Growth of the list moves the
        // unique_ptrs but not the records, so earlier pointers stay good until their entry is
        // removed.
        std::vector<playerItem*> out;
        for (auto [id, amount] : stacks) {
            Data().inventoryContainer.push_back(Handed(id, amount));
            out.push_back(Data().inventoryContainer.back().get());
        }
        return out;
    }
    // A snapshot of ID and amount in list order, so comparing it checks the order of the stacks as
    // well as their contents.
    std::vector<std::pair<int, int>> Stacks() {
        std::vector<std::pair<int, int>> out;
        for (auto& e : Data().inventoryContainer) out.emplace_back(e->ID, e->totalAmount);
        return out;
    }
    using Stack = std::vector<std::pair<int, int>>;

    Inventory* inventory = nullptr;
    GUIcontroller* hud = nullptr;
    SceneObject* panel = nullptr;
    CountingScreen* screen = nullptr;
};
}  // namespace

TEST_F(InventoryTest, CreationFindsTheScreenTheHudAndTheSound) {
    Build();
    EXPECT_EQ(inventory->displayInventory.get(), screen) << "the hidden screen counts";
    EXPECT_EQ(inventory->guicontroller.get(), hud);
    ASSERT_TRUE(inventory->PickUpSound);
    EXPECT_EQ(inventory->PickUpSound->name(), "PickUpSound");
}

// Two paths with different arithmetic. A new ID keeps the handed record and adds one to its own
// amount, ignoring the argument: 5 handed with 9 gives 6. An owned ID adds the argument and
// ignores the handed amount: 2 with an argument of 3 gives 5, although 9 was handed.
TEST_F(InventoryTest, AnAddStacksOnTheIDOrStoresTheHandedRecordItself) {
    struct Case {
        const char* what;
        Stack before;
        int id, handedAmount, amount;
        Stack after;
        bool stored;  // the handed record became the new stack
    } cases[] = {
        {"a new ID: one, whatever the amount", {}, 3, 0, 4, {{3, 1}}, true},
        {"a new ID beside others goes last", {{18, 1}, {0, 1}}, 3, 0, 4, {{18, 1}, {0, 1}, {3, 1}}, true},
        {"a handed stack of 5 becomes 6", {}, 5, 5, 9, {{5, 6}}, true},
        {"an owned ID takes the amount", {{3, 2}}, 3, 0, 4, {{3, 6}}, false},
        {"the first stack of an ID takes it", {{4, 1}, {3, 2}, {3, 7}}, 3, 9, 3, {{4, 1}, {3, 5}, {3, 7}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        Record(3);
        for (auto [id, amount] : c.before) Own({{id, amount}});
        auto handed = Handed(c.id, c.handedAmount);
        // Taken before the move and used just for its address. When the add goes onto an owned
        // stack the handed record may be gone, so it must not be read through this pointer.
        playerItem* raw = handed.get();
        inventory->AddItemToInventory(std::move(handed), c.amount);
        EXPECT_EQ(Stacks(), c.after);
        bool stored = false;
        // Looks for the same object, not for equal values: a copy with the same ID and amount
        // would not count as stored.
        for (auto& e : Data().inventoryContainer) stored = stored || e.get() == raw;
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(InventoryTest, AStackOfOneGrowsByTheLaterAmounts) {
    Build();
    Record(3);
    inventory->AddItemToInventory(Handed(3), 4);
    inventory->AddItemToInventory(Handed(3), 3);
    // The first add makes a stack of 1 despite its 4; the second finds the ID owned and adds its
    // 3, giving 4.
    EXPECT_EQ(Stacks(), (Stack{{3, 4}}));
}

TEST_F(InventoryTest, ANewStackTakesKindAndRarityFromTheCatalogue) {
    Build();
    Record(3);
    auto handed = Handed(41, 0, ItemType::Misc, ItemRarity::Normal);
    // Reading through this pointer later is sound because ID 41 is not owned yet, so the list
    // takes over this very record.
    playerItem* raw = handed.get();
    inventory->AddItemToInventory(std::move(handed), 1);
    EXPECT_EQ(raw->Type, Entry(41)->type);
    EXPECT_EQ(raw->Rarity, Entry(41)->rarity);
    // The record was handed in as Normal, so Legendary can only have come from the catalogue.
    EXPECT_EQ(raw->Rarity, ItemRarity::Legendary);
    // An owned stack keeps what it holds; the handed record is dropped.
    inventory->AddItemToInventory(Handed(41, 0, ItemType::Potion, ItemRarity::Rare), 1);
    // The second record said Potion and Rare; the owned stack stays a Weapon and just gains one,
    // from 1 to 2.
    EXPECT_EQ(raw->Type, ItemType::Weapon);
    EXPECT_EQ(raw->totalAmount, 2);
}

TEST_F(InventoryTest, EveryAddRequestsOneSaveAndPlaysTheSoundFirst) {
    Build();
    Record(0);  // each request is one refusal line
    LogCapture log;
    Audio::ClearPlays();
    inventory->AddItemToInventory(Handed(3), 1);
    inventory->AddItemToInventory(Handed(3), 1);
    EXPECT_EQ(log.count(test::kSaveRefused), 2u);
    EXPECT_EQ(Audio::CountPlays("Item_PickUp"), 2u);
    // No frame has run since the adds, so the copies are still there to be found, at the hero's
    // position set in Build.
    SceneObject* sound = FindObject("PickUpSound(Clone)");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform().position(), Vector3(4, 1, 0));
    // 70 frames of 1/64 s make about 1.09 s, just beyond the second a copy lives.
    rt->RunFrames(70, 1.f / 64);  // past a second
    EXPECT_EQ(FindObject("PickUpSound(Clone)"), nullptr) << "each copy is gone after a second";
}

TEST_F(InventoryTest, WithoutARecordOrARecordToAddOnlyTheSoundPlays) {
    Build();
    Audio::ClearPlays();
    LogCapture log;
    GameProgressHandler::SetPlayerDataForTests(nullptr);
    inventory->AddItemToInventory(Handed(3), 1);
    // Quest 0 would turn a save request into a log line, so the missing line below shows that the
    // null record led to none.
    Record(0);
    inventory->AddItemToInventory(nullptr, 1);
    // One play from the add without a player record and one from the add of a null item: the sound
    // does not depend on either.
    EXPECT_EQ(Audio::CountPlays("Item_PickUp"), 2u);
    EXPECT_TRUE(Data().inventoryContainer.empty());
    EXPECT_EQ(log.count("[SAVE]"), 0u);
    EXPECT_EQ(screen->healRedraws, 0);
}

TEST_F(InventoryTest, AnIDOutsideTheCatalogueIsRefusedAfterTheSound) {
    // One below the first position, one far beyond the last, and the top of the int range, where
    // an ID plus one would overflow.
    for (int id : {-1, 88 + 1000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(id);
        Build();
        Record(0);
        // An owned stack is there beforehand so that the unchanged list can be told from an
        // emptied one.
        Own({{3, 1}});
        Audio::ClearPlays();
        LogCapture log;
        inventory->AddItemToInventory(Handed(id), 1);
        EXPECT_EQ(Audio::CountPlays("Item_PickUp"), 1u);
        EXPECT_EQ(Stacks(), (Stack{{3, 1}}));
        EXPECT_EQ(log.count(test::kSaveRefused), 0u) << "nothing changed, nothing to save";
        EXPECT_TRUE(log.contains("item ID " + std::to_string(id) + " is not in the item catalogue"));
    }
}

TEST_F(InventoryTest, AnAddWithoutTheCanvasStillChangesTheListAndSaves) {
    // Without the canvas there is neither HUD nor screen, so the add has to get through with both
    // references empty.
    Build(false);
    Record(0);
    LogCapture log;
    inventory->AddItemToInventory(Handed(5), 1);
    EXPECT_EQ(Stacks(), (Stack{{5, 1}}));
    EXPECT_EQ(log.count(test::kSaveRefused), 1u);
    EXPECT_FALSE(inventory->displayInventory);
}

// IDs 3 and 4 redraw the healing button, 5 and 6 the stamina one; the weapon 0 and the key 18
// redraw neither. A new potion stack costs a second redraw in Inventory mode, while an owned one
// costs a single redraw in both modes.
TEST_F(InventoryTest, PotionAddsRedrawTheirQuickButtonOnceInTheShopTwiceForANewStackInTheInventory) {
    struct Case {
        InventoryType mode;
        bool owned;
        int id;
        int heal, stamina;
    } cases[] = {
        {InventoryType::Shop, false, 3, 1, 0},      {InventoryType::Shop, false, 6, 0, 1},
        {InventoryType::Inventory, false, 4, 2, 0}, {InventoryType::Inventory, false, 5, 0, 2},
        {InventoryType::Inventory, true, 4, 1, 0},  {InventoryType::Shop, true, 5, 0, 1},
        {InventoryType::Inventory, false, 0, 0, 0}, {InventoryType::Inventory, false, 18, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " owned " << c.owned << " id " << c.id);
        Build();
        Record(3);
        if (c.owned) Own({{c.id, 1}});
        screen->inventoryType = c.mode;
        inventory->AddItemToInventory(Handed(c.id), 1);
        EXPECT_EQ(screen->healRedraws, c.heal);
        EXPECT_EQ(screen->staminaRedraws, c.stamina);
    }
}

// Entries are matched in two ways: the ID decides which stacks are looked at, and the identity of
// the handed record decides which one is erased.
TEST_F(InventoryTest, ARemovalTakesOneOffOrRemovesTheEntryAndNeverSaves) {
    struct Case {
        const char* what;
        Stack before;
        int pass;  // index of the entry handed in
        Stack after;
        int reduced;  // selection moves while the screen is shown
    } cases[] = {
        {"a stack of 3 keeps 2", {{3, 3}}, 0, {{3, 2}}, 0},
        {"a stack of 1 goes", {{3, 1}, {5, 2}}, 0, {{5, 2}}, 1},
        {"a stack of 0 goes too", {{18, 0}}, 0, {}, 1},
        {"two single entries of one ID: the one handed in goes", {{3, 1}, {3, 1}}, 1, {{3, 1}}, 1},
        // The first lowers its count; the second of one then removes the record handed in, the first.
        {"a larger first entry and a single second", {{3, 2}, {3, 1}}, 0, {{3, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        Record(0);
        std::vector<playerItem*> owned;
        // Owned one at a time so that pass can index the pointers in the order of the before list.
        for (auto [id, amount] : c.before) owned.push_back(Own({{id, amount}})[0]);
        // Shown on purpose, because a hidden screen is not asked to move its selection and reduced
        // would stay 0.
        panel->SetActive(true);
        LogCapture log;
        // The argument is a reference to a record the list owns. If the entry is erased, that
        // record ends with it, so nothing reads it afterwards.
        inventory->RemoveItemFromInventory(*owned[static_cast<size_t>(c.pass)], 1);
        EXPECT_EQ(Stacks(), c.after);
        EXPECT_EQ(screen->reduced, c.reduced);
        EXPECT_EQ(log.count("[SAVE]"), 0u);
        if (c.reduced) {
            EXPECT_TRUE(log.contains("RemoveItemFromInventory : playerItem ID : "));
        }
    }
}

TEST_F(InventoryTest, ARecordNotInTheListLeavesTheListAsItIs) {
    Build();
    Record(3);
    Own({{3, 1}});
    // Same ID and amount as the owned stack but a separate object. The removal finds nothing with
    // this identity to erase, so the owned stack stays even though its ID matches.
    playerItem stranger;
    stranger.ID = 3;
    stranger.totalAmount = 1;
    LogCapture log;
    inventory->RemoveItemFromInventory(stranger, 1);
    EXPECT_EQ(Stacks(), (Stack{{3, 1}}));
    EXPECT_EQ(screen->reduced, 0) << "the hidden screen keeps its selection";
    EXPECT_TRUE(log.contains("RemoveItemFromInventory : playerItem ID : 3"));
}

// The amount counts here: index 0 by 1 leaves 2 of 3, and by 3 empties the stack and erases the
// entry. Index 2 equals the size of the list and is refused with a warning, as -1 is.
TEST_F(InventoryTest, ARemovalAtAnIndexChecksTheIndex) {
    struct Case {
        int index, amount;
        Stack after;
        int reduced;
        bool warned;
    } cases[] = {
        {0, 1, {{3, 2}, {5, 1}}, 0, false}, {0, 3, {{5, 1}}, 1, false}, {1, 1, {{3, 3}}, 1, false},
        {2, 1, {{3, 3}, {5, 1}}, 0, true},  {-1, 1, {{3, 3}, {5, 1}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " by " << c.amount);
        Build();
        Record(0);
        Own({{3, 3}, {5, 1}});
        panel->SetActive(true);
        LogCapture log;
        inventory->RemoveItemFromInventoryAtIndex(c.index, c.amount);
        EXPECT_EQ(Stacks(), c.after);
        EXPECT_EQ(screen->reduced, c.reduced);
        EXPECT_EQ(log.contains("no owned item at index"), c.warned);
        EXPECT_EQ(log.count("[SAVE]"), 0u);
    }
}

// A stack of 0 still counts as owned: 18 with amount 0 passes as the chest key and 5 with amount 0
// as a stamina potion. The coin, 20, sets no flag.
TEST_F(InventoryTest, KeyAndPotionChecksLookAtIDsNotAmounts) {
    struct Case {
        Stack owned;
        bool chest, gate, health, stamina;
    } cases[] = {
        {{}, false, false, false, false},
        {{{18, 0}}, true, false, false, false},
        {{{19, 2}, {4, 1}}, false, true, true, false},
        {{{6, 1}, {18, 3}, {19, 1}, {3, 2}}, true, true, true, true},
        {{{5, 0}, {20, 1}}, false, false, false, true},
    };
    for (const Case& c : cases) {
        Build();
        Record(3);
        for (auto [id, amount] : c.owned) Own({{id, amount}});
        // Both flags start opposite to the expected chest answer. In the first row they start
        // true, so the check has to clear them and not merely leave them unset.
        inventory->ischestkey = inventory->isgatekey = !c.chest;
        inventory->CheckChestKey();
        inventory->CheckPotion();
        EXPECT_EQ(inventory->ischestkey, c.chest);
        EXPECT_EQ(inventory->isgatekey, c.gate);
        EXPECT_EQ(inventory->gotHealthPotion, c.health);
        EXPECT_EQ(inventory->gotStaminaPotion, c.stamina);
    }
}
