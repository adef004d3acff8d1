// The smith's stock from the shipped catalogue on scripted draws: the potions alone before quest 10, then the
// bolts and the quest windows of weapons, armours and helmets, the growing crossbows; the weakest-first order
// with ties in catalogue order; the tools and animation set from quest 7; and the two uncalled operations.
#include <algorithm>

#include "ItemsTestSupport.h"
#include "Scripts/items/Shop.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// The smith is made in code and not taken from the scene, so FillShop and its relatives run just
// when a test calls them.
class ShopTest : public test::ItemsTest {
protected:
    // A smith whose scene has not had its first frame: the fill is the test's to call.
    void Build() {
        Start();
        // The scripted source belongs to the fixture and outlives each runtime, so calls recorded
        // in an earlier pass of a loop must be dropped before they are counted again.
        rng.clearCalls();
        SceneObject* smith = CreateObject("Smith");
        shop = smith->AddComponent<Shop>();
    }
    // Keeps the order of the stock, so comparing a group also checks how it was sorted. The bolts
    // are left out because they share the crossbows' type.
    std::vector<int> Group(ItemType type) {
        std::vector<int> out;
        for (const auto& i : shop->ShopContainer)
            if (i->type == type && i->ID != Shop::BoltItemID) out.push_back(i->ID);
        return out;
    }
    Shop* shop = nullptr;
};

// The shipped weapons, weakest first (ties keep catalogue order: 9 before 10, 12 before 13, 39 before 40).
const std::vector<int> kWeapons = {0, 1, 7, 2, 8, 9, 10, 21, 11, 12, 13, 14, 15, 16, 17, 22, 38, 39, 40, 41};
const std::vector<int> kHelmets = {27, 28, 29, 34, 35, 36, 37, 55, 56, 57, 58, 59, 60};
// Weakest first, without 87: the bolts share this type but are sold separately.
const std::vector<int> kCrossbows = {42, 43, 44, 45, 46, 61, 62, 63, 64, 65};
// A count that runs past the end is cut off there. The start is not checked, so from must not
// exceed the size of the list.
std::vector<int> Slice(const std::vector<int>& v, size_t from, size_t count) {
    return {v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(std::min(v.size(), from + count))};
}
}  // namespace

TEST_F(ShopTest, BeforeQuestTenTheStockIsTheFourPotions) {
    for (int quest : {0, 1, 6, 9}) {
        SCOPED_TRACE(quest);
        Build();
        Record(quest);
        LogCapture log;
        shop->FillShop(quest);
        EXPECT_EQ(IDs(shop->ShopContainer), (std::vector<int>{3, 4, 5, 6}));
        // The potions are fixed, so the random source must stay untouched before quest 10.
        EXPECT_TRUE(rng.calls().empty());
        EXPECT_FALSE(log.contains("Shop feltöltve"));
    }
}

// Two quests are in play. The record's decides whether there is more than potions: 9 gives four
// items even with an argument of 30. The argument places the windows once the record has reached
// 10.
TEST_F(ShopTest, TheStockFollowsTheRecordsQuestNotTheArgument) {
    Build();
    Record(9);
    shop->FillShop(30);
    EXPECT_EQ(shop->ShopContainer.size(), 4u);
    Record(10);
    Draws({0, 0, 0});
    LogCapture log;
    shop->FillShop(3);  // the windows take the argument, the gate the record
    // Quest 3 of 50 puts the centre close to the weakest weapon. The window would begin before the
    // list, so it is held at position 0.
    EXPECT_EQ(Group(ItemType::Weapon), Slice(kWeapons, 0, 6));
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "Shop feltöltve 21 itemmel (questIndex: 3)"));
}

