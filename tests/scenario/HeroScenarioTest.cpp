// The hero from a player's start: the app comes up through the logo with a stored record, reaches the main
// menu, the stand-in Goblins Cave loads, he stands up from his record, walks from the gravel onto the
// wood with footsteps to match, and the quit writes what his level start did to the record.
#include <algorithm>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/player/playerAudio.h"
#include "Scripts/player/playerController.h"
#include "MemoryDataFolder.h"
#include "TestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/World.h"
#include "engine/sdk/ServicesModule.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 32.f;

class HeroScenario : public testing::Test {
protected:
    void TearDown() override {
        rt.reset();
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        double until = rt->clocks().realTime + seconds;
        while (rt->clocks().realTime < until && !done()) rt->Frame(kDt);
        return done();
    }
    test::MemoryDataFolder fs;  // ends after TearDown, once the runtime is gone
    std::unique_ptr<Runtime> rt;
};
}  // namespace

TEST_F(HeroScenario, FromTheLogoIntoTheCaveAndBackToTheRecord) {
    PlayerData d;
    d.activeQuestIndex = 3;
    d.tutorialIndex = 8;
    d.playerHP = 10;
    d.playerGold = 321;
    d.LastModifiedTicks = 638000000000000000;
    ASSERT_TRUE(fs->WriteAllText(GameProgressHandler::MainFileName, RecordToJson(d, true)));
    LogCapture log;
    rt = test::MakeRuntime(test::ShippedContent());
    rt->Boot(0);
    ASSERT_TRUE(RunUntil([&] { return rt->activeScene().name == "Main_Menu"; }, 40)) << rt->activeScene().name;
    // The menu's own hero sets up first: 25 HP for the level, the record keeping the 10 he came with.
    ASSERT_TRUE(RunUntil([&] { return GameProgressHandler::playerData()->playerHP == 25; }, 2));
    EXPECT_FLOAT_EQ(GameProgressHandler::playerData()->levelstartHP, 10);

    rt->LoadScene(3);  // as the map would
    ASSERT_TRUE(RunUntil([&] { return rt->activeScene().name == "Goblins_Cave"; }, 2));
    // The cave's goblins and archer would stop his walk, and its portal would take him to the Spiders Nest;
    // the enemies' and the portals' own scenarios meet them.
    for (const char* name : {"Enemies", "Teleport_SpidersNest"})
        if (SceneObject* o = FindObject(name)) {
            o->SetActive(false);
            Destroy(o);
        }
    SceneObject* player = FindObject("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 9);
    Ref<playerController> hero = player->GetComponent<playerController>();
    ASSERT_TRUE(RunUntil([&] { return hero->isloaded; }, 2));
    EXPECT_FLOAT_EQ(GameProgressHandler::playerData()->playerHP, 25);
    EXPECT_FLOAT_EQ(GameProgressHandler::playerData()->levelstartHP, 25) << "he came from the menu with 25";
    EXPECT_FALSE(log.contains("nincs meg a fegyver"));
    EXPECT_EQ(hero->_playerAudio->_footstepSoundType, FootstepSoundType::Gravel);

    // To the right, off the gravel (x up to 10) onto the wood.
    Audio::ClearPlays();
    float staminaBefore = GameProgressHandler::playerData()->playerStamina;
    float walkStart = Time::time();
    ASSERT_TRUE(RunUntil(
        [&] {
            hero->inputvalue = 1;
            return hero->transform().position().x > 13;
        },
        8));
    EXPECT_TRUE(hero->facingRight);
    RunUntil([] { return false; }, 1.5);  // a few steps on the wood
    EXPECT_EQ(hero->_playerAudio->_footstepSoundType, FootstepSoundType::Wood);
    EXPECT_GT(Audio::CountPlays("footsteps_gravel"), 0u);
    EXPECT_GT(Audio::CountPlays("footsteps_wood"), 0u);
    EXPECT_EQ(Audio::LastPlay("footsteps_wood")->source, "Footstep_Effect(Clone)");
    EXPECT_NEAR(hero->transform().position().z, 0, 1e-5f);
    // Standing, the regeneration alone (7.5 a second) would have given more back.
    float rested = std::min(hero->playerStaminaMaximum, staminaBefore + 7.5f * (Time::time() - walkStart));
    EXPECT_LT(GameProgressHandler::playerData()->playerStamina, rested - 1) << "walking spends stamina";

    rt->Quit();
    std::string text;
    ASSERT_TRUE(fs->ReadAllText(GameProgressHandler::MainFileName, text));
    PlayerData saved;
    RecordFromJson(text, saved);
    EXPECT_FLOAT_EQ(saved.playerHP, 25);
    EXPECT_FLOAT_EQ(saved.levelstartHP, 25);
    EXPECT_EQ(saved.activeQuestIndex, 4) << "his walk passed quest 3's place";
    EXPECT_EQ(saved.playerGold, 321);
    EXPECT_EQ(rt->contentErrors(), 0);
    // The offline device's failed sign-in is the only error of the run.
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Error && l.text.find("Social authenticate error") == std::string::npos) ADD_FAILURE() << l.text;
}
