// The smith's scene as a player reaches it: the stored record at quest 10 loads as the start-up loads it, the
// Throne Room fills the smith's stock and dresses his stands, the hero stands in it with the level HUD, and a
// press on the shop sign through the main camera opens the shop and frames it, whether the sign shows in the
// open half of the screen or under the stick's touch area.
#include <algorithm>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/items/Shop.h"
#include "Scripts/items/Shop_button.h"
#include "Scripts/player/CameraFollower.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/Joystick.h"
#include "Scripts/player/playerController.h"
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
#include "engine/ui/UIEvents.h"

using namespace engine;

namespace {
class ThroneRoomScenario : public StoredRecordScenario {
protected:
    // Quest 10, the tutorial done: the Throne Room with the smith's full stock, settled for two seconds.
    void EnterAtQuestTen() {
        PlayerData d;
        d.activeQuestIndex = 10;
        d.tutorialIndex = 8;
        ASSERT_NO_FATAL_FAILURE(StartWithRecord(d));
        input = &Input::system().UseTestSource();
        log = std::make_unique<LogCapture>();
        rt->LoadScene(2);
        Seconds(2);
        ASSERT_EQ(rt->activeScene().name, "Throne_Room");
        hero = FindObject("Player");
        ASSERT_NE(hero, nullptr);
        hud = FindObject("Canvas")->GetComponent<GUIcontroller>();
        ASSERT_NE(hud, nullptr);
        camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        follower = camera->GetComponent<CameraFollower>();
        ASSERT_NE(follower, nullptr);
        // The HUD has a button of the same name; the sign in the room is the one carrying the world click.
        Shop_button* button = FindFirstOfType<Shop_button>();
        ASSERT_NE(button, nullptr);
        sign = &button->sceneObject();
        ASSERT_EQ(sign->name(), "Shop_Button");
    }
    Vector2 OnScreen(const SceneObject& o) const {
        Vector3 p = camera->WorldToScreenPoint(o.transform().position());
        return {p.x, p.y};
    }
    SceneObject* UIAt(Vector2 p) { return rt->system<UIEventSystem>().TopElementAt(p); }
    void Tap(Vector2 p) {
        input->TouchDown(0, p);
        rt->Frame(test::kFrame);
        input->TouchUp(0);
        rt->Frame(test::kFrame);
    }

    TestInputSource* input = nullptr;
    std::unique_ptr<LogCapture> log;
    SceneObject* hero = nullptr;
    SceneObject* sign = nullptr;
    GUIcontroller* hud = nullptr;
    Camera* camera = nullptr;
    CameraFollower* follower = nullptr;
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
    ASSERT_NO_FATAL_FAILURE(EnterAtQuestTen());
    Shop* shop = FindObject("Smith")->GetComponent<Shop>();
    EXPECT_EQ(shop->ShopContainer.size(), 21u);
    EXPECT_TRUE(log->containsExact(LogLevel::Info, "Shop feltöltve 21 itemmel (questIndex: 10)"));
    EXPECT_TRUE(shop->smith_tool_01->activeSelf());
    EXPECT_EQ(ItemsOnStand("Weapon_Stand"), 3);
    EXPECT_EQ(ItemsOnStand("Armor_Stand"), 2);
    EXPECT_TRUE(log->contains("Armor max ID: StringTableForLocalization/armor_"));
    EXPECT_TRUE(log->contains("Helmet max ID: StringTableForLocalization/helmet_"));

    // The level HUD, the hero and the camera that follows him are wired as in the dungeons.
    EXPECT_FALSE(log->contains("is not set in the scene"));
    EXPECT_EQ(hud->_playerController.get(), hero->GetComponent<playerController>());
    EXPECT_EQ(follower->PlayerTransform.get(), hero);
    ASSERT_NE(follower->ShopTransform.get(), nullptr);
    EXPECT_EQ(follower->ShopTransform->name(), "ShopCameraTransform");
    EXPECT_NE(FindObject("Player_Enemy_Positions"), nullptr);
    EXPECT_NE(FindObject("MusicManager"), nullptr);

    // Where the hero comes in, the sign shows in the open half of the screen: no HUD control is over it.
    Vector2 at = OnScreen(*sign);
    EXPECT_GT(at.x, 1200) << "right of the stick's half";
    EXPECT_EQ(UIAt(at), nullptr) << UIAt(at)->name();
    const Vector3 heroAt = hero->transform().position();