TEST_F(ShopTest, AtQuestTenTheShiftMovesTheWeaponWindow) {
    struct Case {
        int shift;
        size_t start;
    } cases[] = {{-1, 0}, {0, 1}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        Build();
        Record(10);
        // The first draw belongs to the weapons, which are chosen before the armours and helmets;
        // those two get no shift here.
        Draws({c.shift, 0, 0});
        LogCapture log;
        shop->FillShop(10);
        // 20 weapons: 10/50 of the way is 3.8 of 19, centre 4, so the six start at 3 - 3 + 1 + shift.
        EXPECT_EQ(Group(ItemType::Weapon), Slice(kWeapons, c.start, 6));
        std::vector<int> head = Slice(IDs(shop->ShopContainer), 0, 5);
        EXPECT_EQ(head, (std::vector<int>{3, 4, 5, 6, Shop::BoltItemID}));
        // The 21 are 4 potions, the bolts, 6 weapons, 6 armours, 2 helmets and 2 crossbows.
        EXPECT_EQ(shop->ShopContainer.size(), 21u);
        EXPECT_TRUE(log.containsExact(LogLevel::Info, "Shop feltöltve 21 itemmel (questIndex: 10)"));
        // One draw per windowed kind, each from -1, 0, +1.
        ASSERT_EQ(rng.calls().size(), 3u);
        for (const auto& call : rng.calls()) {
            EXPECT_EQ(call.kind, ScriptedRandom::Call::Int);
            EXPECT_EQ(call.lo, -1);
            // The upper bound is exclusive, so 2 makes +1 the largest shift.
            EXPECT_EQ(call.hi, 2);
        }
    }
}

TEST_F(ShopTest, TheGroupsComeInOrderEachWeakestFirst) {
    Build();
    Record(25);
    Draws({1, -1, 0});
    shop->FillShop(25);
    std::vector<ItemType> kinds;
    for (const auto& i : shop->ShopContainer)
        if (kinds.empty() || kinds.back() != i->type) kinds.push_back(i->type);
    EXPECT_EQ(kinds, (std::vector<ItemType>{ItemType::Potion, ItemType::Crossbow, ItemType::Weapon, ItemType::Armor,
                                            ItemType::Helmet, ItemType::Crossbow}));
    for (ItemType type : {ItemType::Weapon, ItemType::Armor, ItemType::Helmet, ItemType::Crossbow}) {
        std::vector<int> group = Group(type);
        // The strict comparison lets equal strengths stand next to each other; the order between
        // them is checked elsewhere.
        EXPECT_TRUE(std::is_sorted(group.begin(), group.end(),
                                   [&](int a, int b) { return Entry(a)->hit_damage < Entry(b)->hit_damage; }))
            << static_cast<int>(type);
    }
    EXPECT_EQ(Group(ItemType::Armor).size(), 6u);
    EXPECT_EQ(Group(ItemType::Helmet).size(), 2u);
}

TEST_F(ShopTest, AtTheEndTheWindowsSitAtTheTopWhateverTheShift) {
    // Quest 80 lies beyond the range of 50 and has to behave like its end.
    for (int quest : {50, 80}) {
        for (int shift : {-1, 0, 1}) {
            SCOPED_TRACE(testing::Message() << "quest " << quest << " shift " << shift);
            Build();
            Record(quest);
            Draws({shift, shift, shift});
            shop->FillShop(quest);
            // The last six of 20 start at 14, and even a shift of -1 leaves the window wanting to
            // start beyond that, so it is held there.
            EXPECT_EQ(Group(ItemType::Weapon), Slice(kWeapons, kWeapons.size() - 6, 6));
            // The helmets' window is two wide, so a shift of -1 still shows. Of 13 helmets it
            // starts at 10 for -1 and at 11 for 0; for +1 it would pass the end and is held at 11.
            const size_t helmetStart = kHelmets.size() - (shift == -1 ? 3 : 2);
            EXPECT_EQ(Group(ItemType::Helmet), Slice(kHelmets, helmetStart, 2));
            EXPECT_EQ(Group(ItemType::Crossbow), Slice(kCrossbows, 0, 5));
        }
    }
}

