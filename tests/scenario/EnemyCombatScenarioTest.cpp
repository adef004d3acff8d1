// The cave's goblins in a fight, as a player meets them: once in their slots they swing at the hero from
// their countdowns; three blows from the front kill the nearest, which drops the first gift drink (the
// record holds no potions), leaves the registries, hands its slot to the next goblin and dissolves away.
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/enemies/Enemy_Position.h"
#include "Scripts/enemies/Player_Enemy_Positions.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/items/Item.h"
#include "Scripts/world/Level_Generator.h"
#include "StoredRecordScenario.h"
#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/ui/UICanvas.h"

using namespace engine;

namespace {

class EnemyCombatScenario : public StoredRecordScenario {
};

TEST_F(EnemyCombatScenario, TheNearestGoblinSwingsDiesDropsTheFirstGiftAndDissolves) {
    PlayerData d;
    d.activeQuestIndex = 3;
    d.tutorialIndex = 8;
    d.playerHP = 80;
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartWithRecord(d));
    rt->LoadScene(3);
    rt->Frame(test::kFrame);
    ASSERT_EQ(rt->activeScene().name, "Goblins_Cave");
    enemyController* near = FindObject("Goblin_Club_1")->GetComponent<enemyController>();
    enemyController* far = FindObject("Goblin_Club_2")->GetComponent<enemyController>();
    auto* slots = FindObject("Player_Enemy_Positions")->GetComponent<Player_Enemy_Positions>();
    Seconds(8);
    ASSERT_EQ(slots->EnemyPositionsFront[0]->enemy.get(), near);

    // In reach, it swings from its countdown: the blow costs it stamina.
    bool swung = false;
    for (int f = 0; f < 64 * 6 && !swung; ++f) {
        rt->Frame(test::kFrame);
        swung = near->goblinStamina < near->MaximumStamina - 1;
    }
    EXPECT_TRUE(swung);
    EXPECT_TRUE(near->Bars->enabled()) << "the spent stamina shows the bars";

    // Three blows of 10 from the front on its 30.
    near->playerFront = true;
    near->defending = false;
    near->Damage(10);
    near->defending = false;
    near->playerFront = true;
    near->Damage(10);
    near->defending = false;
    near->playerFront = true;
    near->Damage(10);
    ASSERT_TRUE(near->isDead);
    EXPECT_EQ(log.count("Gift Drink count  : 1  "), 1u);
    EXPECT_EQ(PreferenceStore::GetInt("GiftDrink"), 1);
    ASSERT_FALSE(near->LootItems.empty());
    EXPECT_EQ(near->LootItems[0]->ID, 5) << "a stamina potion first";
    EXPECT_NE(FindObject(near->LootItems[0]->sceneObject().name() + "(Clone)"), nullptr) << "thrown into the cave";
    EXPECT_FALSE(near->goblinAnim->enabled()) << "a ragdoll";
    Ref<SceneObject> body = &near->sceneObject();
    Seconds(1);
    for (const auto& e : Level_Generator::CloseCombatEnemies) EXPECT_NE(e.get(), body.get());
    EXPECT_EQ(slots->EnemyPositionsFront[0]->enemy.get(), far) << "the next goblin takes its slot";
    Seconds(5);
    EXPECT_TRUE(body) << "still dissolving";
    Seconds(1.5f);
    EXPECT_FALSE(body) << "gone at about 6.7 s";
    EXPECT_EQ(log.count("has no receiver"), 0u);
    EXPECT_EQ(log.count("does not exist on the animator"), 0u);
}

}  // namespace
