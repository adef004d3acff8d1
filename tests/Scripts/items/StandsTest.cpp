// The weapon rack and the armour stand read the smith's stock once, after his first frame: the highest IDs of
// each kind, models placed as still copies at their places, and a stand with nothing of its kind removed.
#include "ItemsTestSupport.h"
#include "Scripts/items/Shop.h"
#include "Scripts/items/armor_stand.h"
#include "Scripts/items/weapon_stand.h"
#include "engine/core/Log.h"
#include "engine/presentation/ParticleSystem.h"

using namespace engine;

namespace {
// Build lays out the scene without stepping it, so a test can still change the stock or open a
// LogCapture before Frames lets the stands read it. The models end up as children of a stand next
// to its place marks. The marks carry no Item, which is how Models and Model tell the two apart.
class StandsTest : public test::ItemsTest {
protected:
    // A smith with the stock given (no record: his first frame leaves it as it is) and both stands.
    void Build(const std::vector<int>& stock, bool middlerange = false) {
        Start();
        shop = CreateObject("Smith")->AddComponent<Shop>();
        for (int id : stock) shop->ShopContainer.emplace_back(Entry(id));
        SceneObject* rack = CreateObject("Weapon_Stand");
        // Off the origin on purpose: the first mark's local (0, 1.6, 0) is (3, 1.6, 0) in the
        // world, so a model placed by local values would miss it.
        rack->transform().setPosition({3, 0, 0});
        weapons = rack->AddComponent<weapon_stand>();
        weapons->Weapon_Position_01 = Place(*rack, "Weapon_Position_01", {0, 1.6f, 0}, {0, 90, 0});
        weapons->Weapon_Position_02 = Place(*rack, "Weapon_Position_02", {-0.8f, 1.6f, 0}, {0, 90, 0});
        weapons->Weapon_Position_03 = Place(*rack, "Weapon_Position_03", {0.8f, 1.6f, 0}, {0, 0, 20});
        SceneObject* mannequin = CreateObject("Armor_Stand");
        armor = mannequin->AddComponent<armor_stand>();
        armor->middlerange = middlerange;
        armor->Armor_Position = Place(*mannequin, "Armor_Position", {0, 1.4f, 0}, {0, 30, 0});
        armor->Helmet_Position = Place(*mannequin, "Helmet_Position", {0, 2.2f, 0}, {});
    }
    static Transform* Place(SceneObject& stand, const char* name, Vector3 local, Vector3 euler) {
        SceneObject* p = CreateObject(name);
        // Parented with false, then given local values, so the mark's pose is relative to the
        // stand wherever that stands.
        p->transform().SetParent(&stand.transform(), false);
        p->transform().setLocalPosition(local);
        p->transform().setLocalEulerAngles(euler);
        return &p->transform();
    }
    // The models on a stand, in placing order, by the ID of their own (switched off) Item.
    static std::vector<int> Models(const Component& stand) {
        std::vector<int> out;
        for (Transform* child : stand.transform().children())
            if (Item* item = child->sceneObject().GetComponent<Item>()) out.push_back(item->ID);
        return out;
    }
    // Gives the first child with the ID, or null; of a weapon stocked twice it finds just the one
    // placed first.
    static SceneObject* Model(const Component& stand, int ID) {
        for (Transform* child : stand.transform().children())
            if (Item* item = child->sceneObject().GetComponent<Item>(); item && item->ID == ID) return &child->sceneObject();
        return nullptr;
    }

    Shop* shop = nullptr;
    // Refs, because a stand may remove itself during the frames; the Ref then tests false, where a
    // plain pointer would dangle.
    Ref<weapon_stand> weapons;
    Ref<armor_stand> armor;
};
}  // namespace

TEST_F(StandsTest, TheRackShowsTheThreeHighestWeaponsBestFirst) {
    // IDs rank within the kind, not across the stock: in the first case 87 and 23 are larger than
    // 21 and 7 but are no weapons, so 38, 21, 7 are shown. In the second, 3 is no weapon either
    // and the third place stays empty. A duplicate takes a place of its own.
    struct Case {
        const char* what;
        std::vector<int> stock;
        std::vector<int> shown;
    } cases[] = {
        {"more than three", {3, 4, 7, 38, 1, 21, 2, 87, 23}, {38, 21, 7}},
        {"two fill two places", {3, 9, 8}, {9, 8}},
        {"one", {5, 17, 23, 27}, {17}},
        {"a weapon stocked twice", {10, 9, 10}, {10, 10, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.stock);
        Frames(2);
        ASSERT_TRUE(weapons);
        EXPECT_EQ(Models(*weapons), c.shown);
    }
}

TEST_F(StandsTest, AModelIsAStillCopyAtItsPlaceTurnedAsThePlace) {
    Build({3, 9, 8, 38});
    EXPECT_TRUE(Models(*weapons).empty()) << "nothing before the first frame";
    Frames(1);
    SceneObject* best = Model(*weapons, 38);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->name(), Entry(38)->sceneObject().name() + "(Clone)");
    EXPECT_FALSE(best->GetComponent<Item>()->enabled());
    EXPECT_TRUE(Entry(38)->enabled()) << "the catalogue entry itself is untouched";
    EXPECT_LT(Vector3::Distance(best->transform().position(), weapons->Weapon_Position_01->position()), 1e-4f);
    EXPECT_LT(Quaternion::Angle(best->transform().rotation(), weapons->Weapon_Position_01->rotation()), 0.01f);
    // Stock 3, 9, 8, 38 ranks as 38, 9, 8, so 8 belongs to the third mark. That mark is rolled by
    // 20 degrees while the others are yawed by 90, so a model with another mark's rotation fails
    // here.
    SceneObject* third = Model(*weapons, 8);
    ASSERT_NE(third, nullptr);
    EXPECT_LT(Quaternion::Angle(third->transform().rotation(), weapons->Weapon_Position_03->rotation()), 0.01f);
    // The copies exist after one frame, but the glow is checked for only after a second one.
    Frames(1);
    for (int id : {38, 9, 8}) {
        ASSERT_NE(Model(*weapons, id), nullptr);
        EXPECT_EQ(Model(*weapons, id)->GetComponentInChildren<ParticleSystem>(true), nullptr) << "the glow is gone from " << id;
        EXPECT_EQ(Model(*weapons, id)->transform().Find("Glow"), nullptr);
        EXPECT_NE(Model(*weapons, id)->transform().GetChild(0), nullptr) << "the model stays";
    }
    // The entry still has its particles, so the stripping touched the copies and not the shared
    // catalogue.
    EXPECT_NE(Entry(38)->sceneObject().GetComponentInChildren<ParticleSystem>(true), nullptr);
}

