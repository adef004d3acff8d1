#pragma once
// A scenario on the shipped content as a player starts it: a record stored on a memory file system, the
// start-up's login loading it, then the scene of the test's choice. Services and preferences start clean
// and are put back after.
#include <memory>

#include <gtest/gtest.h>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "TestSupport.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"
#include "engine/sdk/ServicesModule.h"

class StoredRecordScenario : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetServicesForTests();
        fs = std::make_unique<engine::MemoryFileSystem>();
        previous = engine::SetFiles(fs.get());
        engine::PreferenceStore::ResetForTests();
    }
    void TearDown() override {
        login.reset();
        rt.reset();
        engine::ResetServicesForTests();
        engine::PreferenceStore::ResetForTests();
        engine::SetFiles(previous);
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

    std::unique_ptr<engine::MemoryFileSystem> fs;
    engine::IFileSystem* previous = nullptr;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::Task<void>> login;
};
