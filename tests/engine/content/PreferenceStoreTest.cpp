/*
 * Drives the static preference store against an in-memory device and checks three views of it: the
 * values in memory, the log lines, and the exact file steps. The device pointer and the store are
 * global state, so the fixture replaces both before a test and detaches them afterwards. A typical
 * test sets values, calls Save, then Reboot, which copies the surviving files to a new device and
 * loads them, so what is read back can only have come from the files. The failure tests count from
 * stepsTaken() to make one chosen step of the seven in a save crash or fail, then check what a
 * restart would find.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>


#include "engine/content/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Json.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::MemoryFileSystem;
using engine::PreferenceStore;
using Files = std::map<std::string, std::string>;

// Both fragments have to occur in the same line, in either order and at exactly this level. Two
// lines holding one fragment each don't count as a match.
bool HasLine(const LogCapture& capture, LogLevel level, const std::string& a, const std::string& b = "") {
    for (const engine::LogLine& line : capture.lines()) {
        if (line.level == level && line.text.find(a) != std::string::npos && line.text.find(b) != std::string::npos)
            return true;
    }
    return false;
}

// Adds each comparison as 0 or 1. Tests pair this with HasLine: that one proves the expected line
// is there, this one proves there are no extra lines at the level.
size_t CountLevel(const LogCapture& capture, LogLevel level) {
    size_t n = 0;
    for (const engine::LogLine& line : capture.lines()) n += line.level == level;
    return n;
}

// Compares floats by bit pattern because == treats -0 and 0 as equal. Checks that care about the
// sign of zero go through here.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The "level" a restart would find: the real file, or the temp file when the real one is gone.
int LevelOnDevice(const Files& files) {
    auto it = files.find("prefs.json");
    if (it == files.end()) it = files.find("prefs.json.tmp");
    // -1 stands for a device with neither file, which the levels 1 and 2 used by the caller can't
    // be confused with.
    if (it == files.end()) return -1;
    // The parser throws on malformed text, so this helper suits only tests where the chosen file
    // should be whole.
    return nlohmann::json::parse(it->second)["values"]["level"]["int"].get<int>();
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Looping tests also call SetUp and TearDown by hand to give every case a new device and an
    // empty store. Both therefore have to work when run several times within one test, on top of
    // the calls GoogleTest makes itself.
    void SetUp() override {
        engine::Log::SetEcho(false);
        fs_ = std::make_unique<MemoryFileSystem>();
        engine::SetFiles(fs_.get());
        PreferenceStore::ResetForTests();
    }
    void TearDown() override {
        PreferenceStore::ResetForTests();
        // The engine holds only a raw pointer to the device, which is destroyed with the fixture,
        // so the pointer is taken back before that happens.
        engine::SetFiles(nullptr);
        engine::Log::SetEcho(true);
    }

    // A restart: a new device holding only what reached the old one, then a fresh Load.
    void Reboot() {
        auto next = std::make_unique<MemoryFileSystem>();
        // Only file contents are carried over. Step counts and planned crashes or failures stay
        // behind with the old device, so the reload and later saves run undisturbed.
        for (const auto& [name, content] : fs_->Snapshot()) next->Put(name, content);
        // The new device is installed before the move below destroys the old one, so the global
        // pointer doesn't refer to a dead object in between.
        engine::SetFiles(next.get());
        fs_ = std::move(next);
        // Memory is emptied before Load, otherwise a value that was set but not saved could pass
        // for one read from the file.
        PreferenceStore::ResetForTests();
        PreferenceStore::Load();
    }

    // Reboot and SetUp replace the device, so fetch it through here each time and don't hold the
    // reference across either call.
    MemoryFileSystem& fs() { return *fs_; }

    std::unique_ptr<MemoryFileSystem> fs_;
};

// ---- Values in memory ---------------------------------------------------------------------------------

TEST_F(PreferenceStoreTest, MissingKeysGiveTheDefault) {
    EXPECT_EQ(PreferenceStore::GetInt("missing"), 0);
    EXPECT_EQ(PreferenceStore::GetInt("missing", -7), -7);
    EXPECT_EQ(Bits(PreferenceStore::GetFloat("missing")), Bits(0.f));
    EXPECT_EQ(PreferenceStore::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PreferenceStore::GetString("missing"), "");
    EXPECT_EQ(PreferenceStore::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(PreferenceStore::HasKey("missing"));
    // Lookups of a missing key must not create it, or plain reading would leave changes to save.
    EXPECT_FALSE(PreferenceStore::dirty());
}

TEST_F(PreferenceStoreTest, SetValuesAreVisibleAtOnceAndOverwrite) {
    PreferenceStore::SetInt("level", 3);
    PreferenceStore::SetFloat("volume", 0.75f);
    PreferenceStore::SetString("name", "Ada");
    EXPECT_EQ(PreferenceStore::GetInt("level"), 3);
    EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PreferenceStore::GetString("name"), "Ada");
    EXPECT_TRUE(PreferenceStore::HasKey("level"));

    PreferenceStore::SetInt("level", 4);
    EXPECT_EQ(PreferenceStore::GetInt("level"), 4);
    EXPECT_TRUE(fs().log().empty());  // nothing reaches the disk before Save
}

TEST_F(PreferenceStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
    PreferenceStore::SetInt("i", 5);
    PreferenceStore::SetFloat("f", 1.5f);
    PreferenceStore::SetString("s", "5");
    struct Case {
        const char* key;
        bool asInt, asFloat, asString;  // which getters see the stored value
    };
    const Case cases[] = {{"i", true, false, false}, {"f", false, true, false}, {"s", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The fallbacks -1, -1.f and "def" differ from the stored 5, 1.5 and "5", so any other
        // result means the getter saw the stored value. The text "5" must not be converted to a
        // number, nor the number to text.
        EXPECT_EQ(PreferenceStore::GetInt(c.key, -1) != -1, c.asInt);
        EXPECT_EQ(PreferenceStore::GetFloat(c.key, -1.f) != -1.f, c.asFloat);
        EXPECT_EQ(PreferenceStore::GetString(c.key, "def") != "def", c.asString);
    }
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheKey) {
    PreferenceStore::SetInt("quality", 2);
    PreferenceStore::SetString("quality", "high");
    // A key holds one value of one type. Storing the string drops the int instead of keeping the
    // two side by side, so the int getter falls back to its default.
    EXPECT_EQ(PreferenceStore::GetInt("quality", -1), -1);
    EXPECT_EQ(PreferenceStore::GetString("quality"), "high");
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetFloat("b", 2.f);
    PreferenceStore::SetString("c", "3");
    PreferenceStore::DeleteKey("a");
    // Deleting a key that doesn't exist has to be harmless and leave the other keys alone.
    PreferenceStore::DeleteKey("not-there");
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_EQ(PreferenceStore::GetInt("a", 9), 9);
    EXPECT_TRUE(PreferenceStore::HasKey("b"));

    // Saving clears the dirty flag left by the sets above, so the flag checked after DeleteAll can
    // only come from DeleteAll itself.
    PreferenceStore::Save();
    PreferenceStore::DeleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
    EXPECT_TRUE(PreferenceStore::dirty());

    PreferenceStore::Save();
    Reboot();  // the emptied store must reach the file too
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
}

TEST_F(PreferenceStoreTest, DirtyTracksRealChangesOnly) {
    struct Step {
        const char* what;
        void (*run)();
        bool dirtyAfter;
    };
    // The steps share one store and run in order, each starting from what the earlier ones left.
    // For example, deleting "a" makes the store dirty, and the Load after it returns to the saved
    // file, so the flag drops. Reordering or removing a step changes what the later ones prove.
    const Step steps[] = {
        {"set int", [] { PreferenceStore::SetInt("a", 1); }, true},
        {"save", [] { PreferenceStore::Save(); }, false},
        {"same int again", [] { PreferenceStore::SetInt("a", 1); }, false},
        {"set float 0", [] { PreferenceStore::SetFloat("f", 0.f); }, true},
        {"save", [] { PreferenceStore::Save(); }, false},
        {"float -0 differs from 0", [] { PreferenceStore::SetFloat("f", -0.f); }, true},
        {"save", [] { PreferenceStore::Save(); }, false},
        {"new empty string", [] { PreferenceStore::SetString("s", ""); }, true},
        {"save", [] { PreferenceStore::Save(); }, false},
        {"same empty string again", [] { PreferenceStore::SetString("s", ""); }, false},
        {"delete a missing key", [] { PreferenceStore::DeleteKey("nope"); }, false},
        {"delete a key", [] { PreferenceStore::DeleteKey("a"); }, true},
        {"load drops changes", [] { PreferenceStore::Load(); }, false},
        {"reset", [] {
             // The set makes the store dirty first, so a clean flag afterwards shows that the
             // reset cleared it. The reset also leaves the store empty for the last step.
             PreferenceStore::SetInt("b", 2);
             PreferenceStore::ResetForTests();
         }, false},
        {"delete all of nothing", [] { PreferenceStore::DeleteAll(); }, false},
    };
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(PreferenceStore::dirty(), s.dirtyAfter) << s.what;
    }
}

TEST_F(PreferenceStoreTest, NonFiniteFloatsAreRefusedAndTheOldValueKept) {
    PreferenceStore::SetFloat("volume", 0.5f);
    // Saved first so the store is clean. A refused value must then leave it clean as well as keep
    // 0.5.
    PreferenceStore::Save();
    // JSON has no number form for NaN or the infinities, so these values could not survive a save
    // and reload.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        // A new capture for each value means every refusal has to log its own error.
        LogCapture capture;
        PreferenceStore::SetFloat("volume", v);
        EXPECT_TRUE(HasLine(capture, LogLevel::Error, "volume", "finite"));
        EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.5f);
        EXPECT_FALSE(PreferenceStore::dirty());
    }
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsRefused) {
    LogCapture capture;
    // 0xC3 opens a two-byte sequence, and the string ends before the second byte.
    PreferenceStore::SetString("name", "bad \xC3");
    PreferenceStore::SetString("name2", "\xED\xA0\x80");  // a lone surrogate
    // Keys are checked as well as values, even when the value is a plain int. The byte 0xFF cannot
    // occur anywhere in UTF-8.
    PreferenceStore::SetInt("key \xFF", 1);
    EXPECT_EQ(CountLevel(capture, LogLevel::Error), 3u);
    EXPECT_TRUE(HasLine(capture, LogLevel::Error, "name", "UTF-8"));
    EXPECT_FALSE(PreferenceStore::HasKey("name"));
    EXPECT_FALSE(PreferenceStore::HasKey("name2"));
    EXPECT_FALSE(PreferenceStore::HasKey("key \xFF"));
    EXPECT_FALSE(PreferenceStore::dirty());

    // Well-formed sequences of two and four bytes are accepted, and the earlier refusal under the
    // same key has no lasting effect.
    PreferenceStore::SetString("name", "J\xC3\xBCrgen \xF0\x9F\x8E\xAE");
    EXPECT_EQ(PreferenceStore::GetString("name"), "J\xC3\xBCrgen \xF0\x9F\x8E\xAE");
}

// ---- The file ---------------------------------------------------------------------------------------------

TEST_F(PreferenceStoreTest, SaveAndLoadRoundTripExactly) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}};
    // These values are hard to carry through decimal text: 0.1 and 1/3 have no exact binary form,
    // negative zero can lose its sign, and the others sit at the limits of the float range.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negzero", -0.f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"third", 1.f / 3.f},
    };
    // The string with the zero byte is built with an explicit length of 3, since construction from
    // a plain literal would stop after the "a".
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"quotes", "say \"hi\"\\ \n\t"},
        {"unicode", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAE"},
        {"nul", std::string("a\0b", 3)},
        {"a.b/c key", "odd key"},
    };
    for (const auto& [k, v] : ints) PreferenceStore::SetInt(k, v);
    for (const auto& [k, v] : floats) PreferenceStore::SetFloat(k, v);
    for (const auto& [k, v] : strings) PreferenceStore::SetString(k, v);
    PreferenceStore::Save();
    EXPECT_FALSE(PreferenceStore::dirty());

    Reboot();
    // The fallback 42 equals none of the stored values, so a key that got lost can't pass, not
    // even the one holding 0.
    for (const auto& [k, v] : ints) EXPECT_EQ(PreferenceStore::GetInt(k, 42), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(Bits(PreferenceStore::GetFloat(k, 42.f)), Bits(v)) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(PreferenceStore::GetString(k, "42"), v) << k;
    EXPECT_FALSE(PreferenceStore::dirty());
}

TEST_F(PreferenceStoreTest, SaveWritesATempFileAndMovesItIntoPlace) {
    PreferenceStore::SetInt("level", 3);
    PreferenceStore::Save();
    PreferenceStore::SetInt("level", 4);
    PreferenceStore::Save();
    // The crash and failure tests number their steps 1 to 7 by this list. The old file is deleted
    // only at step 6, once the new text has been synced and closed, so a full copy exists at every
    // point. The delete is also logged on the first save, when there is no old file yet.
    const std::vector<std::string> oneSave = {
        "create prefs.json.tmp", "write prefs.json.tmp", "flush prefs.json.tmp", "sync prefs.json.tmp",
        "close prefs.json.tmp",  "delete prefs.json",    "move prefs.json.tmp prefs.json",
    };
    std::vector<std::string> twoSaves = oneSave;
    twoSaves.insert(twoSaves.end(), oneSave.begin(), oneSave.end());
    EXPECT_EQ(fs().log(), twoSaves);

    Files files = fs().Snapshot();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(files.count("prefs.json"));
    nlohmann::json doc = nlohmann::json::parse(files["prefs.json"]);
    EXPECT_EQ(doc["format"], 1);
    EXPECT_EQ(doc["values"]["level"]["int"], 4);
}

// A crash at any step of a save must leave either the old or the new preferences, never neither.
TEST_F(PreferenceStoreTest, CrashAtAnySaveStepKeepsOldOrNew) {
    struct Case {
        int crashAfter;  // step within the second save, 1..7
        bool expectNew;
    };
    // Up to step 5 the old file is still there and wins. After step 6 it is gone and the finished
    // temp file is the only copy, so the new values are read from there. After step 7 that copy
    // has its final name.
    const Case cases[] = {{1, false}, {2, false}, {3, false}, {4, false},
                          {5, false}, {6, true},  {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("crash after save step " + std::to_string(c.crashAfter));
        SetUp();
        PreferenceStore::SetFloat("volume", 0.5f);
        PreferenceStore::SetString("name", "old");
        PreferenceStore::Save();
        PreferenceStore::SetFloat("volume", 0.8f);
        PreferenceStore::SetString("name", "new");
        // The first save has already used up steps, so the crash point is counted from here. If
        // that save took 7, crashAfter 6 means step 13 overall, which is the second save's delete.
        fs().CrashAfterStep(fs().stepsTaken() + c.crashAfter);
        {
            LogCapture capture;
            PreferenceStore::Save();
            // With 7, all the work is done before the device stops, so there is nothing to report.
            // An earlier crash gives exactly one error, not one for each step that could no longer
            // run.
            EXPECT_EQ(CountLevel(capture, LogLevel::Error), c.crashAfter < 7 ? 1u : 0u);
        }

        LogCapture capture;
        Reboot();
        // A leftover temp file is an ordinary result of a crash and no reason for a warning.
        EXPECT_EQ(CountLevel(capture, LogLevel::Warning), 0u);
        EXPECT_EQ(PreferenceStore::GetFloat("volume"), c.expectNew ? 0.8f : 0.5f);
        EXPECT_EQ(PreferenceStore::GetString("name"), c.expectNew ? "new" : "old");

        // The next save finishes what the crash interrupted and leaves no temp file.
        PreferenceStore::Save();
        // After a crash at steps 1 to 5 the real file is loaded and the store counts as unchanged,
        // yet this save still has to get rid of the stale temp file.
        EXPECT_EQ(fs().Snapshot().count("prefs.json.tmp"), 0u);
        Reboot();
        EXPECT_EQ(PreferenceStore::GetString("name"), c.expectNew ? "new" : "old");
        TearDown();
    }
}

TEST_F(PreferenceStoreTest, TornWriteBeforeACrashLeavesTheOldFileInCharge) {
    PreferenceStore::SetInt("level", 1);
    PreferenceStore::Save();
    PreferenceStore::SetInt("level", 2);
    fs().TearWrites(5);
    fs().CrashAfterStep(fs().stepsTaken() + 5);  // the torn temp file is closed, nothing replaced yet
    PreferenceStore::Save();
    // Confirms that the tear took effect: only 5 bytes of the new text arrived, so the temp file
    // can't be parsed.
    ASSERT_EQ(fs().Snapshot()["prefs.json.tmp"].size(), 5u);

    LogCapture capture;
    Reboot();
    // With the real file present, the torn temp file must not cause a warning.
    EXPECT_EQ(CountLevel(capture, LogLevel::Warning), 0u);
    EXPECT_EQ(PreferenceStore::GetInt("level"), 1);
}

TEST_F(PreferenceStoreTest, FailedSaveStepIsReportedAndRetried) {
    struct Case {
        int failStep;     // step within the save, 1..7
        bool newOnDisk;   // what a restart would read
        bool tempLeft;    // the temp file is kept only when it is the one full copy
    };
    // Unlike after a crash, the program keeps running and can clean up. Failures at steps 1 to 6
    // remove the temp file and leave the old one in place. At step 7 the old file has already been
    // deleted, so removing the temp file would lose everything.
    const Case cases[] = {{1, false, false}, {2, false, false}, {3, false, false}, {4, false, false},
                          {5, false, false}, {6, false, false}, {7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("failing save step " + std::to_string(c.failStep));
        SetUp();
        PreferenceStore::SetInt("level", 1);
        PreferenceStore::Save();
        PreferenceStore::SetInt("level", 2);
        fs().FailStep(fs().stepsTaken() + c.failStep, "disk full");
        {
            LogCapture capture;
            PreferenceStore::Save();
            EXPECT_TRUE(HasLine(capture, LogLevel::Error, "prefs.json", "disk full"));
        }
        // The flag has to stay set after a failure, or the store would look saved while its change
        // is missing from the real file.
        EXPECT_TRUE(PreferenceStore::dirty());
        EXPECT_EQ(fs().Has("prefs.json.tmp"), c.tempLeft);
        EXPECT_EQ(LevelOnDevice(fs().Snapshot()), c.newOnDisk ? 2 : 1);
        EXPECT_EQ(PreferenceStore::GetInt("level"), 2);  // memory keeps the change

        PreferenceStore::Save();  // the retry
        EXPECT_FALSE(PreferenceStore::dirty());
        EXPECT_EQ(fs().Snapshot().count("prefs.json.tmp"), 0u);
        Reboot();
        EXPECT_EQ(PreferenceStore::GetInt("level"), 2);
        TearDown();
    }
}

TEST_F(PreferenceStoreTest, BrokenFileWarnsAndFallsBackToEmptyUntilTheNextSave) {
    // Covers text that isn't JSON, JSON of the wrong shape, and a wrong format mark. A format of
    // "1" as text is refused, and so is format 2, although its values look readable.
    const std::string broken[] = {
        "{\"format\":1,\"values\":{\"level\":{\"int\":3}}",  // cut short
        "",
        "not json at all",
        "[1,2,3]",
        "42",
        "{\"values\":{}}",
        "{\"format\":\"1\",\"values\":{}}",
        "{\"format\":2,\"values\":{\"level\":{\"int\":3}}}",
        "{\"format\":1}",
        "{\"format\":1,\"values\":[]}",
    };
    for (const std::string& content : broken) {
        SCOPED_TRACE(content);
        SetUp();
        fs().Put("prefs.json", content);
        PreferenceStore::SetInt("stale", 1);  // a reload forgets this
        LogCapture capture;
        PreferenceStore::Load();
        EXPECT_TRUE(HasLine(capture, LogLevel::Warning, "prefs.json", "<memory>"));
        EXPECT_EQ(CountLevel(capture, LogLevel::Warning), 1u);
        EXPECT_FALSE(PreferenceStore::HasKey("level"));
        EXPECT_FALSE(PreferenceStore::HasKey("stale"));
        EXPECT_FALSE(PreferenceStore::dirty());
        // The broken text stays on the device as it was until a save replaces it, so loading
        // doesn't destroy what might be repaired by hand.
        EXPECT_EQ(fs().Get("prefs.json"), content);
        EXPECT_EQ(fs().log(), std::vector<std::string>{"read prefs.json"});  // Load never writes

        PreferenceStore::SetInt("level", 7);
        PreferenceStore::Save();
        Reboot();
        EXPECT_EQ(PreferenceStore::GetInt("level"), 7);
        TearDown();
    }
}

TEST_F(PreferenceStoreTest, BadEntriesAreSkippedOneByOne) {
    // An int has to be whole and fit 32 bits, so 1.5 and 3000000000 are out. A float may be
    // written as 2, but 1e300 exceeds the float range. An entry naming two types is refused rather
    // than one of them being picked.
    fs().Put("prefs.json", R"({"format": 1, "values": {
        "good_int": {"int": -12},
        "good_float": {"float": 0.25},
        "whole_float": {"float": 2},
        "good_string": {"string": "ok"},
        "int_fraction": {"int": 1.5},
        "int_too_big": {"int": 3000000000},
        "int_too_small": {"int": -3000000000},
        "float_text": {"float": "x"},
        "float_too_big": {"float": 1e300},
        "string_number": {"string": 5},
        "unknown_type": {"bool": true},
        "no_type": {},
        "two_types": {"int": 1, "float": 2},
        "bare": 5
    }})");
    LogCapture capture;
    PreferenceStore::Load();
    EXPECT_EQ(PreferenceStore::GetInt("good_int"), -12);
    EXPECT_EQ(PreferenceStore::GetFloat("good_float"), 0.25f);
    EXPECT_EQ(PreferenceStore::GetFloat("whole_float"), 2.f);
    EXPECT_EQ(PreferenceStore::GetString("good_string"), "ok");
    const char* skipped[] = {"int_fraction", "int_too_big", "int_too_small", "float_text", "float_too_big",
                             "string_number", "unknown_type", "no_type", "two_types", "bare"};
    for (const char* key : skipped) {
        EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
        // The quotes around the key make the match exact, so a longer key containing this one
        // can't satisfy it.
        EXPECT_TRUE(HasLine(capture, LogLevel::Warning, std::string("'") + key + "'", "prefs.json")) << key;
    }
    // Ten bad entries give exactly ten warnings: one each, and none for the four good ones.
    EXPECT_EQ(CountLevel(capture, LogLevel::Warning), std::size(skipped));
}

TEST_F(PreferenceStoreTest, UnreadableFileWarnsAndIsLeftAlone) {
    fs().Put("prefs.json", R"({"format":1,"values":{"level":{"int":3}}})");
    // The text itself is valid, so the failure can only come from reading it.
    fs().MakeUnreadable("prefs.json");
    LogCapture capture;
    PreferenceStore::Load();
    EXPECT_TRUE(HasLine(capture, LogLevel::Warning, "prefs.json", "cannot"));
    EXPECT_FALSE(PreferenceStore::HasKey("level"));
    EXPECT_TRUE(fs().Has("prefs.json"));
}

TEST_F(PreferenceStoreTest, LeadingBomFromAnEditorIsAccepted) {
    // The three bytes before the brace are the UTF-8 byte order mark. The rest is an ordinary
    // valid file, so a warning could only be about the mark.
    fs().Put("prefs.json", "\xEF\xBB\xBF{\"format\":1,\"values\":{\"level\":{\"int\":3}}}");
    LogCapture capture;
    PreferenceStore::Load();
    EXPECT_EQ(PreferenceStore::GetInt("level"), 3);
    EXPECT_EQ(CountLevel(capture, LogLevel::Warning), 0u);
}

TEST_F(PreferenceStoreTest, LoadPrefersTheRealFileAndFallsBackToAFinishedTemp) {
    const std::string oldText = R"({"format":1,"values":{"level":{"int":1}}})";
    const std::string newText = R"({"format":1,"values":{"level":{"int":2}}})";
    struct Case {
        const char* what;
        Files files;
        int level;  // -1: empty store
        bool warns;
        // Values recovered from the temp file count as unsaved, so that the next Save puts the
        // real file back.
        bool dirtyAfter;
    };
    const Case cases[] = {
        {"both: the real file wins over a possibly torn temp", {{"prefs.json", oldText}, {"prefs.json.tmp", "{\"fo"}},
         1, false, false},
        {"temp only: finished before the old file went", {{"prefs.json.tmp", newText}}, 2, false, true},
        {"broken temp only", {{"prefs.json.tmp", "{\"fo"}}, -1, true, false},
        {"nothing", {}, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const auto& [name, content] : c.files) fs().Put(name, content);
        LogCapture capture;
        PreferenceStore::Load();
        // The stored levels are 1 and 2, so the fallback -1 can stand for an empty store.
        EXPECT_EQ(PreferenceStore::GetInt("level", -1), c.level);
        EXPECT_EQ(PreferenceStore::dirty(), c.dirtyAfter);
        EXPECT_EQ(CountLevel(capture, LogLevel::Warning), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_TRUE(HasLine(capture, LogLevel::Warning, "prefs.json.tmp"));
        }
        if (c.dirtyAfter) {
            EXPECT_TRUE(HasLine(capture, LogLevel::Info, "prefs.json.tmp"));
        }
        EXPECT_EQ(fs().Snapshot(), c.files);  // Load never writes
        TearDown();
    }
}

}  // namespace