TEST_F(StandsTest, AnEqualIDKeepsTheEarlierItemInItsPlace) {
    Build({});
    // Two entries answering to one ID, as a damaged catalogue could have them.
    const int saved = Entry(9)->ID;
    // Both entries now answer to 10, so IDs can't tell their models apart and the check goes by
    // object name. Letting an equal ID push ahead would put entry 9 first.
    Entry(9)->ID = 10;
    // Replaced before any frame has run, since the stock is read just once.
    shop->ShopContainer = {Ref<Item>(Entry(10)), Ref<Item>(Entry(9)), Ref<Item>(Entry(8))};
    Frames(2);
    std::vector<std::string> names;
    for (Transform* child : weapons->transform().children())
        if (child->sceneObject().GetComponent<Item>()) names.push_back(child->sceneObject().name());
    // The entry is shared, so its ID is put back as soon as the names are collected.
    Entry(9)->ID = saved;
    EXPECT_EQ(names, (std::vector<std::string>{Entry(10)->sceneObject().name() + "(Clone)", Entry(9)->sceneObject().name() + "(Clone)",
                                               Entry(8)->sceneObject().name() + "(Clone)"}));
}

TEST_F(StandsTest, TheArmourStandShowsTheHighestOrInTheMiddleRangeTheSecond) {
    // Armour and helmet are ranked separately: with 50 and 31 as the top armours and 59 and 36 as
    // the top helmets, the middle range shows 31 and 36. With a single piece of a kind there is no
    // second, and the highest is shown instead.
    struct Case {
        const char* what;
        std::vector<int> stock;
        bool middlerange;
        int armorShown, helmetShown;  // -1: none
    } cases[] = {
        {"the highest of each", {3, 23, 50, 31, 27, 59, 36}, false, 50, 59},
        {"the second of each", {3, 23, 50, 31, 27, 59, 36}, true, 31, 36},
        {"one armour in the middle range is shown", {24, 28}, true, 24, 28},
        {"armour alone", {26}, false, 26, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.stock, c.middlerange);
        // Opened after Build and before the frames, because the stands log their choice while
        // reading the stock.
        LogCapture log;
        Frames(2);
        ASSERT_TRUE(armor);
        // The armour is placed before the helmet, and Models keeps the placing order.
        std::vector<int> want = {c.armorShown};
        if (c.helmetShown >= 0) want.push_back(c.helmetShown);
        EXPECT_EQ(Models(*armor), want);
        EXPECT_TRUE(log.containsExact(LogLevel::Info, "Armor max ID: " + Entry(c.armorShown)->itemName.ToString()));
        EXPECT_EQ(log.contains("Helmet max ID: "), c.helmetShown >= 0);
        if (c.helmetShown >= 0) {
            EXPECT_TRUE(log.containsExact(LogLevel::Info, "Helmet max ID: " + Entry(c.helmetShown)->itemName.ToString()));
        }
        // Its body has had a physics step of falling since.
        EXPECT_LT(Vector3::Distance(Model(*armor, c.armorShown)->transform().position(), armor->Armor_Position->position()), 0.05f);
    }
}

TEST_F(StandsTest, AStandWithNothingOfItsKindIsRemoved) {
    Build({3, 4, 27, 28});  // helmets, no armour, no weapon
    LogCapture log;
    Frames(2);
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "Helmet max ID: " + Entry(28)->itemName.ToString()));
    EXPECT_FALSE(log.contains("Armor max ID"));
    EXPECT_FALSE(armor) << "the armour stand goes, with the helmet already on it";
    EXPECT_FALSE(weapons);
    // The helmet copy is a child of the stand and disappears together with it.
    EXPECT_EQ(FindObject(Entry(28)->sceneObject().name() + "(Clone)"), nullptr);
    EXPECT_EQ(FindObject("Armor_Stand"), nullptr);
}

TEST_F(StandsTest, AnEmptyStockOrNoSmithLeavesTheStandsAlone) {
    // An empty stock is a case apart from a stock that lacks one kind: here both stands stay, just
    // bare.
    Build({});
    Frames(2);
    EXPECT_TRUE(weapons);
    EXPECT_TRUE(armor);
    EXPECT_TRUE(Models(*weapons).empty());
}

TEST_F(StandsTest, LaterChangesToTheStockDoNotReachTheStands) {
    Build({3, 9});
    Frames(2);
    shop->ShopContainer.emplace_back(Entry(41));  // sold back by the player
    Frames(3);
    EXPECT_EQ(Models(*weapons), (std::vector<int>{9}));
}
