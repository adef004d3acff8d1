// The progress keeper: the temp/backup write scheme under interruption, load fallbacks, the throttle.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Scripts/app/GameProgressHandler.h"
#include "TestSupport.h"
#include "engine/content/FileSystem.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Time.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {
// Runs GameProgressHandler against in-memory file systems swapped in through SetFiles, so that
// crashes, failed steps, full disks and read-only folders can be staged at a chosen point of a
// save. The Keeper fixture installs one such file system and a runtime for a test; tests that need
// another disk build it locally, install it, and put fs back before the local one goes out of
// scope. One group of tests saves and then loads what was left on disk, checking which record
// comes back by its gold. The later ones drive SaveGameProgress by frames and count the log line
// of a finished write to check the throttle. The handler keeps its state in statics, which is why
// the fixture resets them on both sides of a test.
const char* kMain = "playerdata.json";
const char* kTmp = "playerdata.json.tmp";
const char* kBak = "playerdata.json.bak";

// Gold also shifts the timestamp, so RecordText(200) is 100 ticks later than RecordText(100) and
// the order by age matches the order by gold. Tests can therefore name the newest record by its
// gold alone.
std::string RecordText(int gold, int quest = 3) {
    PlayerData d;
    d.playerGold = gold;
    d.activeQuestIndex = quest;
    d.LastModifiedTicks = 638000000000000000 + gold;  // fixed, so equal records have equal text
    return RecordToJson(d, true);
}

// Checks the level as well as the words, which log.contains is not asked to do: the same text
// logged as an error would not count here.
bool HasWarning(const LogCapture& log, const std::string& text) {
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Warning && line.text.find(text) != std::string::npos) return true;
    return false;
}

// Nothing here reports text that fails to parse, so callers pass RecordText output and not
// hand-written JSON.
std::unique_ptr<PlayerData> PlayerDataFrom(const std::string& text) {
    auto d = std::make_unique<PlayerData>();
    RecordFromJson(text, *d);
    return d;
}

// fs is the disk that stays installed between the local ones of a test. A test that calls SetFiles
// with a local object must call SetFiles(fs.get()) before that object dies, or the handler is left
// with a dangling pointer.
struct Keeper : testing::Test {
    void SetUp() override {
        GameProgressHandler::ResetStatics();
        fs = std::make_unique<MemoryFileSystem>();
        // Installed before the runtime is made, so that whatever the runtime reads or writes while
        // starting already goes to memory.
        previous = SetFiles(fs.get());
        rt = test::MakeRuntime();
    }
    void TearDown() override {
        // The runtime goes first, while fs is still installed, so a write on its way out lands in
        // memory and not in the previous file system.
        rt.reset();
        GameProgressHandler::ResetStatics();
        SetFiles(previous);  // the suite's in-memory folder, never the default one on disk
    }
    // Loads with a fresh file system holding exactly what the device held.
    std::unique_ptr<PlayerData> LoadFrom(const std::map<std::string, std::string>& disk) {
        // Lives only for this call, so files that LoadLocal moves or removes during recovery are
        // lost to the caller. Tests that check the files after a load install their own disk
        // instead.
        MemoryFileSystem after;
        for (auto& [name, text] : disk) after.Put(name, text);
        SetFiles(&after);
        auto d = GameProgressHandler::LoadLocal();
        // Must come before the return, since after is destroyed there.
        SetFiles(fs.get());
        return d;
    }
    std::unique_ptr<MemoryFileSystem> fs;
    // The file system found at SetUp, not owned; TearDown hands it back.
    IFileSystem* previous = nullptr;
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
    // Compared as whole text: the backup must be the old main file byte for byte, not a record
    // written anew.
    EXPECT_EQ(fs->Get(kBak), RecordText(100));
    EXPECT_FALSE(fs->Has(kTmp));
    // The new main file is parsed and judged by its gold, since d was not built by RecordText and
    // has no fixed text to compare with.
    PlayerData back;
    RecordFromJson(fs->Get(kMain), back);
    EXPECT_EQ(back.playerGold, 200);
}

