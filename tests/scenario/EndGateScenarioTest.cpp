// The end gate of a built Spiders Nest, as a player meets it: the gate opened, the hero walks in, the level
// counts, the record is saved while the level still runs, and the next Spiders Nest loads after the fade.
#include "Scripts/enemies/enemyController.h"
#include "Scripts/player/playerController.h"
#include "Scripts/world/Level_End.h"
#include "Scripts/world/Level_Generator.h"
#include "StoredRecordScenario.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class EndGateScenario : public StoredRecordScenario {
protected:
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64) && !done(); ++i) rt->Frame(test::kFrame);
        return done();
    }
    bool Stored(PlayerData& out) {
        std::string text;
        if (!fs->ReadAllText(GameProgressHandler::MainFileName, text)) return false;
        RecordFromJson(text, out);
        return true;
    }
};

TEST_F(EndGateScenario, TheHeroWalksThroughTheOpenedGateOfTheNestIntoTheNextNest) {
    PlayerData d;
    d.activeQuestIndex = 3;
    d.tutorialIndex = 8;
    d.spiderLevel = 2;
    StartWithRecord(d);
    LogCapture log;
    rt->LoadScene(6);
    ASSERT_TRUE(RunUntil([&] {
        auto* g = FindFirstOfType<Level_Generator>();
        return rt->activeScene().buildIndex == 6 && g && g->built();
    }, 5));
    Seconds(6);  // past the save throttle of the scene change
    // The floor's spiders would stop his walk; the enemies' own scenarios meet them.
    for (enemyController* e : FindAllOfType<enemyController>()) Destroy(&e->sceneObject());
    Level_End* gate = FindFirstOfType<Level_End>();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->playerController);
    EXPECT_EQ(gate->LevelSceneIndex, 5);
    Ref<playerController> hero = gate->playerController.get();
    const float wall = gate->transform().position().x + 6;
    hero->transform().setPosition({wall - 3, gate->transform().position().y + 0.1f, 0});
    gate->OpenTheGate();

    bool savedBeforeTheLoad = false;
    ASSERT_TRUE(RunUntil([&] {
        if (hero) hero->inputvalue = 1;
        if (!log.contains("Level End")) return false;
        PlayerData stored;
        savedBeforeTheLoad = rt->activeScene().buildIndex == 6 && Stored(stored) && stored.spiderLevel == 3;
        return true;
    }, 4)) << "x " << (hero ? hero->transform().position().x : 0) << " wall " << wall;
    EXPECT_TRUE(savedBeforeTheLoad);
    EXPECT_EQ(GameProgressHandler::playerData()->spiderLevel, 3);
    ASSERT_TRUE(RunUntil([&] { return log.contains("Active scene changed 6 -> 6"); }, 3.2f));
    EXPECT_EQ(log.count("Level End"), 1u);
    EXPECT_EQ(rt->contentErrors(), 0);
}

}  // namespace
