// The enemies of the stand-in Goblins Cave, as a player meets them: the record loads, the cave opens, the
// two club goblins drop to the floor behind the hero's line of sight, hear him, turn and walk into the
// two nearest slots on his -x side by distance; the archer drops in on his +x side and walks in until it
// stands five units off. Nothing their clips or code call is missing.
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/enemies/Enemy_Position.h"
#include "Scripts/enemies/Player_Enemy_Positions.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Level_Generator.h"
#include "StoredRecordScenario.h"
#include "TestSupport.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"
#include "engine/sdk/ServicesModule.h"

using namespace engine;

namespace {

class EnemyScenario : public StoredRecordScenario {
protected:
    enemyController* Enemy(const std::string& name) {
        SceneObject* o = FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<enemyController>() : nullptr;
    }
};

TEST_F(EnemyScenario, TheCaveGoblinsTakeTheirSlotsAndTheArcherWalksIn) {
    PlayerData d;
    d.activeQuestIndex = 3;
    d.tutorialIndex = 8;
    d.playerHP = 80;
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartWithRecord(d));
    rt->LoadScene(3);
    rt->Frame(test::kFrame);
    ASSERT_EQ(rt->activeScene().name, "Goblins_Cave");

    enemyController* near = Enemy("Goblin_Club_1");
    enemyController* far = Enemy("Goblin_Club_2");
    enemyController* archer = Enemy("Goblin_Archer");
    ASSERT_TRUE(near && far && archer);
    SceneObject* hero = FindObject("Player");
    auto* slots = FindObject("Player_Enemy_Positions")->GetComponent<Player_Enemy_Positions>();
    EXPECT_EQ(near->sceneObject().tag(), "Enemy");
    Seconds(0.1f);
    EXPECT_EQ(near->sceneObject().layer(), enemyController::kSpawnedLayer);
    EXPECT_FALSE(hero->GetComponent<playerController>()->facingRight) << "he faces -x at set-up";

    // They land on the floor and hear him behind them.
    Seconds(1.5f);
    for (enemyController* e : {near, far, archer}) {
        SCOPED_TRACE(e->sceneObject().name());
        EXPECT_TRUE(e->isgrounded);
        EXPECT_EQ(e->sceneObject().layer(), enemyController::kLandedLayer);
        EXPECT_TRUE(e->onplayer);
    }
    EXPECT_TRUE(near->facingRight) << "turned toward him";
    EXPECT_TRUE(far->facingRight);
    EXPECT_FALSE(archer->facingRight) << "it faced him from the start";

    // The two club goblins share the -x slots by distance; the archer keeps out of close combat.
    Seconds(4);
    EXPECT_EQ(slots->EnemyPositionsFront[0]->enemy.get(), near);
    EXPECT_EQ(slots->EnemyPositionsFront[1]->enemy.get(), far);
    EXPECT_EQ(slots->EnemyPositionsFront[2]->enemy.get(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slots->EnemyPositionsBack[static_cast<size_t>(i)]->enemy.get(), nullptr);
    EXPECT_EQ(Level_Generator::CloseCombatEnemies.size(), 2u);
    EXPECT_EQ(Level_Generator::OnScreenEnemies.size(), 3u);
    EXPECT_NEAR(near->transform().position().x, slots->EnemyPositionsFront[0]->transform().position().x, 0.05f);
    EXPECT_NEAR(far->transform().position().x, slots->EnemyPositionsFront[1]->transform().position().x, 0.05f);
    EXPECT_EQ(near->hitableObject.get(), hero) << "in reach of its club";
    // His ray in front meets the goblin's hit box on the enemy layer: it holds him.
    auto* pc = hero->GetComponent<playerController>();
    ASSERT_TRUE(pc->isloaded);
    ASSERT_NE(pc->attackRangeObject.get(), nullptr);
    EXPECT_EQ(pc->attackRangeObject.get(), near->transform().Find("Hitbox") ? &near->transform().Find("Hitbox")->sceneObject() : nullptr);
    EXPECT_EQ(pc->attackRangeObject->layer(), 10);
    EXPECT_TRUE(pc->unMoveable);
    EXPECT_EQ(archer->TargetPosition.get(), nullptr);
    float ax = archer->transform().position().x;
    EXPECT_LT(ax, 9 - 2) << "it walked in";
    EXPECT_GT(ax - hero->transform().position().x, 5) << "and stopped five units off";
    EXPECT_EQ(archer->hitableObject.get(), hero) << "within its sight: in reach of its bow";

    EXPECT_EQ(rt->contentErrors(), 0);
    EXPECT_FALSE(log.contains("has no receiver"));
    EXPECT_FALSE(log.contains("does not exist on the animator"));
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Error && l.text.find("Social authenticate error") == std::string::npos) ADD_FAILURE() << l.text;
}

}  // namespace
