// The smith's shop area in the shipped Throne Room, as a player meets it: from quest 9 on, walking up to the
// smith offers the shop button; walking off takes it away again.
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/triggerable_object.h"
#include "StoredRecordScenario.h"

using namespace engine;

namespace {

class ShopAreaScenario : public StoredRecordScenario {
protected:
    // Walks the hero with the stick held until he is past x (short of it, walking left).
    bool WalkTo(playerController& hero, float x, float seconds = 4) {
        const float dir = x > hero.transform().position().x ? 1.f : -1.f;
        for (int i = 0; i < static_cast<int>(seconds * 64); ++i) {
            if ((hero.transform().position().x - x) * dir > 0) {
                hero.inputvalue = 0;
                return true;
            }
            hero.inputvalue = dir;
            rt->Frame(test::kFrame);
        }
        return false;
    }
};

TEST_F(ShopAreaScenario, FromQuest9TheSmithsAreaOffersTheShop) {
    for (int quest : {8, 9}) {
        SCOPED_TRACE(quest);
        TearDown();
        SetUp();
        PlayerData d;
        d.activeQuestIndex = quest;
        d.tutorialIndex = 8;
        StartWithRecord(d);
        rt->LoadScene(2);
        Seconds(2);
        ASSERT_EQ(rt->activeScene().name, "Throne_Room");
        auto* area = FindObject("Shop_Trigger")->GetComponent<triggerable_object>();
        auto* hero = FindObject("Player")->GetComponent<playerController>();
        auto* gui = FindObject("Canvas")->GetComponent<GUIcontroller>();
        ASSERT_TRUE(area && hero && gui);
        ASSERT_TRUE(hero->isloaded);
        GUIMover* shop = gui->ShopButton->GetComponent<GUIMover>();
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(shop->hiding);

        ASSERT_TRUE(WalkTo(*hero, -2.6f));
        Seconds(0.2f);
        EXPECT_EQ(area->isTriggered, quest >= 9);
        EXPECT_EQ(shop->hiding, quest >= 9) << "the shop button slides in";
        EXPECT_EQ(hero->Triggerable_Object.get(), area) << "he stands in it either way";

        ASSERT_TRUE(WalkTo(*hero, -5.5f));
        Seconds(0.2f);
        EXPECT_FALSE(area->isTriggered);
        EXPECT_FALSE(shop->hiding);
        EXPECT_EQ(rt->contentErrors(), 0);
    }
}

}  // namespace
