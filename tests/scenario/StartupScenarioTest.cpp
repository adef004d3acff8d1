// The app coming up through the shipped logo scene: consent, sign-in, the record, the intro, the first scene.
#include <functional>
#include <stdexcept>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/logo_scene.h"
#include "MemoryDataFolder.h"
#include "TestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/CloudSave.h"
#include "engine/sdk/Consent.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {
// A frame of 1/32 s is exact in binary, so summing frames adds no rounding error and 32 * 10
// frames are exactly 10 s of stepped time.
constexpr float kDt = 1.f / 32.f;

// Each record made here carries the same LastModifiedTicks, so a local and a cloud copy never
// differ by time stamp. The cases tell them apart by quest, tutorial step and gold.
std::string Record(int quest, int tutorial, int gold = 55) {
    PlayerData d;
    d.activeQuestIndex = quest;
    d.tutorialIndex = tutorial;
    d.playerGold = gold;
    d.LastModifiedTicks = 638000000000000000;
    return RecordToJson(d, true);
}

class Startup : public testing::Test {
protected:
    void SetUp() override { fs.Renew(); }  // cases that start over call TearDown and SetUp
    // Resetting an empty pointer does nothing, so a loop may call this before its first start, and
    // gtest may call it again at the end.
    void TearDown() override {
        rt.reset();
    }
    // Has to come before Boot in a case, so that the start-up meets these settings. The ASSERT
    // leaves only this helper: on bad JSON nothing is applied, the failure is recorded and the
    // calling test runs on.
    void Services(const std::string& json) {
        std::string error;
        ASSERT_TRUE(ParseServiceSettings(json, "test", MutableServiceSettings(), error)) << error;
        ApplyServiceSettings();
    }
    // The assignment builds the new runtime while an old one in rt is still alive. A case that
    // starts twice therefore empties rt first.
    void Boot() {
        rt = test::MakeRuntime(test::ShippedContent());
        rt->Boot(0);
    }
    // Steps frames until the condition holds; the real-clock reading when it did, or -1.
    double RunUntil(const std::function<bool()>& done, double maxSeconds = 60) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // maxSeconds is a reading of the runtime's own clock, not a budget counted from this call:
        // a second call with the same limit gets only what is left of it.
        while (rt->clocks().realTime < maxSeconds) {
            if (done()) return rt->clocks().realTime;
            rt->Frame(kDt);
        }
        // One last look, because the frame that brings the clock to the limit ends the loop before
        // its result was tested.
        return done() ? rt->clocks().realTime : -1;
    }
    std::string Scene() const { return rt->activeScene().name; }
    test::MemoryDataFolder fs;  // ends after TearDown, once the runtime is gone
    std::unique_ptr<Runtime> rt;
};
}  // namespace

TEST_F(Startup, FreshOfflineDeviceGoesToTheTutorialAndWritesNothing) {
    LogCapture log;
    Boot();
    double reached = RunUntil([&] { return Scene() == "Tutorial_Level"; });
    ASSERT_GT(reached, 0) << "the tutorial never loaded";
    EXPECT_GE(reached, 3.0 + 0.75) << "the logo shows its time, then the fade";
    // These are compared with the log as plain text, Hungarian wording and long dash included, so
    // rewording a message in the scripts means changing it here too.
    for (const char* line : {"Cloud authentication failed or timed out, falling back to local.",
                             "No save file, returning new PlayerData.", "Nincs internet – intro skipelve.",
                             "[SAVE] - Cannot save during first quest."})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_TRUE(GameProgressHandler::IsLoaded());
    // The flag is set even though the intro was skipped for lack of a network, so a skipped intro
    // counts as played.
    EXPECT_EQ(PreferenceStore::GetInt("IntroAlreadyPlayed"), 1);
    rt->Quit();
    EXPECT_FALSE(fs->Has("playerdata.json")) << "quest 0 writes nothing, not even at quit";
}