TEST_F(Keeper, InterruptedWriteNeverLosesTheNewestCompleteRecord) {
    // Count the steps of one whole write first.
    {
        // The probe starts with a main file because the copy step needs a source; on an empty disk
        // the count could differ from the one the runs below go through.
        MemoryFileSystem probe;
        probe.Put(kMain, RecordText(100));
        SetFiles(&probe);
        PlayerData b;
        b.playerGold = 200;
        b.activeQuestIndex = 3;
        GameProgressHandler::SaveLocal(b);
        SetFiles(fs.get());
        // An assert, since the loop bounds of 8 here and in the next test rest on this number. If
        // the write scheme gains or loses a step, change them together.
        ASSERT_EQ(probe.stepsTaken(), 8) << "create, write, flush, sync, close, copy, delete, move";
    }
    for (bool torn : {false, true}) {
        for (int crashAfter = 1; crashAfter <= 8; ++crashAfter) {
            SCOPED_TRACE(std::string(torn ? "torn write, " : "") + "stopped after step " + std::to_string(crashAfter));
            MemoryFileSystem disk;
            disk.Put(kMain, RecordText(100));
            // The stale backup has its own gold, so falling back too far shows up as 50 instead of
            // passing for the 100 record.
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
            // After step 1 the temporary file exists but is empty, so 100 must load. From step 2
            // on it holds the whole new record, so 200 must load even though main has not been
            // touched yet. In a torn run the new record is never whole, and 100 is expected
            // wherever the crash falls.
            int expect = (!torn && crashAfter >= 2) ? 200 : 100;
            EXPECT_EQ(loaded->playerGold, expect);
            EXPECT_FALSE(log.contains("returning new PlayerData")) << "never a new game beside a complete record";
        }
    }
}

