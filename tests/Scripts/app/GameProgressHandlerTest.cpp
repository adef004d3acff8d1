// The progress keeper: the temp/backup write scheme under interruption, load fallbacks, the throttle.
#include <gtest/gtest.h>

#include "Scripts/app/GameProgressHandler.h"
#include "TestSupport.h"
#include "engine/content/FileSystem.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
const char* kMain = "playerdata.json";
const char* kTmp = "playerdata.json.tmp";
const char* kBak = "playerdata.json.bak";

std::string RecordText(int gold, int quest = 3) {
    PlayerData d;
    d.playerGold = gold;
    d.activeQuestIndex = quest;
    d.LastModifiedTicks = 638000000000000000 + gold;  // fixed, so equal records have equal text
    return RecordToJson(d, true);
}

struct Keeper : testing::Test {
    void SetUp() override {
        GameProgressHandler::ResetStatics();
        fs = std::make_unique<MemoryFileSystem>();
        SetFiles(fs.get());
        rt = test::MakeRuntime();
    }
    void TearDown() override {
        rt.reset();
        GameProgressHandler::ResetStatics();
        SetFiles(nullptr);
    }
    // Loads with a fresh file system holding exactly what the device held.
    std::unique_ptr<PlayerData> LoadFrom(const std::map<std::string, std::string>& disk) {
        MemoryFileSystem after;
        for (auto& [name, text] : disk) after.Put(name, text);
        SetFiles(&after);
        auto d = GameProgressHandler::LoadLocal();
        SetFiles(fs.get());
        return d;
    }
    std::unique_ptr<MemoryFileSystem> fs;
    std::unique_ptr<Runtime> rt;
};
}  // namespace

TEST_F(Keeper, NormalWriteRotatesMainIntoBackup) {
    fs->Put(kMain, RecordText(100));
    auto d = std::make_unique<PlayerData>();
    d->playerGold = 200;
    d->activeQuestIndex = 3;
    LogCapture log;
    GameProgressHandler::SaveLocal(*d);
    EXPECT_TRUE(log.contains("Player data saved safely!  tutorialindex : 0"));
    EXPECT_EQ(fs->Get(kBak), RecordText(100));
    EXPECT_FALSE(fs->Has(kTmp));
    PlayerData back;
    RecordFromJson(fs->Get(kMain), back);
    EXPECT_EQ(back.playerGold, 200);
}

TEST_F(Keeper, InterruptedWriteNeverLosesTheNewestCompleteRecord) {
    // Count the steps of one whole write first.
    {
        MemoryFileSystem probe;
        probe.Put(kMain, RecordText(100));
        SetFiles(&probe);
        PlayerData b;
        b.playerGold = 200;
        b.activeQuestIndex = 3;
        GameProgressHandler::SaveLocal(b);
        SetFiles(fs.get());
        ASSERT_EQ(probe.stepsTaken(), 8) << "create, write, flush, sync, close, copy, delete, move";
    }
    for (bool torn : {false, true}) {
        for (int crashAfter = 1; crashAfter <= 8; ++crashAfter) {
            SCOPED_TRACE(std::string(torn ? "torn write, " : "") + "stopped after step " + std::to_string(crashAfter));
            MemoryFileSystem disk;
            disk.Put(kMain, RecordText(100));
            disk.Put(kBak, RecordText(50));
            disk.CrashAfterStep(crashAfter);
            if (torn) disk.TearWrites(40);
            SetFiles(&disk);
            PlayerData b;
            b.playerGold = 200;
            b.activeQuestIndex = 3;
            GameProgressHandler::SaveLocal(b);
            SetFiles(fs.get());
            LogCapture log;
            auto loaded = LoadFrom(disk.Snapshot());
            ASSERT_TRUE(loaded);
            int expect = (!torn && crashAfter >= 2) ? 200 : 100;
            EXPECT_EQ(loaded->playerGold, expect);
            EXPECT_FALSE(log.contains("returning new PlayerData")) << "never a new game beside a complete record";
        }
    }
}

