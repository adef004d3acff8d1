#pragma once
// The hero in the shipped stand-in level (scene 3), started from a stored record the way a level is entered
// after the start-up: the record loaded (offline, from the data folder), then the scene.
#include <functional>
#include <memory>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/player/playerController.h"
#include "MemoryDataFolder.h"
#include "TestSupport.h"
#include "engine/content/JsonRecord.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"

namespace test {

constexpr int kGoblinsCave = 3;
constexpr int kFramesPerSecond = 64;  // frames of kFrame

class HeroTest : public testing::Test {
protected:
    void TearDown() override {
        Leave();
    }

    // A record past the tutorial at quest 3 (the caller changes what it needs).
    static PlayerData Record() {
        PlayerData d;
        d.activeQuestIndex = 3;
        d.tutorialIndex = 8;
        d.playerHP = 80;
        d.playerStamina = 100;
        return d;
    }
    void Store(const PlayerData& d) { ASSERT_TRUE(fs->WriteAllText(GameProgressHandler::MainFileName, engine::RecordToJson(d, true))); }

    // A runtime with the record loaded (unless told not to) and the level in place, one frame in.
    void Enter(bool loadRecord = true, std::function<void(engine::Runtime&)> extra = {}) {
        Leave();
        rt = MakeRuntime(ShippedContent(), std::move(extra));
        if (loadRecord) Login();
        rt->LoadScene(kGoblinsCave);
        rt->Frame(kFrame);  // the load is applied at the end of the frame
        ASSERT_EQ(rt->activeScene().name, "Goblins_Cave");
        // The cave's enemies would walk up to him and hold him, and its portal would take him to the Spiders
        // Nest: these tests look at him alone.
        for (const char* name : {"Enemies", "Teleport_SpidersNest"})
            if (engine::SceneObject* o = engine::FindObject(name)) {
                o->SetActive(false);
                engine::Destroy(o);
            }
        engine::SceneObject* player = engine::FindObject("Player");
        ASSERT_NE(player, nullptr);
        hero = player->GetComponent<playerController>();
        ASSERT_NE(hero.get(), nullptr);
    }
    // The record from the data folder, as the start-up loads it on an offline device.
    void Login() {
        login = std::make_unique<engine::Task<void>>(GameProgressHandler::Login());
        for (int i = 0; i < kFramesPerSecond * 20 && !GameProgressHandler::IsLoaded(); ++i) rt->Frame(kFrame);
        ASSERT_TRUE(GameProgressHandler::IsLoaded());
    }
    void Leave() {
        login.reset();
        hero = nullptr;
        rt.reset();
    }
    // The first-frame set-up and the delayed one behind him.
    void Settle() { Frames(kFramesPerSecond); }
    void Frames(int n) { rt->RunFrames(n, kFrame); }
    PlayerData& Data() { return *GameProgressHandler::playerData(); }

    test::MemoryDataFolder fs;  // ends after TearDown, once the runtime is gone
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::Task<void>> login;
    engine::Ref<playerController> hero;
};

}  // namespace test
