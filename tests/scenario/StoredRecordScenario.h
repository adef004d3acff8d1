#pragma once
// A scenario on the shipped content as a player starts it: a record stored on a memory file system, the
// start-up's login loading it, then the scene of the test's choice. Services and preferences start clean
// and are put back after.
#include <memory>

#include <gtest/gtest.h>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "MemoryDataFolder.h"
#include "TestSupport.h"
#include "engine/content/JsonRecord.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"

class StoredRecordScenario : public testing::Test {
protected:
    void SetUp() override { fs.Renew(); }  // cases that start over call TearDown and SetUp
    void TearDown() override {
        login.reset();
        rt.reset();
    }
    // Stores the record, starts the shipped game and runs the login until the record is loaded.
    void StartWithRecord(const PlayerData& d) {
        ASSERT_TRUE(fs->WriteAllText(GameProgressHandler::MainFileName, engine::RecordToJson(d, true)));
        rt = test::MakeRuntime(test::ShippedContent());
        login = std::make_unique<engine::Task<void>>(GameProgressHandler::Login());
        for (int i = 0; i < 64 * 20 && !GameProgressHandler::IsLoaded(); ++i) rt->Frame(test::kFrame);
        ASSERT_TRUE(GameProgressHandler::IsLoaded());
    }
    void Seconds(float s) { rt->RunFrames(static_cast<int>(s * 64), test::kFrame); }

    test::MemoryDataFolder fs;  // ends after TearDown, once the runtime is gone
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::Task<void>> login;
};
