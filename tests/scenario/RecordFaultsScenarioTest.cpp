// The progress record over two app starts on a faulty data folder: leftovers that cannot be cleaned up, a
// full disk, a folder where the backup goes. Each start comes up through the shipped logo scene, plays to
// the main menu, earns gold and quits; the next start must find the newest record that was written whole.
#include <functional>

#include "Scripts/app/GameProgressHandler.h"
#include "TestSupport.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/sdk/ServicesModule.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 32.f;
const char* kMain = "playerdata.json";
const char* kTmp = "playerdata.json.tmp";
const char* kBak = "playerdata.json.bak";

std::string Record(int gold) {
    PlayerData d;
    d.activeQuestIndex = 3;
    d.tutorialIndex = 8;
    d.playerGold = gold;
    d.LastModifiedTicks = 638000000000000000 + gold;
    return RecordToJson(d, true);
}

class RecordFaults : public testing::Test {
protected:
    void SetUp() override {
        ResetServicesForTests();
        PreferenceStore::ResetForTests();
        previous = SetFiles(&disk);
    }
    void TearDown() override {
        rt.reset();
        ResetServicesForTests();
        PreferenceStore::ResetForTests();
        SetFiles(previous);  // the suite's in-memory folder, never the default one on disk
    }
    // One app start: up to the main menu, then the gold the player holds at quit. The gold loaded is returned.
    int Run(int goldAtQuit) {
        rt.reset();
        PreferenceStore::ResetForTests();
        rt = test::MakeRuntime(test::ShippedContent());
        rt->Boot(0);
        while (rt->activeScene().name != "Main_Menu" && rt->clocks().realTime < 30) rt->Frame(kDt);
        EXPECT_EQ(rt->activeScene().name, "Main_Menu");
        PlayerData* data = GameProgressHandler::playerData();
        if (!data) {
            ADD_FAILURE() << "no record";
            return -1;
        }
        int loaded = data->playerGold;
        rt->RunFrames(32, kDt);
        data->playerGold = goldAtQuit;
        rt->Quit();
        return loaded;
    }
    MemoryFileSystem disk;
    IFileSystem* previous = nullptr;
    std::unique_ptr<Runtime> rt;
};
}  // namespace

TEST_F(RecordFaults, EveryFaultKeepsTheNewestWholeRecordOverTwoStarts) {
    struct Case {
        const char* name;
        std::function<void(MemoryFileSystem&)> prepare;  // the folder before the first start
        int firstLoads;   // gold loaded by the first start
        int secondLoads;  // gold loaded by the second: the first start's quit when that write came out whole
        const char* expectLine;
    };
    const std::string torn = Record(200).substr(0, 60);
    const Case cases[] = {
        {"read-only folder, torn leftover",
         [&](MemoryFileSystem& d) {
             d.Put(kMain, Record(100));
             d.Put(kTmp, torn);
             d.MakeReadOnly();
         },
         100, 100, "Could not remove the unfinished playerdata.json.tmp"},
        {"read-only folder, whole leftover",
         [&](MemoryFileSystem& d) {
             d.Put(kMain, Record(100));
             d.Put(kTmp, Record(200));
             d.MakeReadOnly();
         },
         200, 200, "Could not finish the interrupted save"},
        {"folder in place of the leftover",
         [&](MemoryFileSystem& d) {
             d.Put(kMain, Record(100));
             d.PutFolder(kTmp);
         },
         100, 100, "Save failed: cannot create 'playerdata.json.tmp': it is a folder"},
        {"full disk, leftover of a save stopped at the backup copy",
         [&](MemoryFileSystem& d) {
             d.Put(kMain, Record(100));
             d.Put(kBak, R"({"playerGold": 50})");  // small: putting the leftover in place frees next to nothing
             d.Put(kTmp, Record(200));
             d.SetCapacity(d.bytesUsed());
         },
         200, 200, "Save failed: cannot write 'playerdata.json.tmp': no space left on device"},
        {"disk fills at the backup copy",
         [&](MemoryFileSystem& d) {
             d.Put(kMain, Record(100));
             d.Put(kBak, Record(50));
             // Room for the new record and the small preference file, not for the backup copy as well.
             ASSERT_GT(Record(100).size(), 1000u);
             d.SetCapacity(d.bytesUsed() + Record(777).size() + 500);
         },
         100, 777, "Save failed: cannot copy 'playerdata.json' to 'playerdata.json.bak': no space left on device"},
        {"folder where the backup goes",
         [&](MemoryFileSystem& d) {
             d.Put(kMain, Record(100));
             d.PutFolder(kBak);
         },
         100, 777, "Save failed: cannot copy 'playerdata.json' to 'playerdata.json.bak': target is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        disk = MemoryFileSystem();
        c.prepare(disk);
        std::string mainBefore = disk.Get(kMain);
        LogCapture log;
        EXPECT_EQ(Run(777), c.firstLoads);
        EXPECT_TRUE(log.contains(c.expectLine)) << c.expectLine;
        EXPECT_EQ(Run(888), c.secondLoads);
        for (const char* never : {"Main save corrupted", "Trying backup file", "returning new PlayerData"})
            EXPECT_FALSE(log.contains(never)) << never;
        if (std::string(c.name) == "folder where the backup goes") {
            EXPECT_EQ(disk.Get(kMain), mainBefore) << "every save failed before touching the main file";
        }
    }
}
