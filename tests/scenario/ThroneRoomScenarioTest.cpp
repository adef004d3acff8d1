// The smith's scene as a player reaches it: the stored record at quest 10 loads as the start-up loads it, the
// Throne Room fills the smith's stock and dresses his stands, and a press on the shop sign through the main
// camera reaches the shop button.
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Shop.h"
#include "StoredRecordScenario.h"
#include "TestSupport.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"
#include "engine/rendering/Camera.h"
#include "engine/sdk/ServicesModule.h"

using namespace engine;

namespace {
class ThroneRoomScenario : public StoredRecordScenario {
};

int ItemsOnStand(const char* stand) {
    SceneObject* o = FindObject(stand);
    if (!o) return -1;
    int n = 0;
    for (Transform* child : o->transform().children())
        if (child->sceneObject().GetComponent<Item>()) ++n;
    return n;
}
}  // namespace

TEST_F(ThroneRoomScenario, AtQuestTenTheSmithStocksUpAndHisSignOpensTheShop) {
    PlayerData d;
    d.activeQuestIndex = 10;
    d.tutorialIndex = 8;
    ASSERT_NO_FATAL_FAILURE(StartWithRecord(d));
    TestInputSource& input = Input::system().UseTestSource();

    LogCapture log;
    rt->LoadScene(2);
    rt->RunFrames(3, test::kFrame);
    ASSERT_EQ(rt->activeScene().name, "Throne_Room");
    Shop* shop = FindObject("Smith")->GetComponent<Shop>();
    EXPECT_EQ(shop->ShopContainer.size(), 21u);
    EXPECT_TRUE(log.containsExact(LogLevel::Info, "Shop feltöltve 21 itemmel (questIndex: 10)"));
    EXPECT_TRUE(shop->smith_tool_01->activeSelf());
    EXPECT_EQ(ItemsOnStand("Weapon_Stand"), 3);
    EXPECT_EQ(ItemsOnStand("Armor_Stand"), 2);
    EXPECT_TRUE(log.contains("Armor max ID: StringTableForLocalization/armor_"));
    EXPECT_TRUE(log.contains("Helmet max ID: StringTableForLocalization/helmet_"));

    // A press beside the sign reaches nothing; one on it opens the shop.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Vector3 sign = camera->WorldToScreenPoint(FindObject("Shop_Button")->transform().position());
    input.TouchDown(0, {sign.x + 700, sign.y});
    rt->Frame(test::kFrame);
    input.TouchUp(0);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(log.contains("ShopButtonHit"));
    input.TouchDown(0, {sign.x, sign.y});
    rt->Frame(test::kFrame);
    input.TouchUp(0);
    rt->Frame(test::kFrame);
    EXPECT_EQ(log.count("ShopButtonHit"), 1u) << "once per press";

    // A few seconds on, the models rest where they were put.
    rt->RunFrames(64 * 3, test::kFrame);
    EXPECT_EQ(ItemsOnStand("Weapon_Stand"), 3);
    Transform* place = FindObject("Weapon_Stand")->transform().Find("Weapon_Position_01");
    for (Transform* child : FindObject("Weapon_Stand")->transform().children())
        if (child->sceneObject().GetComponent<Item>()) {
            EXPECT_LT(Vector3::Distance(child->position(), place->position()), 2.f);
            break;
        }
    EXPECT_EQ(rt->contentErrors(), 0);
}