// The count goes from 2 to 5 over 42 quests, one more for every 14, and drops the fraction: quest
// 13 still gives 2, 14 gives 3, 41 gives 4 and 42 gives 5. Beyond that it stays at 5.
TEST_F(ShopTest, CrossbowsGrowWithTheQuestFromTheWeakest) {
    struct Case {
        int quest;
        size_t count;
    } cases[] = {{10, 2}, {13, 2}, {14, 3}, {27, 3}, {28, 4}, {41, 4}, {42, 5}, {60, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        Build();
        Record(c.quest);
        Draws({0, 0, 0});
        shop->FillShop(c.quest);
        EXPECT_EQ(Group(ItemType::Crossbow), Slice(kCrossbows, 0, c.count));
        EXPECT_EQ(std::count_if(shop->ShopContainer.begin(), shop->ShopContainer.end(),
                                [](const Ref<Item>& i) { return i->ID == Shop::BoltItemID; }),
                  1)
            << "the bolts, though the weakest crossbow of all, come in once, as bolts";
    }
}

TEST_F(ShopTest, ChoicesFromAListOfTheCallersOwn) {
    Build();
    Record(10);
    // Candidate lists are built in a chosen order, so a sort that falls back on catalogue order or
    // IDs can be told from one that keeps the order it was given.
    auto list = [&](std::initializer_list<int> ids) {
        std::vector<Ref<Item>> out;
        for (int id : ids) out.emplace_back(Entry(id));
        return out;
    };
    // Fewer candidates than the window: all of them; the bolts never, though their type matches.
    Draws({1});
    shop->AddItemsForQuest(list({42, 87, 43}), 50, ItemType::Crossbow, 6, 50);
    EXPECT_EQ(IDs(shop->ShopContainer), (std::vector<int>{42, 43}));
    // Equal strengths keep the list's order, whichever way round it holds them.
    shop->ShopContainer.clear();
    Draws({0});
    shop->AddItemsForQuest(list({40, 39, 41, 0}), 0, ItemType::Weapon, 4, 50);
    // 39 and 40 are equally strong and the list names 40 first, so 40 stays first, the reverse of
    // the catalogue.
    EXPECT_EQ(IDs(shop->ShopContainer), (std::vector<int>{0, 40, 39, 41}));
    // No candidate: nothing added and nothing drawn.
    shop->ShopContainer.clear();
    // Forgets the draws of the two fills above; otherwise the check for no draws would see them.
    rng.clearCalls();
    shop->AddItemsForQuest(list({3, 4}), 10, ItemType::Armor, 6, 50);
    // The bolts alone leave no candidate, since they are excluded by ID although their type
    // matches.
    shop->AddGrowingItemsForQuest(list({87}), 10, ItemType::Crossbow, 2, 5, 42);
    EXPECT_TRUE(shop->ShopContainer.empty());
    EXPECT_TRUE(rng.calls().empty());
    // A quest range of 0 counts as the end, not a division by zero.
    Draws({0});
    shop->AddItemsForQuest(list({0, 1, 2, 7}), 5, ItemType::Weapon, 2, 0);
    EXPECT_EQ(IDs(shop->ShopContainer), (std::vector<int>{7, 2})) << "the strongest two, weakest first";
}

// Quest 7 brings the tools and the matching animator, while the wider stock waits for 10, so the
// two thresholds must stay apart.
TEST_F(ShopTest, TheSmithTakesUpHisToolsFromQuestSeven) {
    struct Case {
        int quest;
        bool tools;
    } cases[] = {{0, false}, {6, false}, {7, true}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        Start();
        // Set before the scene is loaded, because the smith reads the quest on his first frame.
        Record(c.quest);
        rt->LoadScene(test::kThroneRoom);
        Frames(2);
        SceneObject* smith = FindObject("Smith");
        ASSERT_NE(smith, nullptr);
        Shop* s = smith->GetComponent<Shop>();
        EXPECT_EQ(s->questindex, c.quest);
        EXPECT_EQ(s->smith_tool_01->activeSelf(), c.tools);
        EXPECT_EQ(s->smith_tool_02->activeSelf(), c.tools);
        Animator* animator = smith->GetComponent<Animator>();
        // The tools and the animator controller have to change together; one without the other
        // would show him working with empty hands or idle with tools.
        EXPECT_EQ(animator->runtimeAnimatorController(), (c.tools ? s->animator_Tools : s->animator_No_Tools).get());
    }
}

TEST_F(ShopTest, WithoutARecordTheSmithsFirstFrameDoesNothing) {
    Start();
    // Start leaves the choice of record to the test, so it is cleared here before the smith wakes
    // up.
    GameProgressHandler::SetPlayerDataForTests(nullptr);
    rt->LoadScene(test::kThroneRoom);
    Frames(2);
    Shop* s = FindObject("Smith")->GetComponent<Shop>();
    EXPECT_TRUE(s->ShopContainer.empty());
    EXPECT_FALSE(s->smith_tool_01->activeSelf());
    SceneObject* stand = FindObject("Weapon_Stand");
    ASSERT_NE(stand, nullptr) << "an empty stock leaves the stands as they are";
    EXPECT_EQ(stand->transform().childCount(), 4) << "the rack and its three places, nothing on them";
}

TEST_F(ShopTest, RemovingFromTheShopLowersTheOwnedStackAndDropsTheLastOne) {
    Build();
    PlayerData& d = Record(10);
    Draws({0, 0, 0});
    shop->FillShop(10);
    // The weakest weapon in this stock, read from the filled shop so the test does not rely on a
    // fixed ID.
    Item* weapon = Entry(Group(ItemType::Weapon)[0]);
    // Not owned: nothing changes.
    const size_t full = shop->ShopContainer.size();
    shop->RemoveItemFromShop(*weapon, 1);
    EXPECT_EQ(shop->ShopContainer.size(), full);
    // Owned twice: one fewer, the stock keeps it.
    d.inventoryContainer.push_back(std::make_unique<playerItem>(playerItem{ItemType::Weapon, ItemRarity::Normal, weapon->ID, 2}));
    // The player's owned stack is what goes down, from 2 to 1; the stock itself has no amounts and
    // keeps the item.
    shop->RemoveItemFromShop(*weapon, 1);
    EXPECT_EQ(d.inventoryContainer[0]->totalAmount, 1);
    EXPECT_EQ(shop->ShopContainer.size(), full);
    // The last one: the stock lets it go.
    shop->RemoveItemFromShop(*weapon, 1);
    // At 0 the entry stays in the player's list; it is the shop's stock that loses the item.
    EXPECT_EQ(d.inventoryContainer[0]->totalAmount, 0);
    EXPECT_EQ(shop->ShopContainer.size(), full - 1);
    for (const auto& i : shop->ShopContainer) EXPECT_NE(i.get(), weapon);
    // An item the stock does not hold changes nothing.
    d.inventoryContainer[0]->totalAmount = 1;
    // The coin, 20, is not on sale. The weapon's stack is set back to 1 first, so a removal that
    // hit the wrong entry would show.
    shop->RemoveItemFromShop(*Entry(20), 1);
    EXPECT_EQ(d.inventoryContainer[0]->totalAmount, 1);
}

TEST_F(ShopTest, TheFixedTableAppendsByQuestRange) {
    // The rows sit at the edges of the ranges. Quests 30, 31 and 39 share seven items and differ
    // in what follows: 30 and 39 add six each, 31 adds none. 43 and 44 share the first six and the
    // closing 16 and 17.
    struct Case {
        int quest;
        std::vector<int> tail;  // after the potions
    } cases[] = {
        {9, {}},
        {10, {23, 45, 7, 1, 55, 57, 63, 9, 12, 82}},
        {16, {30, 43, 44, 34, 36, 22, 42, 55, 56, 63, 61, 12, 71}},
        {30, {31, 46, 47, 51, 49, 26, 54, 64, 65, 69, 67, 13, 75}},
        {31, {31, 46, 47, 51, 49, 26, 54}},
        {39, {31, 46, 47, 51, 49, 26, 54, 67, 68, 75, 73, 14, 78}},
        {43, {47, 49, 50, 52, 53, 54, 73, 74, 78, 76, 15, 81, 16, 17}},
        {44, {47, 49, 50, 52, 53, 54, 74, 77, 76, 79, 81, 80, 16, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        Build();
        Record(c.quest);
        shop->ShopContainer.emplace_back(Entry(0));  // appended to, not emptied
        // Takes no argument, so the quest can come only from the record set above.
        shop->Load();
        // The 0 put in beforehand must stay in front, followed by the potions, which come at every
        // quest in the table.
        std::vector<int> want = {0, 3, 4, 5, 6};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(IDs(shop->ShopContainer), want);
    }
}