TEST_F(Keeper, FailedStepIsLoggedAndTheNextLoadStillFindsARecord) {
    for (int failing = 1; failing <= 8; ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing));
        MemoryFileSystem disk;
        disk.Put(kMain, RecordText(100));
        disk.FailStep(failing);
        SetFiles(&disk);
        LogCapture log;
        PlayerData b;
        b.playerGold = 200;
        b.activeQuestIndex = 3;
        GameProgressHandler::SaveLocal(b);
        SetFiles(fs.get());
        EXPECT_TRUE(log.contains("Save failed: "));
        auto loaded = LoadFrom(disk.Snapshot());
        EXPECT_TRUE(loaded->playerGold == 100 || loaded->playerGold == 200);
    }
}

TEST_F(Keeper, LoadFallbacksWithTheirLogLines) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> disk;
        int expectGold;
        std::vector<std::string> expectLines;
    };
    const std::string a = RecordText(100), b = RecordText(200);
    const Case cases[] = {
        {"nothing on disk", {}, 20, {"Loading local save: <memory>/playerdata.json", "No save file, returning new PlayerData."}},
        {"garbage main, good backup", {{kMain, "{garbage"}, {kBak, a}}, 100, {"Main save corrupted: ", "Trying backup file..."}},
        {"empty main, good backup", {{kMain, ""}, {kBak, a}}, 100, {"Main save corrupted: "}},
        {"both broken", {{kMain, "{"}, {kBak, "[]"}}, 20, {"Backup also corrupted, resetting progress!"}},
        {"tmp only (stopped after delete)", {{kTmp, b}, {kBak, a}}, 200, {"Found leftover tmp file, recovering..."}},
        {"whole tmp beside main", {{kTmp, b}, {kMain, a}}, 200, {"Found leftover tmp file, recovering..."}},
        {"torn tmp beside main", {{kTmp, b.substr(0, 30)}, {kMain, a}, {kBak, RecordText(50)}}, 100, {}},
        {"whole tmp beside broken main", {{kTmp, b}, {kMain, "{x"}, {kBak, a}}, 200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto d = LoadFrom(c.disk);
        EXPECT_EQ(d->playerGold, c.expectGold);
        for (auto& line : c.expectLines) EXPECT_TRUE(log.contains(line)) << line;
    }
    // A finished rotation keeps the older record as the backup.
    MemoryFileSystem disk;
    disk.Put(kTmp, b);
    disk.Put(kMain, a);
    SetFiles(&disk);
    GameProgressHandler::LoadLocal();
    EXPECT_EQ(disk.Get(kBak), a);
    EXPECT_EQ(disk.Get(kMain), b);
    EXPECT_FALSE(disk.Has(kTmp));
    SetFiles(fs.get());
}