// Unlike a crash, a failed step returns to SaveLocal, which goes on running and has to report it.
// Both golds are accepted because the outcome depends on the step: a failed create leaves just the
// old record, while a failed move comes after the new one is complete.
TEST_F(Keeper, FailedStepIsLoggedAndTheNextLoadStillFindsARecord) {
    for (int failing = 1; failing <= 8; ++failing) {
        SCOPED_TRACE("failing step " + std::to_string(failing));
        MemoryFileSystem disk;
        disk.Put(kMain, RecordText(100));
        disk.FailStep(failing);
        SetFiles(&disk);
        // Opened before the save and read before the load, so the failure line checked below comes
        // from SaveLocal.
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
    // Every string in expectLines must turn up somewhere in the log; their order is not checked,
    // and an empty list leaves the gold as the sole check.
    struct Case {
        const char* name;
        std::map<std::string, std::string> disk;
        int expectGold;
        std::vector<std::string> expectLines;
    };
    const std::string a = RecordText(100), b = RecordText(200);
    // A new PlayerData has 20 gold, so 20 means that no file yielded a record, while 100 and 200
    // name the file that did. The broken contents differ on purpose: cut-off JSON, an empty file,
    // and "[]", which is valid JSON but not an object. In the torn case the backup holds 50, so
    // that reading it instead of main would be noticed.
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
    // This part needs a disk of its own, because LoadFrom throws away the file system it loaded
    // from.
    disk.Put(kTmp, b);
    disk.Put(kMain, a);
    SetFiles(&disk);
    GameProgressHandler::LoadLocal();
    // The load itself finishes the interrupted save: main (100) becomes the backup and the
    // leftover (200) becomes main, which leaves no temporary file behind.
    EXPECT_EQ(disk.Get(kBak), a);
    EXPECT_EQ(disk.Get(kMain), b);
    EXPECT_FALSE(disk.Has(kTmp));
    SetFiles(fs.get());
}

// Recovery wants to tidy the folder, but a load must not depend on that. Here the tidying is made
// to fail in several ways, and the newest whole record still has to be returned, at most with a
// warning.
TEST_F(Keeper, LeftoverThatCannotBeCleanedUpStillLoadsTheNewestWholeRecord) {
    const std::string older = RecordText(50), main = RecordText(100), newer = RecordText(200);
    const std::string torn = newer.substr(0, 40);
    // The faults are turned into settings of the memory disk by the switch below; a new one needs
    // a branch there.
    enum class Fault { ReadOnly, FolderAtTmp, FolderAtBak, FullDisk, DeleteFails, SecondMoveFails };
    struct Case {
        const char* name;
        std::map<std::string, std::string> disk;
        Fault fault;
        int expectGold;
        const char* expectWarning;  // "" for none
    };
    const Case cases[] = {
        {"torn leftover, read-only folder", {{kTmp, torn}, {kMain, main}, {kBak, older}}, Fault::ReadOnly, 100,
         "Could not remove the unfinished playerdata.json.tmp"},
        {"folder in place of the leftover", {{kMain, main}, {kBak, older}}, Fault::FolderAtTmp, 100,
         "Could not remove the unfinished playerdata.json.tmp"},
        {"torn leftover, full disk", {{kTmp, torn}, {kMain, main}, {kBak, older}}, Fault::FullDisk, 100, ""},
        {"whole leftover, read-only folder", {{kTmp, newer}, {kMain, main}, {kBak, older}}, Fault::ReadOnly, 200,
         "Could not finish the interrupted save"},
        {"whole leftover alone, read-only folder", {{kTmp, newer}, {kBak, older}}, Fault::ReadOnly, 200,
         "Could not finish the interrupted save"},
        {"whole leftover, folder where the backup goes", {{kTmp, newer}, {kMain, main}}, Fault::FolderAtBak, 200,
         "Could not finish the interrupted save"},
        {"whole leftover, full disk", {{kTmp, newer}, {kMain, main}, {kBak, older}}, Fault::FullDisk, 200, ""},
        {"whole leftover, removing the old backup fails", {{kTmp, newer}, {kMain, main}, {kBak, older}},
         Fault::DeleteFails, 200, "Could not finish the interrupted save"},
        {"whole leftover, stopped between the two renames", {{kTmp, newer}, {kMain, main}, {kBak, older}},
         Fault::SecondMoveFails, 200, "Could not finish the interrupted save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem disk;
        // The files go in before the fault is set. FullDisk needs that order, as it takes the
        // bytes used at that moment for the whole capacity.
        for (auto& [name, text] : c.disk) disk.Put(name, text);
        switch (c.fault) {
            case Fault::ReadOnly: disk.MakeReadOnly(); break;
            case Fault::FolderAtTmp: disk.PutFolder(kTmp); break;
            case Fault::FolderAtBak: disk.PutFolder(kBak); break;
            // Capacity equal to the bytes in use leaves no room for one more byte. The whole
            // leftover can still be put in place, because renames need no room, so that case
            // expects no warning.
            case Fault::FullDisk: disk.SetCapacity(disk.bytesUsed()); break;
            case Fault::DeleteFails: disk.FailOperation("delete"); break;
            // Recovery renames main to the backup and then the leftover to main. Failing the
            // second rename leaves a moment with no main file, and the record must then come from
            // the leftover.
            case Fault::SecondMoveFails: disk.FailOperation("move", 2); break;
        }
        SetFiles(&disk);
        // Covers both loads: an expected warning may come from either one, while the lines ruled
        // out below must appear in neither.
        LogCapture log;
        auto first = GameProgressHandler::LoadLocal();
        // The next start finds what this one left, the fault still there.
        auto second = GameProgressHandler::LoadLocal();
        SetFiles(fs.get());
        EXPECT_EQ(first->playerGold, c.expectGold);
        EXPECT_EQ(second->playerGold, c.expectGold);
        // Cases without a warning skip this check; they do not claim that none was logged.
        if (*c.expectWarning) {
            EXPECT_TRUE(HasWarning(log, c.expectWarning)) << c.expectWarning;
        }
        for (const char* never : {"Main save corrupted", "Trying backup file", "returning new PlayerData"})
            EXPECT_FALSE(log.contains(never)) << never;
        // With a read-only folder or a folder at the backup's place, main cannot be moved aside,
        // so it must keep its text. The count leaves out the case that starts without a main file.
        if ((c.fault == Fault::FolderAtBak || c.fault == Fault::ReadOnly) && c.disk.count(kMain)) {
            EXPECT_EQ(disk.Get(kMain), main) << "the main file is left as it was";
        }
    }
}

TEST_F(Keeper, FullDiskAtTheBackupCopyKeepsTheNewestRecordOverTwoRuns) {
    const std::string older = RecordText(50), main = RecordText(100);
    fs->Put(kMain, main);
    fs->Put(kBak, older);
    // Room for the new temporary file, not for the backup copy beside it.
    fs->SetCapacity(fs->bytesUsed() + RecordText(200).size() + 10);
    LogCapture log;
    GameProgressHandler::SaveLocal(*PlayerDataFrom(RecordText(200)));
    EXPECT_TRUE(log.contains("Save failed: cannot copy 'playerdata.json' to 'playerdata.json.bak': no space left"));
    EXPECT_EQ(fs->Get(kMain), main);
    EXPECT_EQ(fs->Get(kBak), older) << "a failed copy keeps the old backup";
    EXPECT_EQ(fs->Get(kTmp), RecordText(200)) << "the new record is whole beside them";

    // Run 2: the leftover is put in place by renames, which need no room.
    log.clear();
    // The log was cleared above, so the check at the end of the test speaks for the later runs
    // alone.
    EXPECT_EQ(GameProgressHandler::LoadLocal()->playerGold, 200);
    EXPECT_EQ(fs->Get(kMain), RecordText(200));
    // The rotation moves on by one record: 100 is now the backup, and the 50 that was there is
    // gone.
    EXPECT_EQ(fs->Get(kBak), main);
    EXPECT_FALSE(fs->Has(kTmp));
    // Its save finds the disk still full: the write is cut short, the record on disk stays whole.
    fs->SetCapacity(fs->bytesUsed() + 100);
    // With 100 bytes free, shorter than a record, the write stops partway and the save fails
    // before main is touched. The next load must then pass over the cut-off text and return the
    // 200 in main.
    GameProgressHandler::SaveLocal(*PlayerDataFrom(RecordText(300)));
    EXPECT_TRUE(log.contains("Save failed: cannot write 'playerdata.json.tmp': no space left on device"));
    // Run 3.
    EXPECT_EQ(GameProgressHandler::LoadLocal()->playerGold, 200);
    EXPECT_FALSE(log.contains("Main save corrupted"));
}

// The copy to the backup comes before main is deleted, so a failure there must stop the save with
// main intact. The new record is already whole in the temporary file at that point, which is why
// the next load returns 200 and not 100.
TEST_F(Keeper, FolderWhereTheBackupGoesFailsTheSaveAndKeepsTheMainFile) {
    fs->Put(kMain, RecordText(100));
    fs->PutFolder(kBak);
    LogCapture log;
    GameProgressHandler::SaveLocal(*PlayerDataFrom(RecordText(200)));
    EXPECT_TRUE(log.containsExact(LogLevel::Error,
                                  "Save failed: cannot copy 'playerdata.json' to 'playerdata.json.bak': target is a folder"));
    EXPECT_FALSE(log.contains("Player data saved safely!"));
    EXPECT_EQ(fs->Get(kMain), RecordText(100));
    // The next start: the whole temporary file is the newest record and loads; the main file stays.
    EXPECT_EQ(GameProgressHandler::LoadLocal()->playerGold, 200);
    EXPECT_EQ(fs->Get(kMain), RecordText(100));
    EXPECT_FALSE(log.contains("Main save corrupted"));
}

// A record with an unknown autoHeal value is mended to Locked and a line is logged. Recovery may
// look at several files in one load, but the player should see one report, and it must be about
// the record that was loaded.
TEST_F(Keeper, EachMendIsReportedOncePerLoad) {
    auto mendable = [](int gold, int autoHeal) {
        nlohmann::json j = nlohmann::json::parse(RecordText(gold));
        j["autoHeal"] = autoHeal;
        return j.dump(4);
    };
    // Neither 7 nor 9 is a valid status, and they differ so that the logged value tells which file
    // the report is about.
    const std::string withSeven = mendable(200, 7), withNine = mendable(100, 9);
    struct Case {
        const char* name;
        std::map<std::string, std::string> disk;
        int expectGold;
        const char* expectValue;
    };
    // Where both values are on disk, expectValue is the one in the file that wins. With a whole
    // leftover it must be 7, and the 9 in main or in the backup must go unmentioned.
    const Case cases[] = {
        {"whole leftover beside the main file", {{kTmp, withSeven}, {kMain, withNine}, {kBak, withNine}}, 200, "7"},
        {"whole leftover alone", {{kTmp, withSeven}, {kBak, withNine}}, 200, "7"},
        {"torn leftover beside the main file", {{kTmp, withSeven.substr(0, 50)}, {kMain, withNine}}, 100, "9"},
        {"main file only", {{kMain, withNine}}, 100, "9"},
        {"broken main file, backup", {{kMain, "{"}, {kBak, withSeven}}, 200, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto d = LoadFrom(c.disk);
        EXPECT_EQ(d->playerGold, c.expectGold);
        EXPECT_EQ(d->autoHeal, AutoPotionStatus::Locked);
        // Exactly one: zero would mean a silent mend, and two would mean that another file, or the
        // same one read again, was reported too.
        EXPECT_EQ(log.count("autoHeal holds"), 1u);
        EXPECT_TRUE(log.contains(std::string("autoHeal holds ") + c.expectValue));
    }
}

TEST_F(Keeper, PlantedBackupLinkIsReplacedAndTheOutsideFileKept) {
    namespace fsys = std::filesystem;
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string, and root is taken from it afterwards.
    std::string tmpl = (fsys::temp_directory_path() / "kavri-keeper-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fsys::path root = tmpl;
    // Removes the folder also when an ASSERT leaves the test early. The error_code overload is
    // used so that a failed removal does not throw out of the destructor.
    struct Cleanup {
        fsys::path p;
        ~Cleanup() {
            std::error_code ec;
            fsys::remove_all(p, ec);
        }
    } cleanup{root};
    const fsys::path outside = root / "outside.txt";
    { std::ofstream(outside) << "someone else's file"; }
    DiskFileSystem disk((root / "data").string());
    SetFiles(&disk);
    // Comes before the link is made, because create_symlink needs the data folder to exist
    // already.
    ASSERT_TRUE(disk.WriteAllText(kMain, RecordText(100)));
    fsys::create_symlink(outside, root / "data" / kBak);

    LogCapture log;
    GameProgressHandler::SaveLocal(*PlayerDataFrom(RecordText(200)));
    EXPECT_TRUE(log.contains("Player data saved safely!"));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
    // symlink_status looks at the entry itself; plain status would follow a link and could not
    // tell the two apart.
    EXPECT_FALSE(fsys::is_symlink(fsys::symlink_status(root / "data" / kBak)));
    std::string backup;
    ASSERT_TRUE(disk.ReadAllText(kBak, backup));
    EXPECT_EQ(backup, RecordText(100)) << "the backup is the previous record, in the data folder";
    EXPECT_EQ(GameProgressHandler::LoadLocal()->playerGold, 200);
    SetFiles(fs.get());
}

// The choice goes by steps: an untouched local record yields, then the higher quest wins, then the
// higher XP, then the later time, and a full tie keeps the local one.
TEST_F(Keeper, CloudOrLocalChoice) {
    struct Case {
        const char* name;
        int cq, cxp, lq, lxp, ltut;
        int64_t cticks, lticks;
        bool cloud;
    };
    // The columns are cloud quest and XP, local quest, XP and tutorial index, then cloud and local
    // ticks. In the first case the local record has quest, XP and tutorial all 0, so the cloud
    // wins although its 100 ticks are older than 200. In the third, 900 XP and a later time do not
    // help quest 3 against quest 4.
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
// Counts finished writes by their log line, so a request that was throttled or refused adds
// nothing.
int Writes(const LogCapture& log) { return static_cast<int>(log.count("Player data saved safely!")); }
// The quest number decides whether saving is allowed: with 0 the handler refuses, so the throttle
// tests use 3.
std::unique_ptr<PlayerData> Quest(int q) {
    auto d = std::make_unique<PlayerData>();
    d->activeQuestIndex = q;
    return d;
}
}  // namespace

// Walks through one 5 s window. The write at 0 s opens it, the request at 2 s schedules a flush,
// two more at 3 s add nothing to it, and the frames reach 2 + 1 + 2 = 5 s, where the single flush
// is expected.
TEST_F(Keeper, RequestsInsideTheWindowScheduleOneLaterWrite) {
    GameProgressHandler::SetPlayerDataForTests(Quest(3));
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    EXPECT_EQ(Writes(log), 1) << "the first write is never throttled";
    rt->RunFrames(8, 0.25f);  // 2 s
    GameProgressHandler::SaveGameProgress();
    EXPECT_TRUE(GameProgressHandler::savePending());
    // Changed after the request and before the flush, so finding 77 on disk proves that the record
    // is turned into text when it is written, not when the save is asked for.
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
    // Ten more seconds without a request: the flush must not repeat.
    rt->RunFrames(40, 0.25f);
    EXPECT_EQ(Writes(log), 2) << "never more than one flush";
}

TEST_F(Keeper, PausedGameStillFlushesOnRealTime) {
    GameProgressHandler::SetPlayerDataForTests(Quest(3));
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    // The second request falls inside the window that the first write opened, so it leaves a flush
    // pending.
    GameProgressHandler::SaveGameProgress();
    Time::setTimeScale(0);
    // 24 frames of 0.25 s are 6 s of real time, past the window, while scaled time stands still. A
    // flush that waited on scaled time would never come.
    rt->RunFrames(24, 0.25f);
    EXPECT_EQ(Writes(log), 2);
}

TEST_F(Keeper, FocusLossWritesAtOnceAndTheScheduledFlushThenDoesNothing) {
    GameProgressHandler::SetPlayerDataForTests(Quest(3));
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    rt->RunFrames(4, 0.25f);
    GameProgressHandler::SaveGameProgress();  // pending
    // Only 1 s after the first write, so the focus loss has to bypass the throttle. It must also
    // clear the pending flush, or the 10 s below would bring a third write.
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
    // Losing focus and quitting force a write in the other tests; at quest 0 they must be refused
    // as well.
    rt->SetFocus(false);
    rt->Quit();
    EXPECT_EQ(Writes(log), 0);
    EXPECT_FALSE(fs->Has(kMain));
}

TEST_F(Keeper, QuitForcesAWriteAndSceneChangesRequestOne) {
    GameProgressHandler::SetPlayerDataForTests(Quest(2));
    LogCapture log;
    // Going from no scene (-1) to scene 0 asks for a save, and as the first one it is written at
    // once. Quitting then falls inside the window and still has to write.
    rt->Boot(0);
    EXPECT_TRUE(log.contains("Active scene changed -1 -> 0"));
    EXPECT_EQ(Writes(log), 1);
    rt->Quit();
    EXPECT_EQ(Writes(log), 2);
}

TEST_F(Keeper, NoRecordIsRefusedWithItsLine) {
    // SetUp has reset the statics and this test sets no record, so the handler has none to save.
    LogCapture log;
    GameProgressHandler::SaveGameProgress();
    EXPECT_TRUE(log.containsExact(LogLevel::Error, "[SAVE] - PlayerData is null!"));
}

TEST_F(Keeper, ResetDuringTheFirstQuestKeepsTheStoredRecordButClearsPreferences) {
    fs->Put(kMain, RecordText(100, 1));
    PreferenceStore::SetInt("graphics_level", 2);
    GameProgressHandler::SetPlayerDataForTests(Quest(1));
    GameProgressHandler::ResetGameProgress();
    // The reset puts the record in memory at quest 0, where a save is refused, and the file must
    // still hold the old text. The next LoadLocal therefore brings back the 100 gold.
    EXPECT_EQ(GameProgressHandler::playerData()->activeQuestIndex, 0);
    EXPECT_FALSE(PreferenceStore::HasKey("graphics_level"));
    EXPECT_EQ(fs->Get(kMain), RecordText(100, 1));
    EXPECT_EQ(GameProgressHandler::LoadLocal()->playerGold, 100);
}