TEST_F(Startup, ConsentFormPausesTheLogoAndItsTimeStillCounts) {
    // The information update and the form each take 10 s: the form is up for 20 s in all.
    Services(R"({"consent": {"status": "required", "choice": "accept", "delay": 10}})");
    Boot();
    SceneObject* logo = FindObject("Logo");
    ASSERT_NE(logo, nullptr);
    Ref<Animator> animator(logo->GetComponent<Animator>());
    Ref<SceneObject> glow(&logo->transform().Find("KAVRI/Glow")->sceneObject());
    Ref<SceneObject> vessik(&logo->transform().Find("Vessik/Glow")->sceneObject());
    // 320 frames are 10 s, about the middle of the 20 s hold, so the logo must still be standing
    // still here.
    rt->RunFrames(32 * 10, kDt);
    EXPECT_EQ(animator->speed(), 0.f) << "held while the form may show";
    EXPECT_FALSE(glow->activeSelf()) << "a held logo fires no events";
    RunUntil([&] { return animator->speed() == 1.f; }, 30);
    double resumed = rt->clocks().realTime;
    EXPECT_GE(resumed, 20.0);
    // The limit is absolute, hence resumed + 2: with a hold that ends at 20 s, the glow has until
    // 22 s to light.
    RunUntil([&] { return glow->activeSelf(); }, resumed + 2);
    EXPECT_TRUE(glow->activeSelf()) << "the first title word lights a second into the animation";
    EXPECT_FALSE(vessik->activeSelf());
    double reached = RunUntil([&] { return Scene() == "Tutorial_Level"; });
    ASSERT_GT(reached, 0);
    // 2.9 instead of the logo's full 3 s leaves about three frames of slack (3 / 32 s is 0.094 s)
    // for where the resume falls within a frame.
    EXPECT_GE(reached, resumed + 2.9) << "the paused time does not count against the logo";
}

TEST_F(Startup, SignInThatNeverAnswersFallsBackAfterEightSecondsAndNeverWritesTheCloud) {
    fs->Put("playerdata.json", Record(3, 8));
    Services(R"({"network": "wifi", "cloud": {"signIn": "never"}})");
    LogCapture log;
    Boot();
    double loaded = RunUntil([] { return GameProgressHandler::IsLoaded(); }, 20);
    EXPECT_GE(loaded, 8.0);
    // Half a second is 16 frames of slack, enough for the fallback to finish loading but too short
    // for another wait of a second.
    EXPECT_LT(loaded, 8.5);
    EXPECT_TRUE(log.contains("Cloud authentication failed or timed out, falling back to local."));
    ASSERT_GT(RunUntil([&] { return Scene() == "Main_Menu"; }), 0);
    // Ten more seconds at the menu and then a quit give a late cloud write the chance to show up
    // in the call list checked below.
    rt->RunFrames(32 * 10, kDt);
    rt->Quit();
    for (auto& call : CloudSaveFake().calls) EXPECT_EQ(call.find("Write"), std::string::npos) << call;
    PlayerData back;
    RecordFromJson(fs->Get("playerdata.json"), back);
    EXPECT_EQ(back.activeQuestIndex, 3);
    // No backup was put in the folder, so one with content shows that a local save ran and rotated
    // the old main file. The missing .tmp then shows that this save was carried through to its
    // end.
    EXPECT_EQ(fs->Get("playerdata.json.bak").empty(), false);
    EXPECT_FALSE(fs->Has("playerdata.json.tmp"));
}

TEST_F(Startup, FirstSaveKeepsThePreparedRecordAsTheBackup) {
    std::string prepared = Record(3, 8);
    fs->Put("playerdata.json", prepared);
    Boot();
    ASSERT_GT(RunUntil([&] { return Scene() == "Main_Menu"; }), 0);
    // Each save moves the current main file into the backup. A second save would therefore replace
    // the prepared text here with what the first one wrote.
    EXPECT_EQ(fs->Get("playerdata.json.bak"), prepared) << "the scene change wrote once, rotating the old file";
    EXPECT_FALSE(fs->Has("playerdata.json.tmp"));
}

TEST_F(Startup, IntroPlaysOnceThenLaterStartsGoStraightToTheScene) {
    fs->Put("playerdata.json", Record(3, 8));
    Services(R"({"network": "wifi", "video": {"reachable": "*", "prepareSeconds": 0.5, "length": 4}})");
    LogCapture log;
    Boot();
    ASSERT_GT(RunUntil([&] { return Scene() == "Main_Menu"; }), 0);
    EXPECT_EQ(log.count("Video prepared."), 1u);
    EXPECT_EQ(log.count("Intro véget ért."), 1u);
    EXPECT_EQ(PreferenceStore::GetInt("IntroAlreadyPlayed"), 1);
    rt->Quit();

    // The next start: the preference is on disk, the intro is not attempted again.
    rt.reset();
    // The values in memory go first and are then read back from disk. Without the reset, a flag
    // that was only held in memory could pass for one that was saved.
    PreferenceStore::ResetForTests();
    PreferenceStore::Load();
    log.clear();
    Boot();
    double reached = RunUntil([&] { return Scene() == "Main_Menu"; });
    ASSERT_GT(reached, 0);
    // A start that ends in the fade needs at least 3 + 0.75 = 3.75 s, so a limit of 3.5 s tells
    // the two paths apart.
    EXPECT_LT(reached, 3.5) << "no video, no fade: the scene loads right after the logo";
    EXPECT_FALSE(log.contains("Video prepared."));
}