TEST_F(Keeper, CloudOrLocalChoice) {
    struct Case {
        const char* name;
        int cq, cxp, lq, lxp, ltut;
        int64_t cticks, lticks;
        bool cloud;
    };
    const Case cases[] = {
        {"fresh local yields even to an older cloud", 1, 0, 0, 0, 0, 100, 200, true},
        {"higher quest wins", 5, 0, 4, 900, 1, 1, 2, true},
        {"lower quest loses", 3, 900, 4, 0, 1, 2, 1, false},
        {"same quest, higher xp wins", 4, 50, 4, 40, 1, 1, 2, true},
        {"all equal, later cloud wins", 4, 40, 4, 40, 1, 3, 2, true},
        {"all equal, equal times keep local", 4, 40, 4, 40, 1, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData cloud, local;
        cloud.activeQuestIndex = c.cq;
        cloud.playerXP = c.cxp;
        cloud.LastModifiedTicks = c.cticks;
        local.activeQuestIndex = c.lq;
        local.playerXP = c.lxp;
        local.tutorialIndex = c.ltut;
        local.LastModifiedTicks = c.lticks;
        EXPECT_EQ(GameProgressHandler::IsCloudPreferred(cloud, local), c.cloud);
    }
}

namespace {
int Writes(const LogCapture& log) { return static_cast<int>(log.count("Player data saved safely!")); }
std::unique_ptr<PlayerData> Quest(int q) {
    auto d = std::make_unique<PlayerData>();
    d->activeQuestIndex = q;
    return d;
}
}  // namespace

TEST_F(Keeper, RequestsInsideTheWindowScheduleOneLaterWrite) {
    GameProgressHandler::SetPlayerDataForTests(Quest(3));
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    EXPECT_EQ(Writes(log), 1) << "the first write is never throttled";
    rt->RunFrames(8, 0.25f);  // 2 s
    GameProgressHandler::SaveGameProgress();
    EXPECT_TRUE(GameProgressHandler::savePending());
    GameProgressHandler::playerData()->playerGold = 77;
    rt->RunFrames(4, 0.25f);
    GameProgressHandler::SaveGameProgress();
    GameProgressHandler::SaveGameProgress();
    EXPECT_EQ(Writes(log), 1);
    rt->RunFrames(8, 0.25f);  // past 5 s since the first write
    EXPECT_EQ(Writes(log), 2);
    EXPECT_FALSE(GameProgressHandler::savePending());
    PlayerData back;
    RecordFromJson(fs->Get(kMain), back);
    EXPECT_EQ(back.playerGold, 77) << "the later write carries every change";
    rt->RunFrames(40, 0.25f);
    EXPECT_EQ(Writes(log), 2) << "never more than one flush";
}

TEST_F(Keeper, PausedGameStillFlushesOnRealTime) {
    GameProgressHandler::SetPlayerDataForTests(Quest(3));
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    GameProgressHandler::SaveGameProgress();
    Time::setTimeScale(0);
    rt->RunFrames(24, 0.25f);
    EXPECT_EQ(Writes(log), 2);
}

TEST_F(Keeper, FocusLossWritesAtOnceAndTheScheduledFlushThenDoesNothing) {
    GameProgressHandler::SetPlayerDataForTests(Quest(3));
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    rt->RunFrames(4, 0.25f);
    GameProgressHandler::SaveGameProgress();  // pending
    rt->SetFocus(false);
    EXPECT_EQ(Writes(log), 2);
    rt->RunFrames(40, 0.25f);
    EXPECT_EQ(Writes(log), 2);
}

TEST_F(Keeper, FirstQuestNeverWrites) {
    GameProgressHandler::SetPlayerDataForTests(Quest(0));
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    EXPECT_TRUE(log.contains("[SAVE] - Cannot save during first quest."));
    rt->SetFocus(false);
    rt->Quit();
    EXPECT_EQ(Writes(log), 0);
    EXPECT_FALSE(fs->Has(kMain));
}

TEST_F(Keeper, QuitForcesAWriteAndSceneChangesRequestOne) {
    GameProgressHandler::SetPlayerDataForTests(Quest(2));
    LogCapture log;
    rt->Boot(0);
    EXPECT_TRUE(log.contains("Active scene changed -1 -> 0"));
    EXPECT_EQ(Writes(log), 1);
    rt->Quit();
    EXPECT_EQ(Writes(log), 2);
}

TEST_F(Keeper, NoRecordIsRefusedWithItsLine) {
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    EXPECT_TRUE(log.containsExact(LogLevel::Error, "[SAVE] - PlayerData is null!"));
}

TEST_F(Keeper, ResetDuringTheFirstQuestKeepsTheStoredRecordButClearsPreferences) {
    fs->Put(kMain, RecordText(100, 1));
    PreferenceStore::SetInt("graphics_level", 2);
    GameProgressHandler::SetPlayerDataForTests(Quest(1));
    GameProgressHandler::ResetGameProgress();
    EXPECT_EQ(GameProgressHandler::playerData()->activeQuestIndex, 0);
    EXPECT_FALSE(PreferenceStore::HasKey("graphics_level"));
    EXPECT_EQ(fs->Get(kMain), RecordText(100, 1));
    EXPECT_EQ(GameProgressHandler::LoadLocal()->playerGold, 100);
}