    // A press beside the sign reaches nothing; one on it opens the shop.
    Vector2 beside{at.x - 300, at.y - 200};
    ASSERT_EQ(UIAt(beside), nullptr) << UIAt(beside)->name();
    Tap(beside);
    EXPECT_FALSE(log->contains("ShopButtonHit"));
    EXPECT_FALSE(hud->shopOpened);
    Tap(at);
    EXPECT_EQ(log->count("ShopButtonHit"), 1u) << "once per press";
    EXPECT_TRUE(hud->shopOpened);
    EXPECT_TRUE(follower->shopopened);
    EXPECT_FALSE(Joystick::IsJoystickActive);

    // A few seconds on, the camera frames the shop, the hero has not moved, and the models rest where they
    // were put.
    Seconds(3);
    EXPECT_LT(Vector3::Distance(camera->transform().position(), follower->ShopTransform->transform().position()), 0.05f);
    EXPECT_LT(Vector3::Distance(hero->transform().position(), heroAt), 0.01f);
    // The framing leaves the sign out of shot, so presses on the shop screen never reach it again.
    Vector3 framed = camera->WorldToScreenPoint(sign->transform().position());
    EXPECT_TRUE(framed.z <= 0 || framed.x < 0 || framed.x > 2400 || framed.y < 0 || framed.y > 1080)
        << framed.x << ", " << framed.y;
    Tap({std::clamp(framed.x, 1.f, 2399.f), std::clamp(framed.y, 1.f, 1079.f)});
    EXPECT_EQ(log->count("ShopButtonHit"), 1u);
    EXPECT_EQ(ItemsOnStand("Weapon_Stand"), 3);
    Transform* place = FindObject("Weapon_Stand")->transform().Find("Weapon_Position_01");
    for (Transform* child : FindObject("Weapon_Stand")->transform().children())
        if (child->sceneObject().GetComponent<Item>()) {
            EXPECT_LT(Vector3::Distance(child->position(), place->position()), 2.f);
            break;
        }
    EXPECT_EQ(rt->contentErrors(), 0);
}

// Walked up to the smith, the sign shows in the stick's half: the press reaches both the stick and the sign.
// The shop opens and takes the controls in its own step, before the stick gets the press, so the hero stays
// where he stood and the stick lets go with the finger.
TEST_F(ThroneRoomScenario, UnderTheStickTheSignStillOpensTheShopAndTheHeroStaysPut) {
    ASSERT_NO_FATAL_FAILURE(EnterAtQuestTen());
    playerController* pc = hero->GetComponent<playerController>();
    SceneObject* smith = FindObject("Smith");
    input->TouchDown(0, {300, 300});
    rt->Frame(test::kFrame);
    input->TouchMove(0, {500, 300});
    for (int i = 0; i < 64 * 4 && hero->transform().position().x < smith->transform().position().x; ++i)
        rt->Frame(test::kFrame);
    input->TouchUp(0);
    Seconds(1.5f);
    ASSERT_GE(hero->transform().position().x, smith->transform().position().x) << "the stick walked him there";

    Vector2 at = OnScreen(*sign);
    ASSERT_LT(at.x, 1200);
    ASSERT_NE(UIAt(at), nullptr);
    EXPECT_EQ(UIAt(at)->name(), "Joystick_Area");
    const Vector3 heroAt = hero->transform().position();

    input->TouchDown(0, at);
    rt->Frame(test::kFrame);
    EXPECT_EQ(log->count("ShopButtonHit"), 1u);
    EXPECT_TRUE(hud->shopOpened);
    EXPECT_TRUE(playerController::removeControl);
    EXPECT_TRUE(Joystick::IsJoystickActive) << "the stick's area took the press too";
    Seconds(0.5f);
    input->TouchUp(0);
    rt->Frame(test::kFrame);
    EXPECT_FALSE(Joystick::IsJoystickActive);
    EXPECT_EQ(pc->inputvalue, 0);
    Seconds(1);
    EXPECT_LT(Vector3::Distance(hero->transform().position(), heroAt), 0.01f);
    EXPECT_EQ(log->count("ShopButtonHit"), 1u);
    EXPECT_EQ(rt->contentErrors(), 0);
}