TEST_F(Startup, TutorialStepChoosesTheFirstScene) {
    struct Case {
        const char* name;
        std::string file;
        const char* scene;
    };
    // Steps 7 and 8 stand on either side of the limit: below 8 the tutorial is resumed, from 8 on
    // the menu opens. A file that cannot be parsed must not stop the start; it leads to the
    // tutorial, as a missing one does.
    const Case cases[] = {
        {"step 7", Record(1, 7), "Tutorial_Level"},
        {"step 8", Record(1, 8), "Main_Menu"},
        {"step 10", Record(1, 10), "Main_Menu"},
        {"unreadable record", "{not json", "Tutorial_Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The runtime of the pass before has to go before SetUp renews the folder it was working
        // on. In the first pass this only repeats the fixture's own set-up.
        TearDown();
        SetUp();
        fs->Put("playerdata.json", c.file);
        Boot();
        EXPECT_GT(RunUntil([&] { return Scene() == c.scene; }, 30), 0) << "ended in " << Scene();
    }
}

// A developer start (the runner's --scene) runs the whole start-up, so the scene it lands in sees the record.
TEST_F(Startup, DeveloperStartLoadsTheRecordThenTheAskedScene) {
    struct Case {
        const char* name;
        std::string file;  // empty: no record on disk
        int startScene;
        const char* scene;
        int quest, gold;
    };
    // In the first three rows the asked scene is the opposite of what the tutorial step alone
    // would choose: step 2 would lead to the tutorial, step 8 to the menu, and no record to the
    // tutorial. Reaching it proves that the request decided. In the last row scene 0 asks for
    // nothing, so step 2 leads to the tutorial.
    const Case cases[] = {
        {"record, tutorial unfinished", Record(3, 2, 777), 5, "Main_Menu", 3, 777},
        // The tutorial always runs quest 0; the gold shows the record was loaded.
        {"record past the tutorial, into the tutorial", Record(3, 8, 777), 1, "Tutorial_Level", 0, 777},
        {"no record: a new game", "", 5, "Main_Menu", 0, 20},
        {"scene 0 is the plain start", Record(3, 2, 777), 0, "Tutorial_Level", 0, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.file.empty()) fs->Put("playerdata.json", c.file);
        // Built by hand because the start scene travels in the runtime options, which the Boot
        // helper does not take. Boot(0) still begins with the logo scene.
        rt = std::make_unique<Runtime>(GameRuntimeOptions(test::ShippedContent(), c.startScene));
        rt->Boot(0);
        EXPECT_EQ(Scene(), "Logo") << "the start-up still runs first";
        ASSERT_GT(RunUntil([&] { return Scene() == c.scene; }, 30), 0) << "ended in " << Scene();
        ASSERT_NE(GameProgressHandler::playerData(), nullptr);
        EXPECT_EQ(GameProgressHandler::playerData()->activeQuestIndex, c.quest);
        EXPECT_EQ(GameProgressHandler::playerData()->playerGold, c.gold);
    }
    // The next runtime is a plain start again.
    TearDown();
    SetUp();
    // Step 2 with no scene asked for has to end in the tutorial, whereas the first row above took
    // the same record to the menu.
    fs->Put("playerdata.json", Record(3, 2, 777));
    Boot();
    EXPECT_GT(RunUntil([&] { return Scene() == "Tutorial_Level"; }, 30), 0) << "ended in " << Scene();
}

TEST_F(Startup, SignedInPlayerGetsTheNewerCloudRecordAndLaterWritesReachTheCloud) {
    fs->Put("playerdata.json", Record(3, 8, 10));
    std::string cloud = Record(5, 10, 999);
    // Assigning a std::string makes a JSON string value; it does not parse the text. dump() then
    // adds quotes and escapes, so {"a": 1} becomes "{\"a\": 1}" and can sit as the "text" field
    // inside the settings JSON.
    nlohmann::json cloudText = cloud;
    Services(R"({"network": "wifi", "cloud": {"signIn": "success", "games": [{"name": "playerdata", "text": )" +
             cloudText.dump() + "}]}}");
    LogCapture log;
    Boot();
    ASSERT_GT(RunUntil([&] { return Scene() == "Main_Menu"; }), 0);
    EXPECT_TRUE(log.contains("Using cloud save (newer)."));
    EXPECT_EQ(GameProgressHandler::playerData()->playerGold, 999);
    rt->RunFrames(8, kDt);
    PlayerData written;
    RecordFromJson(CloudSaveFake().text("playerdata"), written);
    EXPECT_EQ(written.activeQuestIndex, 5) << "the scene change's write went to the cloud too";
}

TEST_F(Startup, CloudLoadThatNeverAnswersKeepsTheLocalRecordAndStopsCloudWrites) {
    fs->Put("playerdata.json", Record(3, 8, 10));
    // Sign-in itself succeeds here and only the calls after it hang, so the 8 s measured below are
    // the wait for the cloud load, not the one for sign-in.
    Services(R"({"network": "wifi", "cloud": {"signIn": "success", "neverAnswers": ["list", "read"]}})");
    LogCapture log;
    Boot();
    double loaded = RunUntil([] { return GameProgressHandler::IsLoaded(); }, 30);
    EXPECT_GE(loaded, 8.0);
    EXPECT_LT(loaded, 9.0);
    EXPECT_TRUE(log.contains("Cloud load timed out"));
    EXPECT_EQ(GameProgressHandler::playerData()->playerGold, 10);
    ASSERT_GT(RunUntil([&] { return Scene() == "Main_Menu"; }), 0);
    rt->RunFrames(32 * 6, kDt);
    rt->Quit();
    for (auto& call : CloudSaveFake().calls) EXPECT_EQ(call.find("Write"), std::string::npos) << call;
    PlayerData local;
    RecordFromJson(fs->Get("playerdata.json"), local);
    EXPECT_EQ(local.playerGold, 10) << "the local record is still written";
}

TEST_F(Startup, SignedInPlayerWithoutACloudSaveRetriesThenKeepsTheLocalRecord) {
    fs->Put("playerdata.json", Record(3, 8, 66));
    Services(R"({"cloud": {"signIn": "success"}})");
    LogCapture log;
    Boot();
    double loaded = RunUntil([] { return GameProgressHandler::IsLoaded(); }, 20);
    ASSERT_GT(loaded, 0);
    EXPECT_GE(loaded, 2.0) << "the start-up waits for three attempts and the two 1-second waits between them";
    // Attempts at about 0, 1 and 2 s fit under this limit; a further wait after the third attempt
    // would not.
    EXPECT_LT(loaded, 3.0);
    auto calls = [&](const std::string& name) {
        size_t n = 0;
        // rfind with position 0 matches only at the start of the call, and the added "(" keeps a
        // longer name with the same beginning from being counted. The comparison adds 1 or 0.
        for (auto& call : CloudSaveFake().calls) n += call.rfind(name + "(", 0) == 0;
        return n;
    };
    EXPECT_EQ(calls("ListSavedGames"), 3u);
    EXPECT_EQ(calls("OpenAndRead"), 3u);
    EXPECT_EQ(log.count("No saved game found"), 3u);
    EXPECT_EQ(log.count("Loading cloud data failed, retrying in 1 second"), 2u);
    EXPECT_EQ(log.count("No cloud save found!"), 1u);
    EXPECT_TRUE(log.contains("Using local save (newer or cloud missing)."));
    EXPECT_EQ(GameProgressHandler::playerData()->playerGold, 66);
    // Finding no saved game is not a failed sign-in: the player stays authenticated while the
    // local record is used.
    EXPECT_TRUE(GameProgressHandler::isCloudAuthenticated());
    ASSERT_GT(RunUntil([&] { return Scene() == "Main_Menu"; }), 0);
}

TEST_F(Startup, OnlyAnUndecidedOrRequiredConsentHoldsTheLogo) {
    struct Case {
        const char* status;
        bool holds;
    };
    const Case cases[] = {{"unknown", true}, {"notRequired", false}, {"required", true}, {"obtained", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TearDown();
        SetUp();
        Services(std::string(R"({"consent": {"status": ")") + c.status + R"(", "delay": 2}})");
        Boot();
        SceneObject* logo = FindObject("Logo");
        ASSERT_NE(logo, nullptr);
        Ref<Animator> animator(logo->GetComponent<Animator>());
        Ref<logo_scene> controller(logo->GetComponent<logo_scene>());
        bool held = false;
        RunUntil([&] {
            // Collected on every frame, because the hold is over by the time the record has loaded
            // and a single look afterwards would miss it.
            held = held || animator->speed() == 0.f;
            return GameProgressHandler::IsLoaded();
        });
        EXPECT_EQ(held, c.holds);
        // By the time the record is loaded the logo must be running again, whether or not it was
        // held.
        EXPECT_EQ(animator->speed(), 1.f);
        if (c.holds) {
            // Only a lower bound: the 2 s delay is the least a hold can last, and a form shown
            // after the information update makes it longer.
            EXPECT_GE(controller->logoPausedDuration, 2.f) << "the length of the hold";
        } else {
            EXPECT_EQ(controller->logoPausedDuration, 0.f);
        }
        EXPECT_GT(RunUntil([&] { return Scene() == "Tutorial_Level"; }, 30), 0);
    }
}

TEST_F(Startup, SlowSignInLoadsTheSceneRightAfterTheRecord) {
    // Becomes a quoted and escaped string through dump(), so that the record can be nested in the
    // settings of the second case.
    nlohmann::json cloudText = Record(3, 8, 77);
    const std::string cases[] = {
        R"({"cloud": {"signIn": "failure", "signInDelay": 6}})",
        R"({"cloud": {"signIn": "success", "signInDelay": 6, "games": [{"name": "playerdata", "text": )" +
            cloudText.dump() + "}]}}",
    };
    for (const std::string& services : cases) {
        SCOPED_TRACE(services);
        TearDown();
        SetUp();
        fs->Put("playerdata.json", Record(3, 8, 55));
        Services(services);
        Boot();
        double loaded = RunUntil([] { return GameProgressHandler::IsLoaded(); }, 20);
        // The 6 s delay is longer than the 3 s logo and shorter than the 8 s sign-in limit, so the
        // answer arrives late but is still waited for.
        EXPECT_GE(loaded, 6.0);
        double reached = RunUntil([&] { return Scene() == "Main_Menu"; }, 30);
        ASSERT_GT(reached, 0);
        // The logo time (3 s) has long passed: only the intro's fade remains, no further logo wait.
        EXPECT_LT(reached - loaded, 1.0);
    }
}

namespace {
// A consent SDK that throws from one of its calls.
class ThrowingConsent : public IConsent {
public:
    explicit ThrowingConsent(bool inStatus) : inStatus_(inStatus) {}
    // With the flag set, the first reading of the status throws. Otherwise it answers Required,
    // which lets the start-up go on to the information update, and that one throws.
    ConsentStatus consentStatus() override {
        if (inStatus_) throw std::runtime_error("consent SDK is broken");
        return ConsentStatus::Required;
    }
    // Throws before the callback is used, so code that only waits for the callback would never
    // hear back.
    void RequestConsentInfoUpdate(const ConsentRequestParameters&, ConsentCallback) override {
        throw std::runtime_error("consent SDK is broken");
    }
    // Completes at once and without an error, so in these cases a failure can come only from the
    // two calls that throw.
    void LoadAndShowConsentFormIfRequired(ConsentCallback done) override { done(std::nullopt); }
    bool CanRequestAds() override { return false; }
    void Reset() override {}

private:
    bool inStatus_;
};
}  // namespace

TEST_F(Startup, ThrowingConsentSkipsTheAdStartButStillReachesTheMainMenu) {
    for (bool inStatus : {true, false}) {
        SCOPED_TRACE(inStatus ? "reading the status throws" : "gathering throws");
        TearDown();
        SetUp();
        fs->Put("playerdata.json", Record(3, 8));
        ThrowingConsent consent(inStatus);
        // Goes in after SetUp and before Boot, so the start-up meets the throwing SDK from its
        // first consent call.
        InstallConsent(&consent);
        LogCapture log;
        Boot();
        ASSERT_GT(RunUntil([&] { return Scene() == "Main_Menu"; }), 0);
        bool logged = false;
        // Both level and text have to match on the same line; the message logged at another level
        // does not count.
        for (const LogLine& line : log.lines())
            logged = logged || (line.level == LogLevel::Exception && line.text.find("consent SDK is broken") != std::string::npos);
        EXPECT_TRUE(logged) << "the error goes to the exception log";
        EXPECT_EQ(AdMediationFake().initCalls, 0) << "no ad start-up";
        for (auto& call : AdMediationFake().calls) EXPECT_EQ(call.rfind("SetConsent(", 0), std::string::npos) << call;
        EXPECT_EQ(FindObject("Logo"), nullptr);
        EXPECT_TRUE(GameProgressHandler::IsLoaded());
        // The consent object is a local of this pass, so its pointer is taken out before the
        // object ends.
        InstallConsent(nullptr);
    }
}
